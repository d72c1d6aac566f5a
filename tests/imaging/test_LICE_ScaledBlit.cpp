/*
 * Tests the scaled blit for exactness on uniform images, 2 x 2 averaging when halving, border
 * clamping of bilinear sampling, nearest-pixel sampling without the filter, destination clipping
 * that keeps the source mapping, and opacity. Grey rows make each result readable from the red
 * channel alone.
 */
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_ScaledBlit.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kBilinearCopy = LICE_BLIT_MODE_COPY | LICE_BLIT_FILTER_BILINEAR;

LICE_pixel Grey(unsigned v)
{
  return LICE_RGBA(v, v, v, 255);
}

// The red channel of row 0.
std::vector<unsigned> RedRow(const LICE_IBitmap& bm)
{
  std::vector<unsigned> out;
  for (int x = 0; x < bm.getWidth(); ++x)
    out.push_back(LICE_GETR(PixelOf(bm, x, 0)));
  return out;
}
}  // namespace

// The sizes enlarge, shrink, keep and double the 5 x 3 source. Bilinear mixing of equal words must
// not drift through rounding, even the alpha of 0x80.
TEST(LICE_ScaledBlit, UniformImageStaysExactlyUniformAtAnySize)
{
  const LICE_pixel word = LICE_RGBA(0x10, 0x20, 0x40, 0x80);
  const LICE_MemBitmap src = FilledBitmap(5, 3, word);
  for (const auto& size : {std::pair{13, 7}, std::pair{2, 1}, std::pair{5, 3}, std::pair{10, 6}})
  {
    LICE_MemBitmap dest(size.first, size.second);
    LICE_ScaledBlit(&dest, &src, 0, 0, size.first, size.second, 0, 0, 5, 3, 1.0f, kBilinearCopy);
    for (int y = 0; y < size.second; ++y)
      for (int x = 0; x < size.first; ++x)
        ASSERT_EQ(PixelOf(dest, x, y), word) << size.first << "x" << size.second << " at " << x << "," << y;
  }
}

TEST(LICE_ScaledBlit, HalvingAveragesEachTwoByTwoBlock)
{
  LICE_MemBitmap src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      SetPixelOf(src, x, y, Grey(static_cast<unsigned>(40 * (x % 2) + 80 * (y % 2) + 10 * (x / 2))));
  LICE_MemBitmap dest(2, 2);
  LICE_ScaledBlit(&dest, &src, 0, 0, 2, 2, 0, 0, 4, 4, 1.0f, kBilinearCopy);
  // (0 + 40 + 80 + 120) / 4 = 60, and 10 more in the right-hand blocks.
  EXPECT_EQ(PixelOf(dest, 0, 0), Grey(60));
  EXPECT_EQ(PixelOf(dest, 1, 0), Grey(70));
  EXPECT_EQ(PixelOf(dest, 0, 1), Grey(60));
}

TEST(LICE_ScaledBlit, BilinearEdgesRepeatTheSourceRectanglesBorder)
{
  // Red neighbours outside the source rectangle must never bleed in.
  const LICE_pixel red = LICE_RGBA(255, 0, 0, 255);
  LICE_MemBitmap src = FilledBitmap(4, 3, red);
  SetPixelOf(src, 1, 1, Grey(0));
  SetPixelOf(src, 2, 1, Grey(255));
  LICE_MemBitmap dest(4, 1);
  // The source rectangle is just the pair (1, 1) and (2, 1), black then white, stretched over four
  // pixels.
  LICE_ScaledBlit(&dest, &src, 0, 0, 4, 1, 1, 1, 2, 1, 1.0f, kBilinearCopy);
  // Centres map to -0.25, 0.25, 0.75, 1.25: clamped, 64/256, 192/256, clamped.
  EXPECT_EQ(RedRow(dest), (std::vector<unsigned>{0, 64, 191, 255}));
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(LICE_GETG(PixelOf(dest, x, 0)), LICE_GETR(PixelOf(dest, x, 0)));
}

TEST(LICE_ScaledBlit, WithoutFilterTakesTheNearestPixel)
{
  LICE_MemBitmap src(2, 1);
  SetPixelOf(src, 0, 0, Grey(0));
  SetPixelOf(src, 1, 0, Grey(255));
  LICE_MemBitmap dest(4, 1);
  // Destination centres 0.5 to 3.5 map to source 0.25, 0.75, 1.25 and 1.75, which lie in pixels 0,
  // 0, 1 and 1.
  LICE_ScaledBlit(&dest, &src, 0, 0, 4, 1, 0, 0, 2, 1, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(RedRow(dest), (std::vector<unsigned>{0, 0, 255, 255}));
}

TEST(LICE_ScaledBlit, ClipsTheDestinationButKeepsTheMapping)
{
  LICE_MemBitmap src(2, 1);
  SetPixelOf(src, 0, 0, Grey(0));
  SetPixelOf(src, 1, 0, Grey(255));
  LICE_MemBitmap dest = FilledBitmap(3, 1, Grey(7));
  // The destination rectangle spans -2..2, so visible pixels 0 and 1 are its third and fourth.
  // They sample 0.75 and 1.25 as in the border test, giving 191 and 255, and pixel 2 keeps its 7.
  LICE_ScaledBlit(&dest, &src, -2, 0, 4, 1, 0, 0, 2, 1, 1.0f, kBilinearCopy);
  EXPECT_EQ(RedRow(dest), (std::vector<unsigned>{191, 255, 7}));
}

TEST(LICE_ScaledBlit, BlendsWithOpacity)
{
  const LICE_MemBitmap src = FilledBitmap(2, 2, Grey(255));
  LICE_MemBitmap dest = FilledBitmap(4, 4, Grey(0));
  // Scaling white up at half opacity over black gives 128 in every pixel, corner (3, 3) included.
  LICE_ScaledBlit(&dest, &src, 0, 0, 4, 4, 0, 0, 2, 2, 0.5f, kBilinearCopy);
  EXPECT_EQ(PixelOf(dest, 3, 3), LICE_RGBA(128, 128, 128, 255));
}
