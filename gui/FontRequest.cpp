/*
 * Turns a text style into the arguments of a GDI CreateFont call. ForText builds the first
 * request, CorrectedHeight rescales the height from the line height a font actually produced, and
 * Create makes the font.
 */
#include "gui/FontRequest.h"

#include "gui/IText.h"

#include <algorithm>

FontRequest FontRequest::ForText(const IText& text)
{
  unsigned int quality = NONANTIALIASED_QUALITY;
  if (text.mQuality == IText::kQualityDefault)
    quality = DEFAULT_QUALITY;
  else if (text.mQuality == IText::kQualityAntiAliased || text.mQuality == IText::kQualityClearType)
    quality = ANTIALIASED_QUALITY;
  // The orientation is converted from degrees to tenths of a degree, so 90 becomes 900.
  return {std::max(kMinHeight, static_cast<int>(text.mSize)),
          static_cast<int>(text.mOrientation) * 10,
          text.mStyle == IText::kStyleBold ? FW_BOLD : FW_NORMAL,
          text.mStyle == IText::kStyleItalic,
          quality,
          text.mFont};
}

int FontRequest::CorrectedHeight(int height, int lineHeight)
{
  const double h = height;
  // Rounds to the nearest integer: height 12 with line height 15 gives 144 / 15 = 9.6, which
  // becomes 10.
  return std::max(kMinHeight, static_cast<int>(h * h / lineHeight + 0.5));
}

HFONT FontRequest::Create() const
{
  // Width 0 lets GDI choose the width; the escapement is passed as the orientation too.
  return CreateFont(height, 0, escapement, escapement, weight, italic ? 1u : 0u, 0, 0, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH | FF_DONTCARE, face);
}
