/*
 * Draws UTF-8 text into a bitmap by decoding each code point, rendering its glyph once through the
 * native font and keeping it in mGlyphs, and laying the glyphs out along one baseline. DrawText
 * then turns the line's box by the font's escapement, aligns that box in the rectangle, and blends
 * each glyph's coverage, scaled by the text colour, as source alpha in copy mode. ReleaseFont
 * empties the glyph cache whenever the font changes, because the cached glyphs were rendered by
 * the old font. With LICE_DT_INKRECT nothing is drawn, and the rectangle instead receives the
 * union of the clipped glyph boxes.
 */
#include "platform/imaging/LICE_CachedFont.h"

#include "platform/imaging/LICE_Blend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;

// The next code point of UTF-8 text; a byte that starts no valid sequence
// stands for itself (as Latin-1).
char32_t NextCodepoint(const unsigned char*& p, const unsigned char* end)
{
  // The caller keeps p below end. Only the lead byte is consumed until its continuation bytes are
  // known to be valid.
  const unsigned char lead = *p++;
  if (lead < 0x80)
    return lead;
  int extra = 0;
  char32_t cp = 0;
  // A lead byte of 110xxxxx opens a two-byte sequence, and its low 5 bits are the top of the code
  // point.
  if ((lead & 0xE0) == 0xC0)
  {
    extra = 1;
    cp = lead & 0x1F;
  }
  else if ((lead & 0xF0) == 0xE0)
  {
    extra = 2;
    cp = lead & 0x0F;
  }
  else if ((lead & 0xF8) == 0xF0)
  {
    extra = 3;
    cp = lead & 0x07;
  }
  else
  {
    // A stray continuation byte (10xxxxxx) or a byte from 0xF8 up falls here and stands for
    // itself.
    return lead;
  }
  // In a sequence cut short by the end of the text, or one with a bad continuation byte, the lead
  // alone is taken, and the bytes after it are decoded on their own.
  if (end - p < extra)
    return lead;
  for (int k = 0; k < extra; ++k)
    if ((p[k] & 0xC0) != 0x80)
      return lead;
  // Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  for (int k = 0; k < extra; ++k)
    cp = (cp << 6) | (p[k] & 0x3F);
  p += extra;
  return cp;
}

// Points into mGlyphs. References to unordered_map elements survive later insertions and
// rehashing, so these pointers stay valid for the whole layout.
struct PlacedGlyph
{
  const NativeGlyph* glyph;
  int pen;  // distance along the baseline
};
}  // namespace

LICE_CachedFont::~LICE_CachedFont()
{
  ReleaseFont();
}

void LICE_CachedFont::ReleaseFont()
{
  // Deletes the native font only when it is owned. The cache is always cleared, because its glyphs
  // came from that font.
  if (mOwnsFont)
    DeleteObject(mFont);
  mFont = nullptr;
  mOwnsFont = false;
  mGlyphs.clear();
}

void LICE_CachedFont::SetFromHFont(HFONT font, int flags)
{
  // Setting the current font again keeps the cache and does not release the font, which would
  // delete it if it were owned. Ownership can be gained here but not dropped.
  if (font == mFont)
  {
    mOwnsFont = mOwnsFont || (flags & LICE_FONT_FLAG_OWNS_HFONT) != 0;
    return;
  }
  ReleaseFont();
  mFont = font;
  mOwnsFont = font && (flags & LICE_FONT_FLAG_OWNS_HFONT) != 0;
}

LICE_pixel LICE_CachedFont::SetTextColor(LICE_pixel color)
{
  const LICE_pixel old = mTextColor;
  mTextColor = color;
  return old;
}

int LICE_CachedFont::GetLineHeight() const
{
  return mFont ? mFont->Ascent() + mFont->Descent() : 0;
}

// mFont must be set; DrawText checks it. A glyph that fails to render is cached empty, so it is
// not rendered again.
const NativeGlyph& LICE_CachedFont::Glyph(char32_t codepoint)
{
  auto it = mGlyphs.find(codepoint);
  if (it != mGlyphs.end())
    return it->second;
  NativeGlyph glyph;
  if (!mFont->RenderGlyph(codepoint, glyph))
    glyph = NativeGlyph{};  // nothing to draw, no advance
  return mGlyphs.emplace(codepoint, std::move(glyph)).first->second;
}

int LICE_CachedFont::DrawText(LICE_IBitmap* bm, const char* str, int strcnt, RECT* rect, unsigned int dtFlags)
{
  if (!mFont || !rect || !str)
    return 0;
  // strnlen stops at a terminator inside the first strcnt bytes.
  const size_t len = strcnt < 0 ? std::strlen(str) : strnlen(str, static_cast<size_t>(strcnt));

  // Lay the glyphs out along the baseline.
  std::vector<PlacedGlyph> placed;
  // Each glyph uses at least one byte, so len places are enough.
  placed.reserve(len);
  int width = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(str);
  const unsigned char* end = p + len;
  while (p < end)
  {
    const char32_t cp = NextCodepoint(p, end);
    // Newlines and tabs are dropped too, so the text is always laid out as one line.
    if (cp < 0x20)
      continue;  // control characters take no room
    const NativeGlyph& g = Glyph(cp);
    placed.push_back({&g, width});
    width += g.advance;
  }

  // The line's box (ascent above, descent below the baseline), turned with
  // the baseline; screen y grows downwards, the angle turns counter-clockwise.
  const int ascent = mFont->Ascent();
  const int descent = mFont->Descent();
  // Escapement is in tenths of a degree. With 900, c = 0 and s = 1, and the corners give x in
  // [-ascent, descent] and y in [-width, 0]: the text runs upward, boxW is ascent + descent, and
  // boxH is width.
  const double angle = mFont->Escapement() / 10.0 * kPi / 180.0;
  // Unturned text uses exact 1 and 0 so that no rounding creeps into its box.
  const double c = mFont->Escapement() ? std::cos(angle) : 1.0;
  const double s = mFont->Escapement() ? std::sin(angle) : 0.0;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (const double bx : {0.0, static_cast<double>(width)})
  {
    for (const double by : {static_cast<double>(-ascent), static_cast<double>(descent)})
    {
      const double x = bx * c + by * s;
      const double y = -bx * s + by * c;
      minX = first ? x : std::min(minX, x);
      maxX = first ? x : std::max(maxX, x);
      minY = first ? y : std::min(minY, y);
      maxY = first ? y : std::max(maxY, y);
      first = false;
    }
  }
  // The small offset keeps a value such as 2.9999999999 from sin or cos from widening the box by a
  // whole pixel.
  const int boxLeft = static_cast<int>(std::floor(minX + 1e-9));
  const int boxTop = static_cast<int>(std::floor(minY + 1e-9));
  const int boxW = static_cast<int>(std::ceil(maxX - 1e-9)) - boxLeft;
  const int boxH = static_cast<int>(std::ceil(maxY - 1e-9)) - boxTop;

  if (dtFlags & DT_CALCRECT)
  {
    rect->right = rect->left + boxW;
    rect->bottom = rect->top + boxH;
    return boxH;
  }
  // Where the baseline starts, so that the box sits as the flags ask.
  int originX = rect->left;
  // DT_CENTER wins over DT_RIGHT, and DT_VCENTER over DT_BOTTOM. The halves are rounded toward
  // zero.
  if (dtFlags & DT_CENTER)
    originX = rect->left + (rect->right - rect->left - boxW) / 2;
  else if (dtFlags & DT_RIGHT)
    originX = rect->right - boxW;
  int originY = rect->top;
  if (dtFlags & DT_VCENTER)
    originY = rect->top + (rect->bottom - rect->top - boxH) / 2;
  else if (dtFlags & DT_BOTTOM)
    originY = rect->bottom - boxH;
  // Moves from the box's corner to the start of the baseline. For unturned text boxTop is -ascent,
  // so the baseline lies ascent pixels below the aligned top.
  originX -= boxLeft;
  originY -= boxTop;

  const bool ink = (dtFlags & LICE_DT_INKRECT) != 0;
  // Without pixels to draw into, only the height is returned, and rect is left alone.
  if (!ink && (!bm || !bm->getBits()))
    return boxH;
  // Ink mode needs no bitmap (bm may be null), so it is clipped only by rect, and not at all with
  // DT_NOCLIP.
  const LICE_Box box = ink ? LICE_Box{INT_MIN, INT_MIN, INT_MAX, INT_MAX} : bm->drawBox();
  int clipL = box.left, clipT = box.top, clipR = box.right, clipB = box.bottom;
  if (!(dtFlags & DT_NOCLIP))
  {
    clipL = std::max(clipL, rect->left);
    clipT = std::max(clipT, rect->top);
    clipR = std::min(clipR, rect->right);
    clipB = std::min(clipB, rect->bottom);
  }

  const unsigned colorAlpha = (dtFlags & LICE_DT_USEFGALPHA) ? LICE_GETA(mTextColor) : 255u;
  // Keeps R, G and B with a zero alpha byte. The per-pixel coverage is then ORed into that byte.
  const LICE_pixel rgb = mTextColor & ~static_cast<LICE_pixel>(0xFF);
  const int mode = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA;
  LICE_Box inked;
  for (const PlacedGlyph& pg : placed)
  {
    const NativeGlyph& g = *pg.glyph;
    // The pen moves along the turned baseline: x by pen·cos, and y by minus pen·sin because screen
    // y grows downward. The glyph's own bitmap is placed unturned at that point.
    const int penX = originX + static_cast<int>(std::lround(pg.pen * c));
    const int penY = originY - static_cast<int>(std::lround(pg.pen * s));
    const int gx = penX + g.left;
    // g.top counts up from the baseline, so it is subtracted.
    const int gy = penY - g.top;
    const int y0 = std::max(gy, clipT), y1 = std::min(gy + g.rows, clipB);
    const int x0 = std::max(gx, clipL), x1 = std::min(gx + g.width, clipR);
    if (ink)
    {
      // Glyph boxes that are clipped away add nothing. If no glyph is inked, inked stays all zero
      // and rect ends up as that.
      if (x0 < x1 && y0 < y1)
        inked = inked.Empty() ? LICE_Box{x0, y0, x1, y1}
                              : LICE_Box{std::min(inked.left, x0), std::min(inked.top, y0),
                                         std::max(inked.right, x1), std::max(inked.bottom, y1)};
      continue;
    }
    for (int y = y0; y < y1; ++y)
    {
      // Coverage rows are g.width bytes each. Starting at y - gy skips the rows that the clip cut
      // off above.
      const std::uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - gy) * static_cast<size_t>(g.width);
      LICE_pixel* row = bm->getBits() + static_cast<long>(y) * bm->getRowSpan();
      for (int x = x0; x < x1; ++x)
      {
        // Example: coverage 128 with LICE_DT_USEFGALPHA and colour alpha 128 gives 128 * 128 / 255
        // = 64. Without the flag it stays 128.
        const unsigned a = cov[x - gx] * colorAlpha / 255u;
        if (a)
          LICE_BlendPixel(row + x, rgb | a, 256, mode);
      }
    }
  }
  if (ink)
    *rect = RECT{inked.left, inked.top, inked.right, inked.bottom};
  return boxH;
}
