/*
 * Draws cubic Bezier curves on small black bitmaps and checks the pixels. A straight curve must
 * match its line with each pixel blended exactly once. An arch must pass through its end points
 * and peak while leaving its inside empty. The thick variant must paint the requested whole number
 * of rows across a flat curve.
 */
#include "platform/imaging/LICE_Bezier.h"
#include "platform/imaging/LICE_Blend.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);
constexpr LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);
using Rows = std::vector<std::string>;
}  // namespace

TEST(LICE_DrawBezier, StraightCurveIsItsLineWithEachPixelDrawnOnce)
{
  LICE_MemBitmap bm = FilledBitmap(6, 3, kBlack);
  // All four points lie on y = 1, so the curve is that row. At opacity 0.5 each pixel must read
  // 128; a pixel blended twice would read (128*128+255*128+128)>>8 = 192.
  LICE_DrawBezier(&bm, 0, 1, 1, 1, 4, 1, 5, 1, kWhite, 0.5f, LICE_BLIT_MODE_COPY, true, 0.01f);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"......", "######", "......"}));
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(LICE_GETR(PixelOf(bm, x, 1)), 128u) << x;
}

TEST(LICE_DrawBezier, CurveStaysNearItsExactPoints)
{
  // A symmetric arch from (0, 9) to (16, 9) peaking at y = 9 - 0.75 * 12 = 0 at t = 1/2.
  LICE_MemBitmap bm = FilledBitmap(17, 10, kBlack);
  LICE_DrawBezier(&bm, 0, 9, 0, -3, 16, -3, 16, 9, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false, 0.25f);
  EXPECT_EQ(PixelOf(bm, 8, 0), kWhite);
  EXPECT_EQ(PixelOf(bm, 0, 9), kWhite);
  EXPECT_EQ(PixelOf(bm, 16, 9), kWhite);
  // (8,5) lies well under the arch, so no part of the curve may reach it.
  EXPECT_EQ(PixelOf(bm, 8, 5), kBlack);
}

TEST(LICE_DrawThickBezier, WidthCountsWholePixelsAcrossTheCurve)
{
  const struct
  {
    int width;
    Rows expected;
  } cases[] = {{1, {"....", "....", "####", "....", "....", "...."}},
               {2, {"....", "....", "####", "####", "....", "...."}},
               {3, {"....", "####", "####", "####", "....", "...."}},
               {4, {"....", "####", "####", "####", "####", "...."}}};
  for (const auto& c : cases)
  {
    LICE_MemBitmap bm = FilledBitmap(4, 6, kBlack);
    // All points lie on row 2. The table shows odd widths centred on row 2, while each even width
    // adds its extra row below (width 2 takes rows 2 and 3).
    LICE_DrawThickBezier(&bm, 0, 2, 1, 2, 2, 2, 3, 2, kWhite, 1.0f, LICE_BLIT_MODE_COPY, c.width, 0.25f);
    EXPECT_EQ(InkRows(bm, kBlack), c.expected) << "width " << c.width;
  }
}
