#pragma once

#include "platform/imaging/LICE_IFont.h"
#include "platform/wdl/WDL_Mutex.h"

#include <memory>
#include <vector>

struct IText;

// The editor's glyph fonts, one per size, orientation, style and face, in
// insertion order. Colour, alignment and quality are not part of the key:
// styles that differ only there share the font made for the first of them.
// It owns the fonts; lookups and appends hold its own recursive mutex.
class FontStorage
{
public:
  static constexpr int kFaceLen = 36;

  struct FontKey
  {
    int size;         // the size asked for, not the corrected height
    int orientation;  // degrees
    int style;
    char face[kFaceLen];
    std::unique_ptr<LICE_IFont> font;

    // Same size, orientation and style, and exactly the same face.
    bool Matches(const IText& text) const;
  };

  FontStorage() = default;
  FontStorage(const FontStorage&) = delete;
  FontStorage& operator=(const FontStorage&) = delete;

  // The font of the style's key, null when there is none.
  LICE_IFont* Find(const IText& text) const;
  // Appends a key made from the style; takes ownership. A null font is not
  // kept.
  void Add(std::unique_ptr<LICE_IFont> font, const IText& text);
  int NKeys() const;

private:
  mutable WDL_Mutex mMutex;
  std::vector<FontKey> mKeys;
};
