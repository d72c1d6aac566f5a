// Fills, lines along a row or a column, and blits over a source's alpha are
// blended a block at a time; every pixel must come out as blending it alone
// (LICE_BlendPixel) gives. Shapes are chosen so that each block meets the
// four-at-a-time lanes and the single pixels after them, in rows and in
// columns.
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Blit.h"
#include "platform/imaging/LICE_Fill.h"
#include "platform/imaging/LICE_Line.h"
#include "tests/support/Noise.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace
{
constexpr int kW = 23;
constexpr int kH = 17;

// Every channel of every pixel different, alpha included.
LICE_MemBitmap Backdrop(uint32_t seed)
{
  LICE_MemBitmap bm(kW, kH);
  NoiseGenerator noise(seed);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
    {
      const auto byte = [&] { return unsigned((noise.Next() + 1.0) * 127.999); };
      SetPixelOf(bm, x, y, LICE_RGBA(byte(), byte(), byte(), byte()));
    }
  return bm;
}

// The backdrop with LICE_BlendPixel applied, once, to each pixel in the block.
LICE_MemBitmap Expected(uint32_t seed, int x0, int y0, int w, int h, LICE_pixel color, int weight, int mode)
{
  LICE_MemBitmap bm = Backdrop(seed);
  for (int y = std::max(y0, 0); y < std::min(y0 + h, kH); ++y)
    for (int x = std::max(x0, 0); x < std::min(x0 + w, kW); ++x)
      LICE_BlendPixel(bm.getBits() + y * bm.getRowSpan() + x, color, weight, mode);
  return bm;
}

// The first pixel where two bitmaps differ, "" when none does.
std::string FirstDifference(const LICE_IBitmap& a, const LICE_IBitmap& b)
{
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (PixelOf(a, x, y) != PixelOf(b, x, y))
        return std::to_string(x) + "," + std::to_string(y);
  return "";
}

struct Block
{
  int x, y, w, h;
};
// A column (four-row lanes and a rest), rows whose width is and is not a
// multiple of four, a block cut by the bitmap's edges, one pixel.
constexpr Block kBlocks[] = {{3, 1, 1, 15}, {2, 2, 8, 3}, {1, 5, 19, 4}, {-2, 14, 30, 9}, {22, 0, 1, 1}};
constexpr int kModes[] = {LICE_BLIT_MODE_COPY, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA,
                          LICE_BLIT_MODE_ADD | LICE_BLIT_USE_ALPHA, LICE_BLIT_MODE_DODGE | LICE_BLIT_USE_ALPHA,
                          LICE_BLIT_MODE_COPY | LICE_BLIT_FILTER_BILINEAR};
constexpr LICE_pixel kColours[] = {LICE_RGBA(250, 3, 128, 255), LICE_RGBA(19, 200, 77, 64),
                                   LICE_RGBA(255, 255, 255, 1), LICE_RGBA(0, 0, 0, 0)};
constexpr float kOpacities[] = {1.0f, 0.75f, 0.5f, 0.004f};

// Runs check for every mode, colour and opacity.
void ForEveryBlend(const std::function<void(int mode, LICE_pixel colour, float opacity)>& check)
{
  for (int mode : kModes)
    for (LICE_pixel colour : kColours)
      for (float opacity : kOpacities)
        check(mode, colour, opacity);
}
}  // namespace

TEST(BlockBlends, AFillBlendsEachPixelAsAloneInEveryModeColourAndOpacity)
{
  uint32_t seed = 1;
  for (const Block& b : kBlocks)
    ForEveryBlend([&](int mode, LICE_pixel colour, float opacity) {
      LICE_MemBitmap bm = Backdrop(++seed);
      LICE_FillRect(&bm, b.x, b.y, b.w, b.h, colour, opacity, mode);
      const LICE_MemBitmap want = Expected(seed, b.x, b.y, b.w, b.h, colour, LICE_OpacityWeight(opacity), mode);
      EXPECT_EQ(FirstDifference(bm, want), "")
          << "block " << b.x << "," << b.y << " " << b.w << "x" << b.h << " mode " << mode << " colour " << colour
          << " opacity " << opacity;
    });
}

TEST(BlockBlends, ALineAlongARowOrAColumnBlendsEachPixelOfItsSpanOnceAntialiasedOrNot)
{
  // Lines paint their colour opaque. End points in either order, partly
  // outside the bitmap.
  struct Case
  {
    int x1, y1, x2, y2;
    Block span;
  };
  const Case cases[] = {
      {2, 4, 20, 4, {2, 4, 19, 1}},    {20, 4, 2, 4, {2, 4, 19, 1}},  {-5, 0, 7, 0, {0, 0, 8, 1}},
      {6, 1, 6, 16, {6, 1, 1, 16}},    {6, 30, 6, 9, {6, 9, 1, 8}},   {22, -3, 22, 2, {22, 0, 1, 3}},
      {9, 9, 9, 9, {9, 9, 1, 1}},
  };
  uint32_t seed = 100;
  for (const Case& c : cases)
    for (bool aa : {false, true})
      ForEveryBlend([&](int mode, LICE_pixel colour, float opacity) {
        LICE_MemBitmap bm = Backdrop(++seed);
        LICE_Line(&bm, c.x1, c.y1, c.x2, c.y2, colour, opacity, mode, aa);
        const LICE_MemBitmap want = Expected(seed, c.span.x, c.span.y, c.span.w, c.span.h, colour | 0xFFu,
                                             LICE_OpacityWeight(opacity), mode);
        EXPECT_EQ(FirstDifference(bm, want), "") << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " aa "
                                                 << aa << " mode " << mode << " opacity " << opacity;
      });
}

TEST(BlockBlends, APolylineAlongAColumnLeavesTheSharedCornerToTheFirstPiece)
{
  // Down a column in two pieces: (4, 2) to (4, 8) to (4, 14); the second
  // piece starts at the first one's end, which is blended once.
  const LICE_pixel colour = LICE_RGBA(90, 180, 30, 255);
  const double xs[] = {4, 4, 4};
  const double ys[] = {2, 8, 14};
  LICE_MemBitmap bm = Backdrop(7);
  LICE_Polyline(&bm, xs, ys, 3, colour, 0.5f, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA, true);
  const LICE_MemBitmap want = Expected(7, 4, 2, 1, 13, colour, 128, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA);
  EXPECT_EQ(FirstDifference(bm, want), "");
}

TEST(BlockBlends, ABlitOverTheSourcesAlphaCopiesOpaqueRunsAndBlendsTheRest)
{
  // Runs of opaque, transparent and part-transparent pixels of every
  // length around the four-pixel lanes.
  LICE_MemBitmap src(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
    {
      const int kind = (x / (1 + y % 5) + y) % 3;
      const unsigned a = kind == 0 ? 255u : kind == 1 ? 0u : unsigned(1 + (x * 37 + y * 11) % 254);
      SetPixelOf(src, x, y, LICE_RGBA(unsigned(x * 11), unsigned(y * 15), unsigned(x * y % 256), a));
    }
  const int mode = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA;
  for (float opacity : {1.0f, 0.6f})
  {
    LICE_MemBitmap bm = Backdrop(9);
    LICE_Blit(&bm, &src, 2, 1, 1, 0, 20, 16, opacity, mode);
    LICE_MemBitmap want = Backdrop(9);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x)
        LICE_BlendPixel(want.getBits() + (y + 1) * want.getRowSpan() + x + 2, PixelOf(src, x + 1, y),
                        LICE_OpacityWeight(opacity), mode);
    EXPECT_EQ(FirstDifference(bm, want), "") << "opacity " << opacity;
  }
}

TEST(BlockBlends, ABitmapIsOpaqueOnlyWhenEveryAlphaIs255)
{
  LICE_MemBitmap bm = FilledBitmap(kW, kH, LICE_RGBA(1, 2, 3, 255));
  EXPECT_TRUE(LICE_IsOpaque(&bm));
  // The last pixel of a row, after the four-pixel lanes.
  SetPixelOf(bm, kW - 1, 5, LICE_RGBA(1, 2, 3, 254));
  EXPECT_FALSE(LICE_IsOpaque(&bm));
  SetPixelOf(bm, kW - 1, 5, LICE_RGBA(1, 2, 3, 255));
  SetPixelOf(bm, 4, kH - 1, LICE_RGBA(1, 2, 3, 0));
  EXPECT_FALSE(LICE_IsOpaque(&bm));
  EXPECT_FALSE(LICE_IsOpaque(nullptr));
  LICE_MemBitmap empty;
  EXPECT_FALSE(LICE_IsOpaque(&empty));
}

TEST(BlockBlends, AnAntialiasedSlantedLineBlendsEveryChannelAlphaIncludedAtItsCoverage)
{
  // From (0, 0) to (3, 1) at opacity 0.5 (weight 128): columns 1 and 2 lie
  // 1/3 and 2/3 down, shares 85 and 171 of 256, so the two rows take
  // (128 x 171 + 128) >> 8 = 86 and (128 x 85 + 128) >> 8 = 43.
  struct Plot
  {
    int x, y, weight;
  };
  const Plot plots[] = {{0, 0, 128}, {1, 0, 86}, {1, 1, 43}, {2, 0, 43}, {2, 1, 86}, {3, 1, 128}};
  const LICE_pixel colour = LICE_RGBA(240, 17, 99, 30);  // painted opaque
  for (int mode : {LICE_BLIT_MODE_COPY, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA})
  {
    LICE_MemBitmap bm = Backdrop(11);
    LICE_Line(&bm, 0, 0, 3, 1, colour, 0.5f, mode, true);
    LICE_MemBitmap want = Backdrop(11);
    for (const Plot& p : plots)
      LICE_BlendPixel(want.getBits() + p.y * want.getRowSpan() + p.x, colour | 0xFFu, p.weight, mode);
    EXPECT_EQ(FirstDifference(bm, want), "") << "mode " << mode;
  }
}
