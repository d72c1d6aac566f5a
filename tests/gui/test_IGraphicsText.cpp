/*
 * Checks how a text style becomes a font request (height, weight, slant, angle, quality), how the
 * editor caches fonts, and how it measures and draws text. The font tests use an 80 x 40 frame.
 * Extent measures a string with the style's cached font without drawing it. InkBox and MaxRed scan
 * the frame for the pixels the text left behind. Drawing tests compare these scans between
 * alignments, rectangles and colours.
 */
#include "gui/FontRequest.h"
#include "gui/IGraphics.h"
#include "gui/IText.h"
#include "platform/imaging/LICE_CachedFont.h"
#include "tests/support/EditorFrame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST(FontRequest, AStyleAsksForItsSizeWeightSlantAngleAndQuality)
{
  struct Case
  {
    int size, style, orientation, quality;
    int height, weight;
    bool italic;
    int escapement;
    unsigned nativeQuality;
  };
  // Sizes below 2 become 2; style 3 asks for neither bold nor italic; orientation is given in
  // tenths of a degree (90 gives 900). Quality 0 maps to DEFAULT, 2 and 3 to ANTIALIASED, and 1, 4
  // and -1 to NONANTIALIASED.
  const Case cases[] = {
      {12, IText::kStyleNormal, 0, 0, 12, FW_NORMAL, false, 0, DEFAULT_QUALITY},
      {0, IText::kStyleBold, 0, 1, 2, FW_BOLD, false, 0, NONANTIALIASED_QUALITY},
      {1, IText::kStyleItalic, 90, 2, 2, FW_NORMAL, true, 900, ANTIALIASED_QUALITY},
      {-5, 3, -45, 3, 2, FW_NORMAL, false, -450, ANTIALIASED_QUALITY},
      {30, IText::kStyleBold, 0, 4, 30, FW_BOLD, false, 0, NONANTIALIASED_QUALITY},
      {7, IText::kStyleNormal, 0, -1, 7, FW_NORMAL, false, 0, NONANTIALIASED_QUALITY},
  };
  for (const Case& c : cases)
  {
    IText text(c.size, kColorBlack, "Face", c.style, IText::kAlignCenter, c.orientation, c.quality);
    const FontRequest r = FontRequest::ForText(text);
    EXPECT_EQ(r.height, c.height) << c.size;
    EXPECT_EQ(r.weight, c.weight) << c.style;
    EXPECT_EQ(r.italic, c.italic) << c.style;
    EXPECT_EQ(r.escapement, c.escapement) << c.orientation;
    EXPECT_EQ(r.quality, c.nativeQuality) << c.quality;
    EXPECT_STREQ(r.face, "Face");
  }
}

TEST(FontRequest, TheSecondAttemptScalesTheHeightByTheLineHeightItGot)
{
  // trunc(h x h / lineHeight + 0.5), at least 2.
  EXPECT_EQ(FontRequest::CorrectedHeight(12, 14), 10);  // 10.29 + 0.5
  EXPECT_EQ(FontRequest::CorrectedHeight(12, 13), 11);  // 11.08 + 0.5
  EXPECT_EQ(FontRequest::CorrectedHeight(10, 8), 13);   // 12.5 + 0.5
  // 2 x 2 / 20 + 0.5 = 0.7 truncates to 0, so the floor of 2 applies.
  EXPECT_EQ(FontRequest::CorrectedHeight(2, 20), 2);
}

class TextTest : public EditorFrameTest<80, 40>
{
protected:

  // The text's width and height as the style's font measures it.
  std::pair<int, int> Extent(IText& style, const char* str)
  {
    // Caching the font also stores it on the style, so later measuring and drawing reuse that
    // font.
    LICE_IFont* font = gui->CacheFont(&style);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT with no bitmap only measures: right and bottom become the extent from the zero
    // origin.
    font->DrawText(nullptr, str, -1, &r, DT_CALCRECT);
    return {r.right, r.bottom};
  }

  // The box of every pixel that is not black: L, T, R, B (exclusive).
  IRECT InkBox() const
  {
    IRECT box(kW, kH, -1, -1);
    for (int y = 0; y < kH; ++y)
    {
      for (int x = 0; x < kW; ++x)
      {
        if (At(x, y) == kBlack)
          continue;
        box = IRECT(std::min(box.L, x), std::min(box.T, y), std::max(box.R, x + 1), std::max(box.B, y + 1));
      }
    }
    return box;
  }
  // The highest red channel in the frame; white or half-white text raises it, so 0 means nothing
  // was drawn.
  unsigned MaxRed() const
  {
    unsigned m = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        m = std::max(m, LICE_GETR(At(x, y)));
    return m;
  }

  static constexpr int kW = 80;
  static constexpr int kH = 40;
};

TEST_F(TextTest, StylesShareAFontByFaceSizeOrientationAndStyleAlone)
{
  IText a(12, kColorRed, "Verdana", IText::kStyleNormal, IText::kAlignNear, 0, IText::kQualityDefault);
  IText b(12, kColorBlue, "Verdana", IText::kStyleNormal, IText::kAlignFar, 0, IText::kQualityNonAntiAliased);
  LICE_IFont* fa = gui->CacheFont(&a);
  ASSERT_NE(fa, nullptr);
  EXPECT_EQ(a.mCached, fa);
  // b differs from a only in colour, alignment and quality, so it gets the same font and no new
  // key.
  EXPECT_EQ(gui->CacheFont(&b), fa);
  EXPECT_EQ(b.mCached, fa);
  EXPECT_EQ(gui->mFontStorage.NKeys(), 1);

  // Each entry differs from a in one thing only (size, bold, orientation or the face's case), so
  // each adds one key.
  IText differs[] = {
      IText(13, kColorRed, "Verdana"),
      IText(12, kColorRed, "Verdana", IText::kStyleBold),
      IText(12, kColorRed, "Verdana", IText::kStyleNormal, IText::kAlignCenter, 90),
      IText(12, kColorRed, "verdana"),  // faces compare case by case
  };
  int keys = 1;
  for (IText& t : differs)
  {
    ASSERT_NE(gui->CacheFont(&t), nullptr);
    EXPECT_EQ(gui->mFontStorage.NKeys(), ++keys) << t.mFont << " " << t.mSize;
  }
}

TEST_F(TextTest, AFontsLineComesCloseToTheSizeAskedFor)
{
  for (int size : {2, 9, 12, 17, 24})
  {
    IText style(size);
    LICE_IFont* font = gui->CacheFont(&style);
    ASSERT_NE(font, nullptr);
    EXPECT_NEAR(font->GetLineHeight(), size, 1) << size;
  }
}

TEST_F(TextTest, MeasuringMovesTheRectangleOntoTheTextByItsAlignment)
{
  IText left(14, kColorWhite, "Verdana", IText::kStyleNormal, IText::kAlignNear);
  const auto [w, h] = Extent(left, "-48");
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);

  // Left: R is the width itself, not L + w.
  IRECT r(100, 10, 100, 10);
  EXPECT_TRUE(gui->MeasureIText(&left, "-48", &r));
  EXPECT_EQ(r, IRECT(100, 10, w, 10 + h));

  // Centred about trunc((L + R) / 2), the width halved in integers.
  IText centre = left;
  centre.mAlign = IText::kAlignCenter;
  r = IRECT(10, 3, 31, 5);
  EXPECT_TRUE(gui->DrawIText(&centre, "-48", &r, true));
  // The centre is trunc((10 + 31) / 2) = 20, and the text's width is centred about it.
  EXPECT_EQ(r, IRECT(20 - w / 2, 3, 20 - w / 2 + w, 3 + h));

  // Right: ends at R.
  IText right = left;
  right.mAlign = IText::kAlignFar;
  r = IRECT();
  EXPECT_TRUE(gui->MeasureIText(&right, "-48", &r));
  // The right edge stays at 0, so the left edge becomes -w.
  EXPECT_EQ(r, IRECT(-w, 0, 0, h));

  // Nothing drawn while measuring.
  EXPECT_EQ(MaxRed(), 0u);
}

TEST_F(TextTest, AnEmptyTextLeavesTheRectangleAndCountsAsDone)
{
  IText style(12);
  IRECT r(1, 2, 3, 4);
  EXPECT_TRUE(gui->MeasureIText(&style, "", &r));
  EXPECT_TRUE(gui->DrawIText(&style, nullptr, &r));
  EXPECT_EQ(r, IRECT(1, 2, 3, 4));
  // Neither an empty text nor a null one caches a font.
  EXPECT_EQ(style.mCached, nullptr);
  EXPECT_EQ(gui->mFontStorage.NKeys(), 0);
}

TEST_F(TextTest, TextIsAlignedInItsRectangleButNotClippedToIt)
{
  IText style(16, kColorWhite, "Verdana", IText::kStyleNormal, IText::kAlignNear);
  IRECT r(10, 5, 70, 35);
  gui->DrawIText(&style, "Hm", &r);
  const IRECT nearInk = InkBox();
  ASSERT_LT(nearInk.L, nearInk.R);

  // Right-aligned, the same ink moves by the room the text leaves.
  Clear();
  IText right = style;
  right.mAlign = IText::kAlignFar;
  right.mVAlign = IText::kVAlignBottom;
  gui->DrawIText(&right, "Hm", &r);
  const auto [w, h] = Extent(style, "Hm");
  const IRECT farInk = InkBox();
  // Right and bottom alignment move the same ink by exactly the room left over in the rectangle.
  EXPECT_EQ(farInk.L - nearInk.L, r.W() - w);
  EXPECT_EQ(farInk.T - nearInk.T, r.H() - h);

  // A rectangle far too small still shows the whole text.
  Clear();
  IRECT tiny(10, 5, 11, 6);
  // A 1 x 1 rectangle gives the same ink box as the full one, since drawing starts at its top-left
  // and is not clipped.
  gui->DrawIText(&style, "Hm", &tiny);
  EXPECT_EQ(InkBox(), nearInk);
}

TEST_F(TextTest, TheColoursAlphaWeighsTheText)
{
  // A stem of "H" covers whole pixels: opaque white gives 255, alpha 128
  // weighs it to 128 of 255.
  IText opaque(20, kColorWhite, "Verdana", IText::kStyleNormal, IText::kAlignNear);
  IRECT r(2, 2, 60, 30);
  gui->DrawIText(&opaque, "H", &r);
  EXPECT_EQ(MaxRed(), 255u);

  Clear();
  IText half = opaque;
  half.mColor = IColor(128, 255, 255, 255);
  gui->DrawIText(&half, "H", &r);
  // Alpha 128 weighs white's 255 down to 128.
  EXPECT_EQ(MaxRed(), 128u);
  // The colour is not part of the font's key, so both styles share one cached font.
  EXPECT_EQ(half.mCached, opaque.mCached);
}
}  // namespace
