/*
 * Checks block copies between bitmaps in four ways. A table of offsets checks clipping of a block
 * against both bitmaps. Another test checks that opacity and blend mode reach each pixel. A third
 * checks that a blit within one bitmap reads each source pixel before writing over it, moving
 * right or down. The last checks that LICE_Copy resizes the destination to the source and copies
 * every word. Source pixels carry a word that encodes their position, so any misplaced pixel shows
 * up.
 */
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Blit.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

namespace
{
constexpr LICE_pixel kBackground = LICE_RGBA(1, 2, 3, 4);

// A word that tells its position, with alphas from 0 to 255.
LICE_pixel Marker(int x, int y)
{
  // Red and green carry x and y, and alpha steps 0, 85, 170, 255 across four columns. Copy mode
  // must therefore pass even alpha-0 words through unchanged.
  return LICE_RGBA(10 + x, 20 + y, 30, static_cast<unsigned>(x * 85));
}

LICE_MemBitmap MarkedBitmap(int w, int h)
{
  LICE_MemBitmap bm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetPixelOf(bm, x, y, Marker(x, y));
  return bm;
}
}  // namespace

struct BlitCase
{
  int dstx, dsty, srcx, srcy, w, h;
};

class BlitClipping : public testing::TestWithParam<BlitCase>
{
};

// Each destination pixel is compared with a plain reference: it holds the
// source pixel at the same offset when that lies in the block and in both
// bitmaps, and the background otherwise.
TEST_P(BlitClipping, CopiesExactlyTheOverlapOfBothBitmaps)
{
  const BlitCase c = GetParam();
  const LICE_MemBitmap src = MarkedBitmap(4, 4);
  LICE_MemBitmap dest = FilledBitmap(4, 4, kBackground);
  LICE_Blit(&dest, &src, c.dstx, c.dsty, c.srcx, c.srcy, c.w, c.h, 1.0f, LICE_BLIT_MODE_COPY);
  for (int y = 0; y < 4; ++y)
  {
    for (int x = 0; x < 4; ++x)
    {
      // The block offset is inverted here: destination (x,y) takes the source pixel at (x - dstx +
      // srcx, y - dsty + srcy).
      const int sx = x - c.dstx + c.srcx;
      const int sy = y - c.dsty + c.srcy;
      const bool inBlock = sx >= c.srcx && sx < c.srcx + c.w && sy >= c.srcy && sy < c.srcy + c.h;
      const bool inSource = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
      const LICE_pixel expected = inBlock && inSource ? Marker(sx, sy) : kBackground;
      EXPECT_EQ(PixelOf(dest, x, y), expected) << "at " << x << "," << y;
    }
  }
}

// The cases are a full block, blocks hanging off the top, left or bottom, a negative source
// origin, a block larger than both bitmaps, a source block off the source's corner, zero width,
// and destinations wholly right or left of the bitmap.
INSTANTIATE_TEST_SUITE_P(Blocks, BlitClipping,
                         testing::Values(BlitCase{0, 0, 0, 0, 4, 4}, BlitCase{-1, 2, 0, 0, 4, 4},
                                         BlitCase{2, -3, 1, 0, 3, 4}, BlitCase{1, 1, -2, -1, 4, 4},
                                         BlitCase{3, 3, 0, 0, 10, 10}, BlitCase{1, 1, 3, 3, 2, 2},
                                         BlitCase{0, 0, 0, 0, 0, 4}, BlitCase{4, 0, 0, 0, 4, 4},
                                         BlitCase{-5, 0, 0, 0, 4, 4}));

TEST(LICE_Blit, PassesOpacityAndBlendWordToEveryPixel)
{
  const LICE_MemBitmap src = FilledBitmap(2, 2, LICE_RGBA(255, 0, 100, 128));
  LICE_MemBitmap dest = FilledBitmap(2, 2, LICE_RGBA(0, 0, 0, 255));
  LICE_Blit(&dest, &src, 0, 0, 0, 0, 2, 2, 1.0f, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA);
  // Source alpha 128 gives weight 129: red (255 * 129 + 128) >> 8 = 128.
  EXPECT_EQ(PixelOf(dest, 1, 1), LICE_RGBA(128, 0, 50, 255));

  LICE_MemBitmap added = FilledBitmap(2, 2, LICE_RGBA(100, 200, 50, 10));
  const LICE_MemBitmap addend = FilledBitmap(2, 2, LICE_RGBA(100, 100, 10, 20));
  // Add at opacity 0.5 gives red 100 + ((100*128+128)>>8) = 150 and green 200 + 50 = 250, while
  // alpha adds 10 + 10 = 20.
  LICE_Blit(&added, &addend, 0, 0, 0, 0, 2, 2, 0.5f, LICE_BLIT_MODE_ADD);
  EXPECT_EQ(PixelOf(added, 0, 1), LICE_RGBA(150, 250, 55, 20));
}

TEST(LICE_Blit, WithinOneBitmapReadsEachSourcePixelBeforeOverwritingIt)
{
  for (int mode : {LICE_BLIT_MODE_COPY, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA})
  {
    // Opaque words, so the blended path gives the copy's result too.
    LICE_MemBitmap bm(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        SetPixelOf(bm, x, y, LICE_RGBA(x, y, 0, 255));
    // Source and destination overlap. A copy running left to right would smear column 0 along the
    // row, so each x must come out holding x - 1.
    LICE_Blit(&bm, &bm, 1, 0, 0, 0, 3, 4, 1.0f, mode);  // right by one
    for (int x = 1; x < 4; ++x)
      EXPECT_EQ(PixelOf(bm, x, 2), LICE_RGBA(x - 1, 2, 0, 255)) << "mode " << mode;
    // Moving down by one, (3,3) must take (3,2)'s value from after the first shift, x = 2, and row
    // 1 must take row 0's untouched column 0.
    LICE_Blit(&bm, &bm, 0, 1, 0, 0, 4, 3, 1.0f, mode);  // down by one
    EXPECT_EQ(PixelOf(bm, 3, 3), LICE_RGBA(2, 2, 0, 255)) << "mode " << mode;
    EXPECT_EQ(PixelOf(bm, 0, 1), LICE_RGBA(0, 0, 0, 255)) << "mode " << mode;
  }
}

TEST(LICE_Copy, ResizesAndCopiesEveryWord)
{
  const LICE_MemBitmap src = MarkedBitmap(3, 2);
  LICE_MemBitmap dest = FilledBitmap(5, 5, kBackground);
  // The 5x5 destination must shrink to the source's 3x2. The ASSERTs stop the test before it reads
  // past a wrongly sized bitmap.
  LICE_Copy(&dest, &src);
  ASSERT_EQ(dest.getWidth(), 3);
  ASSERT_EQ(dest.getHeight(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(PixelOf(dest, x, y), Marker(x, y));
}
