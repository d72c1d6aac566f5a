/*
 * Tests the rotated blit: zero angle, a quarter turn's direction, destination pixels left alone
 * where the turned source misses, and the pivot offset. The source is marked so that each pixel's
 * origin can be told apart, and the background differs from every source word.
 */
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_RotatedBlit.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kPi = 3.141592653589793;
// Its alpha of 1 sets it apart from every marked pixel, all of which are opaque.
constexpr LICE_pixel kBackground = LICE_RGBA(1, 1, 1, 1);

// Each pixel's word is unique within up to 5 x 5, since red 60x and green 60y stay within 240.
LICE_MemBitmap MarkedBitmap(int w, int h)
{
  LICE_MemBitmap bm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetPixelOf(bm, x, y, LICE_RGBA(x * 60, y * 60, 7, 255));
  return bm;
}
}  // namespace

TEST(LICE_RotatedBlit, AngleZeroCopiesPixelForPixel)
{
  const LICE_MemBitmap src = MarkedBitmap(4, 4);
  LICE_MemBitmap dest = FilledBitmap(4, 4, kBackground);
  // The arguments are the destination rectangle, the source rectangle, the angle, the opacity, the
  // mode and the pivot offsets from the centre, which are 0 here.
  LICE_RotatedBlit(&dest, &src, 0, 0, 4, 4, 0, 0, 4, 4, 0.0f, 1.0f, LICE_BLIT_MODE_COPY | LICE_BLIT_FILTER_BILINEAR,
                   0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(PixelOf(dest, x, y), PixelOf(src, x, y));
}

TEST(LICE_RotatedBlit, QuarterTurnGoesClockwise)
{
  const LICE_MemBitmap src = MarkedBitmap(4, 4);
  LICE_MemBitmap dest = FilledBitmap(4, 4, kBackground);
  LICE_RotatedBlit(&dest, &src, 0, 0, 4, 4, 0, 0, 4, 4, static_cast<float>(kPi / 2), 1.0f, LICE_BLIT_MODE_COPY, 0,
                   0);
  // Turned clockwise, source (x, y) lands on (3 - y, x): the top-left corner
  // goes to the top-right.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(PixelOf(dest, 3 - y, x), PixelOf(src, x, y)) << "source " << x << "," << y;
}

TEST(LICE_RotatedBlit, LeavesPixelsWhoseSourceFallsOutsideTheImage)
{
  const LICE_MemBitmap src = MarkedBitmap(4, 4);
  LICE_MemBitmap dest = FilledBitmap(4, 4, kBackground);
  // At 45 degrees, the turned 4 x 4 square no longer reaches the destination corners (0, 0) and
  // (3, 3), while (1, 1) near the centre still samples it.
  LICE_RotatedBlit(&dest, &src, 0, 0, 4, 4, 0, 0, 4, 4, static_cast<float>(kPi / 4), 1.0f,
                   LICE_BLIT_MODE_COPY | LICE_BLIT_FILTER_BILINEAR, 0, 0);
  EXPECT_EQ(PixelOf(dest, 0, 0), kBackground);
  EXPECT_EQ(PixelOf(dest, 3, 3), kBackground);
  EXPECT_NE(PixelOf(dest, 1, 1), kBackground);
}

TEST(LICE_RotatedBlit, CentreOffsetMovesThePivot)
{
  // A half turn about the centre of the top row's pixel pair (offset one pixel
  // up from the 2 x 4 image's centre) maps the top row onto itself, reversed.
  const LICE_MemBitmap src = MarkedBitmap(2, 4);
  LICE_MemBitmap dest = FilledBitmap(2, 4, kBackground);
  LICE_RotatedBlit(&dest, &src, 0, 0, 2, 4, 0, 0, 2, 4, static_cast<float>(kPi), 1.0f, LICE_BLIT_MODE_COPY, 0,
                   -1.5f);
  EXPECT_EQ(PixelOf(dest, 0, 0), PixelOf(src, 1, 0));
  EXPECT_EQ(PixelOf(dest, 1, 0), PixelOf(src, 0, 0));
  EXPECT_EQ(PixelOf(dest, 0, 1), kBackground);
}
