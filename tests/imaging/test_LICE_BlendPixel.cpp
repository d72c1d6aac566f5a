/*
 * Checks the per-pixel blend arithmetic. First it tests how opacity maps to a weight. Then it runs
 * a named table of destination and source words through LICE_BlendPixel under copy, add and dodge,
 * with and without the source-alpha flag. A change in rounding in any one channel shows up as a
 * single named failing case.
 */
#include "platform/imaging/LICE_Blend.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LICE_OpacityWeight, MapsOpacityOntoWeightsOfFullStrength256)
{
  EXPECT_EQ(LICE_OpacityWeight(0.0f), 0);
  EXPECT_EQ(LICE_OpacityWeight(-1.0f), 0);
  EXPECT_EQ(LICE_OpacityWeight(std::nanf("")), 0);
  // The weight is opacity times 256, rounded and clamped to 0..256; 0.25 gives 64, and NaN and
  // negative values give 0.
  EXPECT_EQ(LICE_OpacityWeight(0.25f), 64);
  EXPECT_EQ(LICE_OpacityWeight(0.5f), 128);
  EXPECT_EQ(LICE_OpacityWeight(128.0f / 255.0f), 129);  // 128.5 rounds up
  EXPECT_EQ(LICE_OpacityWeight(1.0f), 256);
  EXPECT_EQ(LICE_OpacityWeight(3.0f), 256);
}

// One table row holds the starting destination word, the source word, and an opacity that is
// turned into a weight before blending. It also holds the mode flags and the expected result; name
// becomes the case's suffix.
struct BlendCase
{
  const char* name;
  LICE_pixel dest;
  LICE_pixel src;
  float alpha;
  int mode;
  LICE_pixel expected;
};

// Expected words worked out by hand from: mix(d, s, w) = (d(256 - w) + s w + 128) >> 8,
// add = min(255, d + ((s w + 128) >> 8)), dodge = min(255, d 255 / (255 - s)),
// w scaled by the source alpha as (w a + 127) / 255 under USE_ALPHA.
class BlendPixelTable : public testing::TestWithParam<BlendCase>
{
};

TEST_P(BlendPixelTable, GivesTheHandComputedWord)
{
  const BlendCase& c = GetParam();
  LICE_pixel d = c.dest;
  // The weight comes from LICE_OpacityWeight, so every case exercises both steps. On failure the
  // message splits the word into its channels in hex.
  LICE_BlendPixel(&d, c.src, LICE_OpacityWeight(c.alpha), c.mode);
  EXPECT_EQ(d, c.expected) << std::hex << "got R " << LICE_GETR(d) << " G " << LICE_GETG(d) << " B "
                           << LICE_GETB(d) << " A " << LICE_GETA(d);
}

constexpr int kCopy = LICE_BLIT_MODE_COPY;
constexpr int kAdd = LICE_BLIT_MODE_ADD;
constexpr int kDodge = LICE_BLIT_MODE_DODGE;
constexpr int kAlpha = LICE_BLIT_USE_ALPHA;

// Worked cases follow. CopyHalf at w=128 gives red (10*128+200*128+128)>>8 = 105, and the alpha
// channel mixes too: (40*128+7*128+128)>>8 = 24. AddWithSourceAlpha scales the weight to 129, so
// red is 10 + ((200*129+128)>>8) = 111. DodgeBrightens gives red 100*255/127 = 200. DodgeHalf then
// mixes that result with the destination, (100*128+200*128+128)>>8 = 150.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendPixelTable,
    testing::Values(
        BlendCase{"CopyFullIsTheSourceWord", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(200, 100, 50, 7), 1.0f, kCopy,
                  LICE_RGBA(200, 100, 50, 7)},
        BlendCase{"CopyHalfMixesAllFourChannels", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(200, 100, 50, 7), 0.5f, kCopy,
                  LICE_RGBA(105, 60, 40, 24)},
        BlendCase{"CopyZeroOpacityLeavesDest", LICE_RGBA(10, 20, 30, 40), LICE_RGBA(200, 100, 50, 7), 0.0f, kCopy,
                  LICE_RGBA(10, 20, 30, 40)},
        BlendCase{"SourceAlphaHalfOverBlack", LICE_RGBA(0, 0, 0, 255), LICE_RGBA(255, 0, 100, 128), 1.0f,
                  kCopy | kAlpha, LICE_RGBA(128, 0, 50, 255)},
        BlendCase{"SourceAlphaHalfOverTransparentRaisesAlpha", LICE_RGBA(0, 0, 0, 0), LICE_RGBA(255, 0, 100, 128),
                  1.0f, kCopy | kAlpha, LICE_RGBA(128, 0, 50, 128)},
        BlendCase{"SourceAlphaOpaqueIsTheSourceColour", LICE_RGBA(9, 9, 9, 0), LICE_RGBA(1, 2, 3, 255), 1.0f,
                  kCopy | kAlpha, LICE_RGBA(1, 2, 3, 255)},
        BlendCase{"SourceAlphaZeroLeavesDest", LICE_RGBA(9, 9, 9, 9), LICE_RGBA(200, 200, 200, 0), 1.0f,
                  kCopy | kAlpha, LICE_RGBA(9, 9, 9, 9)},
        BlendCase{"SourceAlphaTimesOpacity", LICE_RGBA(0, 0, 0, 255), LICE_RGBA(255, 255, 255, 255), 0.25f,
                  kCopy | kAlpha, LICE_RGBA(64, 64, 64, 255)},
        BlendCase{"AddSaturates", LICE_RGBA(100, 200, 50, 10), LICE_RGBA(100, 100, 10, 20), 1.0f, kAdd,
                  LICE_RGBA(200, 255, 60, 30)},
        BlendCase{"AddHalf", LICE_RGBA(100, 200, 50, 10), LICE_RGBA(100, 100, 10, 20), 0.5f, kAdd,
                  LICE_RGBA(150, 250, 55, 20)},
        BlendCase{"AddWithSourceAlpha", LICE_RGBA(10, 10, 10, 0), LICE_RGBA(200, 100, 40, 128), 1.0f, kAdd | kAlpha,
                  LICE_RGBA(111, 60, 30, 128)},
        BlendCase{"DodgeBrightens", LICE_RGBA(100, 0, 200, 50), LICE_RGBA(128, 255, 200, 60), 1.0f, kDodge,
                  LICE_RGBA(200, 0, 255, 60)},
        BlendCase{"DodgeWhiteSourceSaturates", LICE_RGBA(100, 10, 200, 50), LICE_RGBA(128, 255, 200, 60), 1.0f, kDodge,
                  LICE_RGBA(200, 255, 255, 60)},
        BlendCase{"DodgeHalf", LICE_RGBA(100, 10, 200, 50), LICE_RGBA(128, 255, 200, 60), 0.5f, kDodge,
                  LICE_RGBA(150, 133, 228, 55)},
        BlendCase{"DodgeTransparentSourceUnderAlpha", LICE_RGBA(100, 10, 200, 50), LICE_RGBA(128, 255, 200, 0), 1.0f,
                  kDodge | kAlpha, LICE_RGBA(100, 10, 200, 50)}),
    [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });
