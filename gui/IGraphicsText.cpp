// Text: the glyph font of a style, made once and cached, and text drawn or
// measured with it.
#include "gui/IGraphics.h"

#include "gui/FontRequest.h"
#include "gui/IText.h"
#include "platform/imaging/LICE_CachedFont.h"

#include <memory>

namespace
{
// The glyph font takes the native font over.
std::unique_ptr<LICE_CachedFont> MakeGlyphFont(const FontRequest& request)
{
  HFONT native = request.Create();
  if (!native)
    return nullptr;
  auto font = std::make_unique<LICE_CachedFont>();
  font->SetFromHFont(native, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  return font;
}

unsigned int TextFlags(const IText& text)
{
  unsigned int flags = DT_NOCLIP;
  if ((text.mColor.A & 0xFF) != 0xFF)
    flags |= LICE_DT_USEFGALPHA;
  if (text.mAlign == IText::kAlignCenter)
    flags |= DT_CENTER;
  else if (text.mAlign != IText::kAlignNear)
    flags |= DT_RIGHT;
  if (text.mVAlign == IText::kVAlignMiddle)
    flags |= DT_VCENTER;
  else if (text.mVAlign == IText::kVAlignBottom)
    flags |= DT_BOTTOM;
  return flags;
}
}  // namespace

LICE_IFont* IGraphics::CacheFont(IText* text)
{
  if (LICE_IFont* cached = mFontStorage.Find(*text))
  {
    text->mCached = cached;
    return cached;
  }

  // The native font's line height may differ from the height asked for;
  // one more attempt with a height scaled by the difference comes close.
  FontRequest request = FontRequest::ForText(*text);
  std::unique_ptr<LICE_CachedFont> font = MakeGlyphFont(request);
  if (!font)
    return nullptr;
  const int lineHeight = font->GetLineHeight();
  if (lineHeight > 0 && lineHeight != request.height)
  {
    request.height = FontRequest::CorrectedHeight(request.height, lineHeight);
    font = MakeGlyphFont(request);
    if (!font)
      return nullptr;
  }

  LICE_IFont* made = font.get();
  mFontStorage.Add(std::move(font), *text);
  text->mCached = made;
  return made;
}

bool IGraphics::DrawIText(IText* text, const char* str, IRECT* rect, bool measure)
{
  if (!str || !*str)
    return true;
  LICE_IFont* font = text->mCached ? text->mCached : CacheFont(text);
  if (!font)
    return false;

  font->SetTextColor(text->mColor.ToPixel());
  const unsigned int flags = TextFlags(*text);
  if (!measure)
  {
    RECT r{rect->L, rect->T, rect->R, rect->B};
    font->DrawText(mDrawBitmap.get(), str, -1, &r, flags);
    return true;
  }

  RECT extent{0, 0, 0, 0};
  font->DrawText(mDrawBitmap.get(), str, -1, &extent, flags | DT_CALCRECT);
  const int w = extent.right;
  const int h = extent.bottom;
  if (text->mAlign == IText::kAlignNear)
  {
    // The width itself: callers add the left edge.
    rect->R = w;
  }
  else if (text->mAlign == IText::kAlignCenter)
  {
    rect->L = static_cast<int>((rect->L + rect->R) * 0.5) - w / 2;
    rect->R = rect->L + w;
  }
  else
  {
    rect->L = rect->R - w;
  }
  rect->B = rect->T + h;
  return true;
}

bool IGraphics::MeasureIText(IText* text, const char* str, IRECT* rect)
{
  return DrawIText(text, str, rect, true);
}

IRECT IGraphics::ITextInk(IText* text, const char* str, const IRECT& rect)
{
  if (!str || !*str)
    return IRECT();
  LICE_IFont* font = text->mCached ? text->mCached : CacheFont(text);
  if (!font)
    return IRECT();
  RECT r{rect.L, rect.T, rect.R, rect.B};
  font->DrawText(nullptr, str, -1, &r, TextFlags(*text) | LICE_DT_INKRECT);
  return IRECT(r.left, r.top, r.right, r.bottom);
}
