/*
 * Exercises the rectangle fill, the single-pixel put, channel masking and the stepped gradient on
 * small bitmaps. Each test fills a bitmap with a known colour, draws, and checks either the layout
 * of changed pixels or exact pixel words, with the blend arithmetic worked in the comments.
 */
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Fill.h"
#include "platform/imaging/LICE_GradRect.h"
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

// The block at (-1, -1), 3 x 2, is clipped to columns 0..1 of row 0. The one at (2, 2), 100 wide,
// is cut at the right edge. A negative width draws nothing.
TEST(LICE_FillRect, FillsTheBlockClippedToTheBitmap)
{
  LICE_MemBitmap bm = FilledBitmap(4, 4, kBlack);
  LICE_FillRect(&bm, -1, -1, 3, 2, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  LICE_FillRect(&bm, 2, 2, 100, 1, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  LICE_FillRect(&bm, 1, 3, -2, 1, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{"##..", "....", "..##", "...."}));
}

// COPY writes the word unchanged, even a fully transparent black over white.
TEST(LICE_FillRect, CopyPutsTheWordAsItStands)
{
  LICE_MemBitmap bm = FilledBitmap(2, 2, kWhite);
  LICE_FillRect(&bm, 0, 0, 2, 2, LICE_RGBA(0, 0, 0, 0), 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(PixelOf(bm, 1, 1), LICE_RGBA(0, 0, 0, 0));
}

TEST(LICE_FillRect, TakesTheColoursAlphaUnderUseAlpha)
{
  // A box of black at alpha 128 over white: (255 * 127 + 128) >> 8 = 127.
  LICE_MemBitmap bm = FilledBitmap(2, 2, kWhite);
  LICE_FillRect(&bm, 0, 0, 2, 2, LICE_RGBA(0, 0, 0, 128), 1.0f, LICE_BLIT_USE_ALPHA);
  EXPECT_EQ(PixelOf(bm, 0, 1), LICE_RGBA(127, 127, 127, 255));
  // Opacity and alpha together: 256 * 0.5 = 128, times 128/255 -> 64.
  LICE_MemBitmap half = FilledBitmap(1, 1, kBlack);
  LICE_FillRect(&half, 0, 0, 1, 1, LICE_RGBA(255, 255, 255, 128), 0.5f, LICE_BLIT_USE_ALPHA);
  EXPECT_EQ(PixelOf(half, 0, 0), LICE_RGBA(64, 64, 64, 255));
}

// Half opacity of white over black gives 128. The coordinates (2, 0) and (-1, 1) lie outside the 2
// x 2 bitmap and change nothing.
TEST(LICE_PutPixel, BlendsOnePixelInsideOnly)
{
  LICE_MemBitmap bm = FilledBitmap(2, 2, kBlack);
  LICE_PutPixel(&bm, 1, 0, kWhite, 0.5f, LICE_BLIT_MODE_COPY);
  LICE_PutPixel(&bm, 2, 0, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  LICE_PutPixel(&bm, -1, 1, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(InkRows(bm, kBlack), (Rows{".#", ".."}));
  EXPECT_EQ(PixelOf(bm, 1, 0), LICE_RGBA(128, 128, 128, 255));
}

TEST(LICE_ClearChannels, KeepsOnlyTheMaskedBits)
{
  LICE_MemBitmap bm = FilledBitmap(3, 2, LICE_RGBA(10, 20, 30, 40));
  // As the expected words show, this mask clears only the alpha byte and keeps red, green and
  // blue.
  LICE_ClearChannels(&bm, 0xFFFFFF00u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(PixelOf(bm, x, y), LICE_RGBA(10, 20, 30, 0));
}

TEST(LICE_GradRect, StepsEachChannelPerPixel)
{
  LICE_MemBitmap bm = FilledBitmap(5, 2, kBlack);
  // Red rises a third per column from 0, blue falls a half per row from 1.
  LICE_GradRect(&bm, 1, 0, 4, 2, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f / 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f,
                LICE_BLIT_MODE_COPY);
  EXPECT_EQ(PixelOf(bm, 0, 0), kBlack);
  EXPECT_EQ(PixelOf(bm, 1, 0), LICE_RGBA(0, 128, 255, 255));
  EXPECT_EQ(PixelOf(bm, 2, 0), LICE_RGBA(85, 128, 255, 255));
  EXPECT_EQ(PixelOf(bm, 3, 0), LICE_RGBA(170, 128, 255, 255));
  EXPECT_EQ(PixelOf(bm, 4, 1), LICE_RGBA(255, 128, 128, 255));
}
