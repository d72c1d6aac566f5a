/*
 * Draws rings, arcs and filled discs on small black bitmaps, then compares row patterns or single
 * pixels against values worked out by hand. The arc tests pin down three things: zero angle points
 * at twelve o'clock, the sweep runs clockwise, and angles past one turn or ends given in reverse
 * give the same pixels. The fill tests check which pixel centres count as inside, antialiased edge
 * coverage, the colour's alpha under USE_ALPHA, and clipping for centres left of the bitmap and
 * far to its right.
 */
#include "platform/imaging/LICE_Arc.h"
#include "platform/imaging/LICE_Blend.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);
constexpr LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);
using Rows = std::vector<std::string>;
}  // namespace

TEST(LICE_Circle, RadiusTwoIsARingOfTwelvePixels)
{
  LICE_MemBitmap bm = FilledBitmap(5, 5, kBlack);
  // With radius 2 about (2,2), the ring takes the middle three cells of each edge, twelve pixels
  // in all. The corners and the inner 3x3 stay unset.
  LICE_Circle(&bm, 2.0f, 2.0f, 2.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{".###.", "#...#", "#...#", "#...#", ".###."}));
}

TEST(LICE_Arc, StartsAtTwelveOClockAndRunsClockwise)
{
  LICE_MemBitmap bm = FilledBitmap(5, 5, kBlack);
  // A sweep from 0 to pi/2 inks (2,0), (3,0), (4,1) and (4,2), running from the top toward +x.
  // With y growing downward, that is clockwise.
  LICE_Arc(&bm, 2.0f, 2.0f, 2.0f, 0.0f, static_cast<float>(kPi / 2), kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"..##.", "....#", "....#", ".....", "....."}));
}

TEST(LICE_Arc, AnglesBeyondOneTurnAndInReverseOrder)
{
  // 80 to 190 degrees: from just before 3 o'clock to just past 6 o'clock.
  const double deg = kPi / 180.0;
  LICE_MemBitmap plain = FilledBitmap(5, 5, kBlack);
  LICE_Arc(&plain, 2.0f, 2.0f, 2.0f, static_cast<float>(80 * deg), static_cast<float>(190 * deg), kWhite, 1.0f,
           LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(plain, kBlack), (Rows{".....", ".....", "....#", "....#", "..##."}));
  // The same arc a turn later, its ends given in reverse.
  LICE_MemBitmap reversed = FilledBitmap(5, 5, kBlack);
  // 550 and 440 degrees are 190 and 80 plus one turn. The test expects the same pixels as the
  // plain arc, so angles are taken modulo a turn and the ends may come in either order.
  LICE_Arc(&reversed, 2.0f, 2.0f, 2.0f, static_cast<float>(550 * deg), static_cast<float>(440 * deg), kWhite, 1.0f,
           LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(reversed, kBlack), InkRows(plain, kBlack));
}

TEST(LICE_Arc, DrawsTheColourOpaqueAtTheOpacity)
{
  LICE_MemBitmap bm = FilledBitmap(5, 5, kBlack);
  // The colour's own alpha is 0, yet red still reaches 128 at the top, so an outline paints its
  // colour opaque. Weight 128 mixes 255 over 0 as (255*128+128)>>8 = 128.
  LICE_Circle(&bm, 2.0f, 2.0f, 2.0f, LICE_RGBA(255, 0, 0, 0), 0.5f, LICE_BLIT_USE_ALPHA, false);
  EXPECT_EQ(PixelOf(bm, 2, 0), LICE_RGBA(128, 0, 0, 255));
}

TEST(LICE_FillCircle, CoversPixelCentresWithinTheRadius)
{
  LICE_MemBitmap one = FilledBitmap(5, 5, kBlack);
  // At radius 1 the centres at distance 0 and 1 are inside and the diagonals at about 1.41 are
  // not. Radius 1.5 takes the diagonals in too, giving the 3x3 square, while (2,0) at distance 2
  // stays out.
  LICE_FillCircle(&one, 2.0f, 2.0f, 1.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(one, kBlack), (Rows{".....", "..#..", ".###.", "..#..", "....."}));
  LICE_MemBitmap wider = FilledBitmap(5, 5, kBlack);
  LICE_FillCircle(&wider, 2.0f, 2.0f, 1.5f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  EXPECT_EQ(InkRows(wider, kBlack), (Rows{".....", ".###.", ".###.", ".###.", "....."}));
}

TEST(LICE_FillCircle, AntialiasedEdgeByHowFarThePixelReachesIn)
{
  LICE_MemBitmap bm = FilledBitmap(5, 5, kBlack);
  // The centre lies well inside the edge band, so it is fully covered and red stays at 255.
  LICE_FillCircle(&bm, 2.0f, 2.0f, 1.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 2, 2)), 255u);
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 2, 1)), 128u);  // distance 1: half covered
  // Distance sqrt 2: 1.5 - 1.414 = 0.0858 of 256 -> 22.
  EXPECT_EQ(LICE_GETR(PixelOf(bm, 1, 1)), 22u);
  EXPECT_EQ(PixelOf(bm, 2, 0), kBlack);  // distance 2: nothing
}

TEST(LICE_FillCircle, TakesTheColoursAlphaUnderUseAlpha)
{
  LICE_MemBitmap bm = FilledBitmap(3, 3, kBlack);
  // Radius 0.5 covers only the centre pixel. Colour alpha 128 turns weight 256 into
  // (256*128+127)/255 = 129, so red is (255*129+128)>>8 = 128, and the destination alpha is
  // expected to stay 255.
  LICE_FillCircle(&bm, 1.0f, 1.0f, 0.5f, LICE_RGBA(255, 0, 0, 128), 1.0f, LICE_BLIT_USE_ALPHA, false);
  EXPECT_EQ(PixelOf(bm, 1, 1), LICE_RGBA(128, 0, 0, 255));
}

TEST(LICE_FillCircle, ClipsToTheBitmap)
{
  LICE_MemBitmap bm = FilledBitmap(3, 3, kBlack);
  // A centre at x = -1 with radius 1.5 reaches only column 0. A centre at 1e30 lies far right of
  // the bitmap and must draw nothing, so column 2 stays black.
  LICE_FillCircle(&bm, -1.0f, 1.0f, 1.5f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  LICE_FillCircle(&bm, 1e30f, 1.0f, 2.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  EXPECT_EQ(PixelOf(bm, 2, 1), kBlack);
  EXPECT_NE(PixelOf(bm, 0, 1), kBlack);
}
