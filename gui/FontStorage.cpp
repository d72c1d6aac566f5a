/*
 * Caches one font per size, orientation, style and face; lookups compare these fields of a style
 * with each key in order.
 */
#include "gui/FontStorage.h"

#include "gui/IText.h"

#include <cstring>
#include <mutex>

static_assert(FontStorage::kFaceLen >= IText::kFontLen, "a key holds every face a style can name");

bool FontStorage::FontKey::Matches(const IText& text) const
{
  // strncmp stops at kFaceLen, the size of the stored face buffer.
  return size == text.mSize && orientation == text.mOrientation && style == text.mStyle &&
         std::strncmp(face, text.mFont, kFaceLen) == 0;
}

LICE_IFont* FontStorage::Find(const IText& text) const
{
  std::lock_guard<WDL_Mutex> lock(mMutex);
  for (const FontKey& key : mKeys)
    if (key.Matches(text))
      return key.font.get();
  return nullptr;
}

void FontStorage::Add(std::unique_ptr<LICE_IFont> font, const IText& text)
{
  if (!font)
    return;
  // The face starts zeroed, and the key is built before locking so the copying happens outside the
  // mutex.
  FontKey key{text.mSize, text.mOrientation, text.mStyle, {}, std::move(font)};
  // Copies at most kFaceLen - 1 bytes and terminates the buffer, so a longer face is stored cut
  // short.
  std::strncpy(key.face, text.mFont, kFaceLen - 1);
  key.face[kFaceLen - 1] = '\0';
  std::lock_guard<WDL_Mutex> lock(mMutex);
  mKeys.push_back(std::move(key));
}

int FontStorage::NKeys() const
{
  std::lock_guard<WDL_Mutex> lock(mMutex);
  return static_cast<int>(mKeys.size());
}
