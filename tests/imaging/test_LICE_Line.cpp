/*
 * Tests integer and floating-point lines and the polyline. It checks which pixels each draws, how
 * antialiasing splits coverage between two rows, how opacity weighs the colour, and that far or
 * non-finite end points are clipped or dropped. Exact pixel words carry the rounding, worked in
 * the comments.
 */
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Line.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);
constexpr LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);
using Rows = std::vector<std::string>;
}  // namespace

TEST(LICE_Line, IntegerLinesIncludeBothEnds)
{
  LICE_MemBitmap bm = FilledBitmap(4, 4, kBlack);
  LICE_Line(&bm, 0, 1, 3, 1, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  // This diagonal is given from (3, 3) back to (0, 0), so drawing right to left must still reach
  // both ends.
  LICE_Line(&bm, 3, 3, 0, 0, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"#...", "####", "..#.", "...#"}));
}

TEST(LICE_Line, ShallowLineStepsAtTheNearestRow)
{
  LICE_MemBitmap bm = FilledBitmap(4, 2, kBlack);
  LICE_Line(&bm, 0, 0, 3, 1, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  // Rows 0, 1/3, 2/3, 1 round to 0, 0, 1, 1.
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"##..", "..##"}));
}

TEST(LICE_Line, AntialiasingSharesEachStepBetweenTwoRows)
{
  LICE_MemBitmap bm = FilledBitmap(4, 2, kBlack);
  LICE_Line(&bm, 0, 0, 3, 1, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  // At x = 1 the line is 1/3 down: weights 171 and 85 of 256 -> 170 and 85.
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 0, 0)), 255u);
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 1, 0)), 170u);
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 1, 1)), 85u);
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 2, 0)), 85u);
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 2, 1)), 170u);
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 3, 1)), 255u);
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 3, 0)), 0u);
}

// The four lines are horizontal, vertical and both 45-degree diagonals, given as x1, y1, x2, y2.
// Such lines pass exactly through pixel centres, so antialiasing has nothing to share.
TEST(LICE_Line, AxisAndDiagonalLinesAreTheSameWithAndWithoutAntialiasing)
{
  for (const auto& l : {std::vector<int>{0, 2, 4, 2}, {1, 0, 1, 4}, {0, 0, 4, 4}, {4, 0, 0, 4}})
  {
    LICE_MemBitmap plain = FilledBitmap(5, 5, kBlack);
    LICE_MemBitmap smooth = FilledBitmap(5, 5, kBlack);
    LICE_Line(&plain, l[0], l[1], l[2], l[3], kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
    LICE_Line(&smooth, l[0], l[1], l[2], l[3], kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(PixelOf(plain, x, y), PixelOf(smooth, x, y));
  }
}

TEST(LICE_Line, OpacityWeighsTheColourAndItsOwnAlphaIsNotUsed)
{
  // A red of alpha 128 drawn at opacity 128/255 over black, blend word "use
  // source alpha": the opacity alone counts, (255 * 129 + 128) >> 8 = 128.
  LICE_MemBitmap bm = FilledBitmap(3, 1, kBlack);
  LICE_Line(&bm, 0, 0, 2, 0, LICE_RGBA(255, 0, 0, 128), 128.0f / 255.0f, LICE_BLIT_USE_ALPHA, true);
  EXPECT_EQ(PixelOf(bm, 1, 0), LICE_RGBA(128, 0, 0, 255));

  LICE_MemBitmap full = FilledBitmap(3, 1, kBlack);
  // Even without antialiasing and at full opacity, the colour's alpha of 128 is not applied, so
  // full red lands.
  LICE_Line(&full, 0, 0, 2, 0, LICE_RGBA(255, 0, 0, 128), 1.0f, LICE_BLIT_USE_ALPHA, false);
  EXPECT_EQ(PixelOf(full, 2, 0), LICE_RGBA(255, 0, 0, 255));
}

TEST(LICE_Line, FarEndPointsAreClippedToTheBitmap)
{
  LICE_MemBitmap bm = FilledBitmap(4, 4, kBlack);
  // Coordinates of plus or minus 1e9 must still give the whole of row 2 without overflowing. The
  // vertical line fills column 1 in the same way.
  LICE_FLine(&bm, -1e9f, 2.0f, 1e9f, 2.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  LICE_Line(&bm, 1, -100000, 1, 100000, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  // This line lies wholly beyond the bitmap and leaves no pixel.
  LICE_Line(&bm, 10, 10, 20, 30, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{".#..", ".#..", "####", ".#.."}));
}

TEST(LICE_Line, NonFiniteEndPointsDrawNothing)
{
  LICE_MemBitmap bm = FilledBitmap(4, 4, kBlack);
  // A NaN start and an infinite end each draw nothing, antialiased or not.
  LICE_FLine(&bm, std::nanf(""), 0.0f, 3.0f, 3.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  LICE_FLine(&bm, 0.0f, 0.0f, INFINITY, 3.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"....", "....", "....", "...."}));
}

// Integer FLine coordinates land on the same pixel centres as LICE_Line, so the two antialiased
// drawings match pixel for pixel.
TEST(LICE_FLine, IntegerCoordinatesNamePixelCentres)
{
  LICE_MemBitmap a = FilledBitmap(5, 5, kBlack);
  LICE_MemBitmap b = FilledBitmap(5, 5, kBlack);
  LICE_Line(&a, 0, 1, 4, 3, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  LICE_FLine(&b, 0.0f, 1.0f, 4.0f, 3.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(PixelOf(a, x, y), PixelOf(b, x, y));
}

TEST(LICE_Polyline, DrawsEveryJointOnce)
{
  // At half opacity a pixel drawn twice would come out 192, not 128.
  LICE_MemBitmap bm = FilledBitmap(3, 3, kBlack);
  const double xs[] = {0, 2, 2, 0};
  const double ys[] = {0, 0, 2, 2};
  // The path is open: its three segments leave (0, 1) blank, and the corners (2, 0) and (2, 2),
  // each shared by two segments, must still be blended only once.
  LICE_Polyline(&bm, xs, ys, 4, kWhite, 0.5f, LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"###", "..#", "###"}));
  for (const auto& p : {std::pair{0, 0}, std::pair{2, 0}, std::pair{2, 2}, std::pair{0, 2}, std::pair{2, 1}})
    EXPECT_EQ(LICE_GETR(PixelOf(bm, p.first, p.second)), 128u) << p.first << "," << p.second;
}
