/*
 * Tests the triangle and convex polygon fills for which pixel centres they cover, for clipping,
 * for blending each pixel once, and for degenerate counts and null input. Pixel layouts are
 * compared as rows of marks against the black ground.
 */
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Polygon.h"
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

TEST(LICE_FillTriangle, FillsEveryPixelCentreInsideOrOnTheEdges)
{
  LICE_MemBitmap bm = FilledBitmap(4, 4, kBlack);
  // Centres on the edge count: the hypotenuse x + y = 3 passes through (3, 0), (2, 1), (1, 2) and
  // (0, 3), and all of them are filled.
  LICE_FillTriangle(&bm, 0, 0, 3, 0, 0, 3, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"####", "###.", "##..", "#..."}));
}

TEST(LICE_FillTriangle, SlantedEdgesKeepOnlyCentresInside)
{
  // Edge (4, 1)-(1, 4) crosses rows 2 and 3 at x = 3 and 2; edge (1, 4)-(0, 0)
  // at x = 0.25, 0.5, 0.75, so column 0 drops out below row 0.
  LICE_MemBitmap bm = FilledBitmap(5, 5, kBlack);
  LICE_FillTriangle(&bm, 0, 0, 4, 1, 1, 4, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"#....", ".####", ".###.", ".##..", ".#..."}));
}

TEST(LICE_FillTriangle, BlendsEachPixelOnceAndClips)
{
  LICE_MemBitmap bm = FilledBitmap(3, 3, kBlack);
  // The triangle covers the whole 3 x 3 bitmap. White at alpha 128 over black gives 128 only if
  // each pixel is blended once; a second blend would give 192.
  LICE_FillTriangle(&bm, -10, -10, 20, -10, -10, 20, LICE_RGBA(255, 255, 255, 128), 1.0f, LICE_BLIT_USE_ALPHA);
  EXPECT_EQ(PixelOf(bm, 0, 0), LICE_RGBA(128, 128, 128, 255));
  EXPECT_EQ(PixelOf(bm, 2, 2), LICE_RGBA(128, 128, 128, 255));
}

TEST(LICE_FillConvexPolygon, FillsTheSquareOfItsCornersInEitherDirection)
{
  // Corners from 1 to 3 and from 1 to 2 are inclusive, so the fill covers a 3 x 2 block. The
  // second polygon lists the same corners in the opposite turning order.
  const int xs[] = {1, 3, 3, 1};
  const int ys[] = {1, 1, 2, 2};
  LICE_MemBitmap cw = FilledBitmap(5, 4, kBlack);
  LICE_FillConvexPolygon(&cw, xs, ys, 4, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(cw, kBlack), (Rows{".....", ".###.", ".###.", "....."}));

  const int rx[] = {1, 1, 3, 3};
  const int ry[] = {1, 2, 2, 1};
  LICE_MemBitmap ccw = FilledBitmap(5, 4, kBlack);
  LICE_FillConvexPolygon(&ccw, rx, ry, 4, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(ccw, kBlack), InkRows(cw, kBlack));
}

TEST(LICE_FillConvexPolygon, DegenerateShapesFillTheirPointsOrSegment)
{
  const int xs[] = {1, 3};
  const int ys[] = {1, 1};
  LICE_MemBitmap bm = FilledBitmap(4, 3, kBlack);
  // A count of 1 fills the single point (1, 1), and a count of 2 fills the segment from (1, 1) to
  // (3, 1).
  LICE_FillConvexPolygon(&bm, xs, ys, 1, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"....", ".#..", "...."}));
  LICE_FillConvexPolygon(&bm, xs, ys, 2, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"....", ".###", "...."}));
  // A count of 0 and a null x array each leave the bitmap unchanged.
  LICE_FillConvexPolygon(&bm, xs, ys, 0, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  LICE_FillConvexPolygon(&bm, nullptr, ys, 2, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"....", ".###", "...."}));
}
