/*
 * Checks the scope's view arithmetic against hand-worked values: the visible frequency band from
 * scale and offset, the level and EQ gain ranges from a zoom, the grid steps per zoom, and a
 * NubrikScopeView record whose setters keep those ranges in step. Expected bounds are exact, so
 * any changed constant in the rules fails here.
 */
#include "plugin/NubrikViewRules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NubrikViewRules;

namespace
{
struct FreqCase
{
  double scale;   // percent
  double offset;  // percent
  double lo;
  double hi;
};

class ViewFreqRangeRule : public ::testing::TestWithParam<FreqCase>
{
};
}  // namespace

// Span and offset in decades over 10 Hz..30 kHz, worked out by hand:
// 5 %: span 0.30103 + 3.17609 * 0.05 = 0.45983 dec -> 10..28.8 Hz;
// 50 %/50 %: span 1.88907 dec, offset 0.79402 dec -> 62.2..4820.x Hz.
TEST_P(ViewFreqRangeRule, GivesWholeHertzBounds)
{
  const FreqCase c = GetParam();
  // Percent values go in as fractions; whole-hertz results mean 28.8 Hz comes back as 28.
  const Range r = ViewFreqRange(c.scale / 100.0, c.offset / 100.0);
  EXPECT_EQ(r.lo, c.lo);
  EXPECT_EQ(r.hi, c.hi);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewFreqRangeRule,
                         ::testing::Values(FreqCase{100, 30, 10, 30000}, FreqCase{100, 0, 10, 30000},
                                           FreqCase{5, 0, 10, 28}, FreqCase{50, 50, 62, 4820},
                                           FreqCase{1, 100, 13942, 30000}));

TEST(ViewRules, NarrowestViewIsOneOctave)
{
  // Scale 0 leaves only the 0.30103-decade floor span, one octave.
  const Range low = ViewFreqRange(0.0, 0.0);
  EXPECT_EQ(low.lo, 10.0);
  EXPECT_EQ(low.hi, 20.0);
  // At the top end: 15000..30000 Hz.
  const Range high = ViewFreqRange(0.0, 1.0);
  EXPECT_EQ(high.lo, 15000.0);
  EXPECT_EQ(high.hi, 30000.0);
}

TEST(ViewRules, LevelRangeFollowsZoomWithThreeDecibelFloor)
{
  // From the cases: centre -48 + offset, half-span 48 x zoom but at least 3 dB; zoom 0 with offset
  // 10 gives -38 +/- 3.
  struct Case
  {
    double zoom, offset, lo, hi;
  } cases[] = {
      {1.0, 0.0, -96.0, 0.0}, {0.5, 0.0, -72.0, -24.0}, {0.01, 0.0, -51.0, -45.0}, {1.0, -2.0, -98.0, -2.0},
      {0.0, 10.0, -41.0, -35.0},
  };
  for (const Case& c : cases)
  {
    const Range r = LevelRange(c.zoom, c.offset);
    EXPECT_DOUBLE_EQ(r.lo, c.lo) << c.zoom << " " << c.offset;
    EXPECT_DOUBLE_EQ(r.hi, c.hi) << c.zoom << " " << c.offset;
  }
}

TEST(ViewRules, EQRangeIsShiftedDownByTwelvePerZoom)
{
  struct Case
  {
    // Centre -12 x zoom, half-span 48 x zoom; zoom 0.01 gives the same range as 0.0625, where the
    // half-span reaches 3 dB.
    double zoom, lo, hi;
  } cases[] = {{1.0, -60.0, 36.0}, {0.5, -30.0, 18.0}, {0.01, -3.75, 2.25}, {0.0625, -3.75, 2.25}};
  for (const Case& c : cases)
  {
    const Range r = EQRange(c.zoom);
    EXPECT_DOUBLE_EQ(r.lo, c.lo) << c.zoom;
    EXPECT_DOUBLE_EQ(r.hi, c.hi) << c.zoom;
  }
}

TEST(ViewRules, GainStepsChangeAtTheZoomThresholds)
{
  struct Case
  {
    double zoom;
    double steps[4];
  } cases[] = {
      {0.01, {1, 1, 3, 1}},   {0.1499, {1, 1, 3, 1}}, {0.15, {1, 3, 6, 3}},    {0.4499, {1, 3, 6, 3}},
      {0.45, {1, 6, 12, 6}}, {0.7999, {1, 6, 12, 6}}, {0.8, {1, 12, 24, 12}}, {1.0, {1, 12, 24, 12}},
  };
  // Each zoom lies on or just under a threshold (0.15, 0.45, 0.8), so moving a threshold fails a
  // pair.
  for (const Case& c : cases)
  {
    double out[4] = {};
    GainSteps(c.zoom, out);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(out[i], c.steps[i]) << c.zoom << " step " << i;
  }
}

TEST(ViewRules, RecordKeepsLevelAndEQRangesConsistent)
{
  NubrikScopeView v;
  SetDbOffset(v, 2.0);  // the scope shows the negated offset
  EXPECT_EQ(v.mDbOffset, -2.0);
  EXPECT_DOUBLE_EQ(v.mLevelRange[0], -98.0);
  EXPECT_DOUBLE_EQ(v.mLevelRange[1], -2.0);

  SetEQZoom(v, 0.5);
  EXPECT_DOUBLE_EQ(v.mGainRange[0], -30.0);
  EXPECT_DOUBLE_EQ(v.mGainRange[1], 18.0);
  EXPECT_EQ(v.mGainSteps[1], 6.0);
  // The gain zoom keeps the offset and leaves the EQ range alone.
  SetGainZoom(v, 0.5);
  // Offset -2 keeps the centre at -50; zoom 0.5 halves the span to 48.
  EXPECT_DOUBLE_EQ(v.mLevelRange[0], -74.0);
  EXPECT_DOUBLE_EQ(v.mLevelRange[1], -26.0);
  EXPECT_DOUBLE_EQ(v.mGainRange[0], -30.0);
}
