/*
 * Checks how colours pack into pixel words, and how blend settings become the graphics kit's blend
 * words and opacities, including the default for a null blend. Each table compares hand-worked
 * words with ToPixel or ToBlendWord.
 */
#include "gui/IChannelBlend.h"
#include "gui/IColor.h"

#include <gtest/gtest.h>

namespace
{
struct PixelCase
{
  // A colour with its channels in the order A, R, G, B, and the word it must pack to.
  IColor c;
  LICE_pixel word;
};

class ToPixel : public ::testing::TestWithParam<PixelCase>
{
};

TEST_P(ToPixel, PutsTheBytesAInRedGreenBlueOrder)
{
  // {128, 255, 0, 64} gives 0x80 | 0xFF << 8 | 0 << 16 | 0x40 << 24 = 0x4000FF80.
  EXPECT_EQ(GetParam().c.ToPixel(), GetParam().word);
}

// Words worked out by hand: A | R << 8 | G << 16 | B << 24.
INSTANTIATE_TEST_SUITE_P(
    Table, ToPixel,
    ::testing::Values(PixelCase{{128, 255, 0, 64}, 0x4000FF80u}, PixelCase{kColorTransparent, 0u},
                      PixelCase{kColorBlack, 0x000000FFu}, PixelCase{kColorWhite, 0xFFFFFFFFu},
                      PixelCase{kColorGray, 0x7F7F7FFFu}, PixelCase{kColorRed, 0x0000FFFFu},
                      PixelCase{kColorGreen, 0x00FF00FFu}, PixelCase{kColorBlue, 0xFF0000FFu},
                      PixelCase{kColorYellow, 0x00FFFFFFu}, PixelCase{kColorOrange, 0x007FFFFFu},
                      // A, R and G are masked to a byte; B is shifted in whole.
                      PixelCase{{0x12C, 0x101, 0x1FE, 0x1}, 0x01FE012Cu},
                      PixelCase{{0, 0, 0, 0x1AB}, 0xAB000000u}));

struct BlendCase
{
  int method;
  int word;
};

class ToBlendWord : public ::testing::TestWithParam<BlendCase>
{
};

TEST_P(ToBlendWord, GivesTheKitsBlendWord)
{
  // The opacity is held at 0.5, so only the method decides the word.
  EXPECT_EQ(IChannelBlend(GetParam().method, 0.5f).ToBlendWord(), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Table, ToBlendWord,
                         ::testing::Values(BlendCase{IChannelBlend::kBlendNone, 0x10000},
                                           BlendCase{IChannelBlend::kBlendClobber, 0},
                                           BlendCase{IChannelBlend::kBlendAdd, 0x10001},
                                           BlendCase{IChannelBlend::kBlendColorDodge, 0x10002}));

TEST(IChannelBlend, NoBlendDrawsOverAtFullOpacity)
{
  // A null blend gives the same word as kBlendNone, at opacity 1.
  EXPECT_EQ(IChannelBlend::ToBlendWord(nullptr), 0x10000);
  EXPECT_EQ(IChannelBlend::ToOpacity(nullptr), 1.0f);
  const IChannelBlend grayed(IChannelBlend::kBlendAdd, 0.25f);
  // The opacity passes through unchanged, whatever the method.
  EXPECT_EQ(IChannelBlend::ToOpacity(&grayed), 0.25f);
  EXPECT_EQ(IChannelBlend::ToBlendWord(&grayed), 0x10001);
}
}  // namespace
