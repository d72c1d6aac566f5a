/*
 * Tests the cached glyph font built from a native font handle. MakeFont creates a native font from
 * a FontSpec, hands it over with the owning flag and sets white text. Measure calls DrawText with
 * DT_CALCRECT and no bitmap; Draw renders into a black bitmap, and InkOf, SamePixels and Shifted
 * compare the results. The cases cover line height, measuring, alignment, clipping, antialiasing,
 * colour and alpha, face fallback, bold and italic, escapement, empty inputs, and a borrowed
 * handle that must outlive the glyph font.
 */
#include "platform/imaging/GDIFont.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_CachedFont.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{
constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);
constexpr LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);

struct FontSpec
{
  int height = 12;
  int weight = FW_NORMAL;
  bool italic = false;
  unsigned quality = ANTIALIASED_QUALITY;
  const char* face = "Verdana";
  // Escapement is in tenths of a degree and is passed as both escapement and orientation.
  int escapement = 0;
};

std::unique_ptr<LICE_CachedFont> MakeFont(const FontSpec& s)
{
  // The arguments follow the Win32 CreateFont order: height, width 0, escapement, orientation,
  // weight, italic, underline, strike-out, charset, the precisions, quality, pitch and family,
  // then face.
  HFONT native = CreateFont(s.height, 0, s.escapement, s.escapement, s.weight, s.italic, 0, 0, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, s.quality, DEFAULT_PITCH | FF_DONTCARE, s.face);
  if (!native)
    return nullptr;
  auto font = std::make_unique<LICE_CachedFont>();
  // Because these handles are passed with the owning flag, no test deletes them, unlike the
  // borrowed handle in the last test.
  font->SetFromHFont(native, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  font->SetTextColor(kWhite);
  return font;
}

RECT Measure(LICE_IFont& font, const char* text)
{
  RECT r{0, 0, 0, 0};
  // A null bitmap with DT_CALCRECT only measures: from (0,0), right comes back as the text width
  // and bottom as its height.
  font.DrawText(nullptr, text, -1, &r, DT_CALCRECT);
  return r;
}

LICE_MemBitmap Draw(LICE_IFont& font, const char* text, RECT r, unsigned flags, int w = 80, int h = 40)
{
  LICE_MemBitmap bm = FilledBitmap(w, h, kBlack);
  font.DrawText(&bm, text, -1, &r, flags);
  return bm;
}

// The box (right and bottom exclusive) of every pixel that is not black.
struct Ink
{
  // Left and top start huge and right and bottom start at -1, so the first inked pixel sets all
  // four. With no ink, count stays 0 and the box stays inverted.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
};

Ink InkOf(const LICE_IBitmap& bm)
{
  Ink ink;
  for (int y = 0; y < bm.getHeight(); ++y)
    for (int x = 0; x < bm.getWidth(); ++x)
      if (PixelOf(bm, x, y) != kBlack)
      {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        // x + 1 makes right exclusive, so right - left is the inked width.
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
        ++ink.count;
      }
  return ink;
}

// Only a's size is walked; every caller passes two bitmaps of the same size.
bool SamePixels(const LICE_IBitmap& a, const LICE_IBitmap& b)
{
  for (int y = 0; y < a.getHeight(); ++y)
    for (int x = 0; x < a.getWidth(); ++x)
      if (PixelOf(a, x, y) != PixelOf(b, x, y))
        return false;
  return true;
}

// The image moved by (dx, dy), black where nothing moves in.
LICE_MemBitmap Shifted(const LICE_IBitmap& bm, int dx, int dy)
{
  LICE_MemBitmap out = FilledBitmap(bm.getWidth(), bm.getHeight(), kBlack);
  for (int y = 0; y < bm.getHeight(); ++y)
    for (int x = 0; x < bm.getWidth(); ++x)
      if (x - dx >= 0 && x - dx < bm.getWidth() && y - dy >= 0 && y - dy < bm.getHeight())
        SetPixelOf(out, x, y, PixelOf(bm, x - dx, y - dy));
  return out;
}
}  // namespace

TEST(LICE_CachedFont, PositiveHeightIsTheLineHeight)
{
  // A positive requested height must come back as the line height, for small and odd sizes alike.
  for (int h : {2, 9, 12, 13, 15, 23, 46})
  {
    FontSpec request;
    request.height = h;
    const auto font = MakeFont(request);
    ASSERT_NE(font, nullptr) << h;
    EXPECT_EQ(font->GetLineHeight(), h);
  }
}

TEST(LICE_CachedFont, RealFaceDrawsInkWithinTheMeasuredBox)
{
  const auto font = MakeFont({});
  ASSERT_NE(font, nullptr);
  const RECT m = Measure(*font, "Hello -48");
  EXPECT_GT(m.right, 20);
  EXPECT_EQ(m.bottom, font->GetLineHeight());

  const LICE_MemBitmap bm = Draw(*font, "Hello -48", {3, 4, 3 + m.right, 4 + m.bottom}, DT_NOCLIP);
  const Ink ink = InkOf(bm);
  ASSERT_GT(ink.count, 20);
  // One pixel of slack on each side lets antialiasing or overhang spill just past the measured
  // width. Vertically no slack is allowed.
  EXPECT_GE(ink.left, 3 - 1);
  EXPECT_LE(ink.right, 3 + m.right + 1);
  EXPECT_GE(ink.top, 4);
  EXPECT_LE(ink.bottom, 4 + m.bottom);
}

TEST(LICE_CachedFont, MeasuringSumsTheAdvancesAndSetsOnlyRightAndBottom)
{
  const auto font = MakeFont({});
  ASSERT_NE(font, nullptr);
  const int w = Measure(*font, "Hi").right;
  // A string's width is the sum of its parts' widths. Alignment flags are ignored while measuring,
  // and only right and bottom move, relative to the given left and top.
  EXPECT_EQ(w, Measure(*font, "H").right + Measure(*font, "i").right);
  RECT r{10, 5, 999, 999};
  // The return value is the text height.
  const int h = font->DrawText(nullptr, "Hi", -1, &r, DT_CALCRECT | DT_CENTER | DT_BOTTOM);
  EXPECT_EQ(h, font->GetLineHeight());
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 10 + w);
  EXPECT_EQ(r.bottom, 5 + h);
  // A byte count shorter than the text measures only that part.
  RECT part{0, 0, 0, 0};
  // A count of 1 measures only "H"; the -1 used elsewhere measures the whole zero-terminated
  // string.
  font->DrawText(nullptr, "Hi", 1, &part, DT_CALCRECT);
  EXPECT_EQ(part.right, Measure(*font, "H").right);
  EXPECT_EQ(Measure(*font, "").right, 0);
}

TEST(LICE_CachedFont, AlignmentFlagsPlaceTheMeasuredBoxInTheRectangle)
{
  const auto font = MakeFont({});
  ASSERT_NE(font, nullptr);
  const RECT m = Measure(*font, "Band 3");
  const RECT box{0, 0, 80, 40};
  const LICE_MemBitmap topLeft = Draw(*font, "Band 3", box, DT_NOCLIP);
  const LICE_MemBitmap centred = Draw(*font, "Band 3", box, DT_NOCLIP | DT_CENTER | DT_VCENTER);
  const LICE_MemBitmap bottomRight = Draw(*font, "Band 3", box, DT_NOCLIP | DT_RIGHT | DT_BOTTOM);
  // Centring uses the rounded-down half of the spare space: a text 41 wide in a box 80 wide shifts
  // by (80 - 41) / 2 = 19.
  EXPECT_TRUE(SamePixels(centred, Shifted(topLeft, (80 - m.right) / 2, (40 - m.bottom) / 2)));
  EXPECT_TRUE(SamePixels(bottomRight, Shifted(topLeft, 80 - m.right, 40 - m.bottom)));
}

TEST(LICE_CachedFont, ClipsToTheRectangleUnlessToldNotTo)
{
  const auto font = MakeFont({});
  ASSERT_NE(font, nullptr);
  const RECT m = Measure(*font, "Clipping");
  const int half = m.right / 2;
  // Flags 0 clip to the half-width rectangle, so no ink may pass half. With DT_NOCLIP the rest of
  // the word shows, more than five pixels further.
  const Ink clipped = InkOf(Draw(*font, "Clipping", {0, 0, half, m.bottom}, 0));
  EXPECT_GT(clipped.count, 0);
  EXPECT_LE(clipped.right, half);
  const Ink free = InkOf(Draw(*font, "Clipping", {0, 0, half, m.bottom}, DT_NOCLIP));
  EXPECT_GT(free.right, half + 5);
}

TEST(LICE_CachedFont, NonAntialiasedQualityDrawsOnlyFullPixels)
{
  FontSpec plain;
  plain.quality = NONANTIALIASED_QUALITY;
  const auto mono = MakeFont(plain);
  const auto smooth = MakeFont({});
  ASSERT_NE(mono, nullptr);
  ASSERT_NE(smooth, nullptr);
  // Counts pixels that are neither black background nor full white text; every such grey is a
  // partly covered pixel.
  auto countGreys = [](const LICE_IBitmap& bm) {
    int greys = 0;
    for (int y = 0; y < bm.getHeight(); ++y)
      for (int x = 0; x < bm.getWidth(); ++x)
        greys += PixelOf(bm, x, y) != kBlack && PixelOf(bm, x, y) != kWhite;
    return greys;
  };
  const LICE_MemBitmap monoText = Draw(*mono, "Wave 0.5", {2, 2, 80, 40}, DT_NOCLIP);
  EXPECT_GT(InkOf(monoText).count, 20);
  // The monochrome font must draw text with no greys at all, and the smooth one must produce some.
  EXPECT_EQ(countGreys(monoText), 0);
  EXPECT_GT(countGreys(Draw(*smooth, "Wave 0.5", {2, 2, 80, 40}, DT_NOCLIP)), 0);
}

TEST(LICE_CachedFont, DrawsInTheTextColourAndItsAlphaOnlyWhenAsked)
{
  FontSpec request;
  request.quality = NONANTIALIASED_QUALITY;  // full coverage, so the colour shows as it is
  const auto font = MakeFont(request);
  ASSERT_NE(font, nullptr);
  // SetTextColor returns the previous colour, which is the white set in MakeFont.
  EXPECT_EQ(font->SetTextColor(LICE_RGBA(255, 0, 0, 128)), kWhite);
  EXPECT_EQ(font->GetTextColor(), LICE_RGBA(255, 0, 0, 128));

  // Takes the largest red, and the largest green or blue, over the whole bitmap. The background is
  // black, so only glyph pixels can raise them.
  auto maxRedAndOthers = [](const LICE_IBitmap& bm) {
    unsigned red = 0, others = 0;
    for (int y = 0; y < bm.getHeight(); ++y)
      for (int x = 0; x < bm.getWidth(); ++x)
      {
        red = std::max(red, LICE_GETR(PixelOf(bm, x, y)));
        others = std::max({others, LICE_GETG(PixelOf(bm, x, y)), LICE_GETB(PixelOf(bm, x, y))});
      }
    return std::pair{red, others};
  };
  // Alpha 128 weighs 129/256: (255 * 129 + 128) >> 8 = 128.
  EXPECT_EQ(maxRedAndOthers(Draw(*font, "Gain", {2, 2, 80, 40}, DT_NOCLIP | LICE_DT_USEFGALPHA)),
            (std::pair{128u, 0u}));
  // Without LICE_DT_USEFGALPHA the colour's alpha is ignored and full red 255 shows.
  EXPECT_EQ(maxRedAndOthers(Draw(*font, "Gain", {2, 2, 80, 40}, DT_NOCLIP)), (std::pair{255u, 0u}));
}

TEST(LICE_CachedFont, MissingFaceAndVerdanaDrawAsDejaVuSans)
{
  FontSpec dejavu;
  dejavu.face = "DejaVu Sans";
  FontSpec missing;
  missing.face = "No Such Face 4711";
  // DejaVu Sans is drawn as the reference. The unknown face and Verdana must produce identical
  // pixels.
  const auto reference = MakeFont(dejavu);
  const auto fallback = MakeFont(missing);
  const auto verdana = MakeFont({});
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(fallback, nullptr);
  ASSERT_NE(verdana, nullptr);
  const LICE_MemBitmap expected = Draw(*reference, "Threshold", {1, 1, 80, 40}, DT_NOCLIP);
  EXPECT_GT(InkOf(expected).count, 20);
  EXPECT_TRUE(SamePixels(Draw(*fallback, "Threshold", {1, 1, 80, 40}, DT_NOCLIP), expected));
  EXPECT_TRUE(SamePixels(Draw(*verdana, "Threshold", {1, 1, 80, 40}, DT_NOCLIP), expected));
}

TEST(LICE_CachedFont, BoldAndItalicChangeTheGlyphs)
{
  FontSpec bold;
  bold.weight = FW_BOLD;
  FontSpec italic;
  italic.italic = true;
  const auto regularFont = MakeFont({});
  const auto boldFont = MakeFont(bold);
  const auto italicFont = MakeFont(italic);
  ASSERT_NE(boldFont, nullptr);
  ASSERT_NE(italicFont, nullptr);
  // Bold must widen the text; italic need only change some pixels, since a slant may keep the
  // width.
  EXPECT_GT(Measure(*boldFont, "Preset").right, Measure(*regularFont, "Preset").right);
  const LICE_MemBitmap upright = Draw(*regularFont, "Preset", {1, 1, 80, 40}, DT_NOCLIP);
  EXPECT_FALSE(SamePixels(Draw(*italicFont, "Preset", {1, 1, 80, 40}, DT_NOCLIP), upright));
}

TEST(LICE_CachedFont, EscapementTurnsTheLineAndItsBox)
{
  FontSpec up;
  up.escapement = 900;  // reads bottom to top
  const auto turned = MakeFont(up);
  const auto level = MakeFont({});
  ASSERT_NE(turned, nullptr);
  const RECT flat = Measure(*level, "Hello");
  const RECT upright = Measure(*turned, "Hello");
  // Turned 90 degrees, the measured box swaps width and height.
  EXPECT_EQ(upright.right, flat.bottom);
  EXPECT_EQ(upright.bottom, flat.right);
  const Ink ink = InkOf(Draw(*turned, "Hello", {0, 0, 40, 80}, DT_NOCLIP, 40, 80));
  // The ink must be taller than it is wide and end within one pixel of the measured height.
  EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
  EXPECT_LE(ink.bottom, upright.bottom + 1);
}

TEST(LICE_CachedFont, WithoutFontOrRectangleNothingIsDrawn)
{
  // A default-constructed font has no native font, so it reports line height 0 and DrawText
  // returns 0 without drawing.
  LICE_CachedFont empty;
  RECT r{0, 0, 10, 10};
  LICE_MemBitmap bm = FilledBitmap(10, 10, kBlack);
  EXPECT_EQ(empty.GetLineHeight(), 0);
  EXPECT_EQ(empty.DrawText(&bm, "x", -1, &r, DT_NOCLIP), 0);
  const auto font = MakeFont({});
  ASSERT_NE(font, nullptr);
  // A null rectangle also returns 0, and the bitmap staying black shows nothing was drawn by
  // either call.
  EXPECT_EQ(font->DrawText(&bm, "x", -1, nullptr, DT_NOCLIP), 0);
  EXPECT_EQ(InkOf(bm).count, 0);
}

TEST(LICE_CachedFont, BorrowedNativeFontStaysWithItsOwner)
{
  HFONT native = CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Verdana");
  ASSERT_NE(native, nullptr);
  {
    LICE_CachedFont font;
    // Without the owning flag, the glyph font only borrows the handle.
    font.SetFromHFont(native);
    EXPECT_EQ(font.GetLineHeight(), 14);
  }
  // Still alive after the glyph font is gone: the test owns it.
  EXPECT_EQ(native->Ascent() + native->Descent(), 14);
  // The test created this handle without the owning flag, so it deletes it itself.
  DeleteObject(native);
}
