/*
 * These tests build a CGainComputer at 48 kHz with Init and then SetParams, feed it one level per
 * Process call, and read its public fields directly. They check the settled static gain and its
 * range bound, the one-pole attack and release steps, which of the two an expander uses, and that
 * the bound is written back into state. They also cover the level and gain-reduction readings,
 * ResetMeters, and what Init resets and keeps.
 */
#include "dsp/CGainComputer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double kFs = 48000.0;

// Converts decibels to an amplitude ratio, e.g. -15 dB gives about 0.1778.
double FromDb(double db)
{
  return std::pow(10.0, db / 20.0);
}

// Init runs before SetParams; the last test shows Init leaves parameters alone until the next
// SetParams.
CGainComputer Make(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb)
{
  CGainComputer gc;
  gc.Init(kFs);
  gc.SetParams(thresholdDb, ratio, attackMs, releaseMs, rangeDb);
  return gc;
}

// 96000 samples is two seconds: with a 50 ms release the remaining error is about e^-40, far below
// the 1e-9 tolerance.
double Settle(CGainComputer& gc, double level, int samples = 96000)
{
  for (int i = 0; i < samples; ++i)
    gc.Process(false, level);
  return gc.output;
}
}  // namespace

struct SteadyCase
{
  double ratio, thresholdDb, level, rangeDb, expected;
};

class GainComputerSteadyState : public ::testing::TestWithParam<SteadyCase>
{
};

TEST_P(GainComputerSteadyState, SettlesAtTheBoundedStaticGain)
{
  const SteadyCase c = GetParam();
  CGainComputer gc = Make(c.thresholdDb, c.ratio, 5.0, 50.0, c.rangeDb);
  EXPECT_NEAR(Settle(gc, c.level), c.expected, 1e-9);
}

// Over the threshold a ratio r gives (1/r - 1) times the excess in dB. At 0 dB input, 20 dB over,
// ratio 4 gives -15 dB, and range -9 limits it to -9. For ratio 0.5 at -10 dB, 10 dB over, the
// gain is +10, limited to +9. At -15 dB the gain is +5. Range 0 and input below threshold both
// give unity.
INSTANTIATE_TEST_SUITE_P(
    CGainComputer, GainComputerSteadyState,
    ::testing::Values(SteadyCase{4.0, -20.0, 1.0, -60.0, FromDb(-15.0)},   // 0.1778279
                      SteadyCase{4.0, -20.0, 1.0, -9.0, FromDb(-9.0)},     // 0.3548134
                      SteadyCase{0.5, -20.0, FromDb(-10.0), -9.0, FromDb(9.0)},
                      SteadyCase{0.5, -20.0, FromDb(-15.0), -60.0, FromDb(5.0)},
                      SteadyCase{4.0, -20.0, 1.0, 0.0, 1.0},
                      SteadyCase{4.0, -20.0, FromDb(-30.0), -60.0, 1.0}));

// Zero attack and release apply each target at once, so every level, including zero and above full
// scale, must give exactly 1.
TEST(CGainComputer, RatioOneGivesExactlyUnity)
{
  CGainComputer gc = Make(-40.0, 1.0, 0.0, 0.0, -60.0);
  for (double level : {0.0, 0.001, 0.5, 1.0, 8.0})
  {
    gc.Process(false, level);
    EXPECT_EQ(gc.output, 1.0);
  }
}

TEST(CGainComputer, TargetStartsStrictlyAboveTheThreshold)
{
  CGainComputer gc = Make(-20.0, 3.0, 0.0, 0.0, -60.0);
  // A level equal to the threshold still gives unity.
  gc.Process(false, gc.threshold);
  EXPECT_EQ(gc.output, 1.0);
  const double level = gc.threshold * 1.5;
  gc.Process(false, level);  // attack 0: reached in one sample
  // Ratio 3 at 1.5 times the threshold: 1.5^(-2/3), about 0.763.
  EXPECT_NEAR(gc.output, std::pow(1.5, 1.0 / 3.0 - 1.0), 1e-12);
}

TEST(CGainComputer, CoefficientsAreNaturalExponentials)
{
  const double attackMs = 10.0, releaseMs = 100.0;
  CGainComputer gc = Make(-20.0, 4.0, attackMs, releaseMs, -60.0);
  gc.Process(false, 1.0);
  const double g = FromDb(-15.0);
  // For 10 ms at 48 kHz the coefficient is exp(-1/480), about 0.99792; the first sample moves from
  // state 1 toward the target by that factor.
  const double ca = std::exp(-1.0 / (attackMs / 1000.0 * kFs));
  EXPECT_NEAR(gc.output, g + (1.0 - g) * ca, 1e-12);
  const double before = gc.output;
  gc.Process(false, 0.0);
  const double cr = std::exp(-1.0 / (releaseMs / 1000.0 * kFs));
  EXPECT_NEAR(gc.output, 1.0 + (before - 1.0) * cr, 1e-12);
}

TEST(CGainComputer, ExpanderUsesAttackWhenItsGainFalls)
{
  // Release very slow, attack instant: an expander's gain rises slowly and
  // drops back at once.
  CGainComputer gc = Make(-20.0, 0.5, 0.0, 1000.0, -60.0);
  gc.Process(false, FromDb(-10.0));
  EXPECT_LT(gc.output, 1.01);  // rising: release
  // 480000 samples is ten times the 1000 ms release, so the gain ends near +10 dB.
  Settle(gc, FromDb(-10.0), 480000);
  EXPECT_GT(gc.output, 3.0);
  gc.Process(false, 0.0);
  EXPECT_EQ(gc.output, 1.0);  // falling: attack 0
}

TEST(CGainComputer, BoundIsWrittenBackIntoTheState)
{
  const double releaseMs = 20.0;
  // Ratio 10 at 0 dB wants -18 dB; range -9 clamps the output, and state must hold the clamped
  // value too.
  CGainComputer gc = Make(-20.0, 10.0, 0.0, releaseMs, -9.0);
  gc.Process(false, 1.0);
  const double range = FromDb(-9.0);
  EXPECT_NEAR(gc.output, range, 1e-15);
  EXPECT_NEAR(gc.state, range, 1e-15);
  gc.Process(false, 0.0);
  const double cr = std::exp(-1.0 / (releaseMs / 1000.0 * kFs));
  EXPECT_NEAR(gc.output, 1.0 + (range - 1.0) * cr, 1e-12);  // recovers from the bound, not the target
}

TEST(CGainComputer, SetParamsKeepsTheGainState)
{
  CGainComputer gc = Make(-20.0, 4.0, 1.0, 50.0, -60.0);
  Settle(gc, 1.0);
  const double state = gc.state;
  // New parameters, including the range, must not move the running gain.
  gc.SetParams(-10.0, 2.0, 3.0, 30.0, -20.0);
  EXPECT_EQ(gc.state, state);
}

TEST(CGainComputer, LevelReadingRisesAtOnceAndFallsTwentyDbPerTenthSecond)
{
  CGainComputer gc = Make(0.0, 2.0, 1.0, 10.0, -60.0);
  gc.Process(false, 0.5);
  EXPECT_EQ(gc.envelope, 0.5);
  gc.Process(false, 0.9);
  EXPECT_EQ(gc.envelope, 0.9);
  const int n = static_cast<int>(0.1 * kFs);
  for (int i = 0; i < n; ++i)
    gc.Process(false, 0.0);
  // 4800 samples is 0.1 s, so 0.9 falls 20 dB to 0.09, while peak keeps 0.9.
  EXPECT_NEAR(gc.envelope, 0.09, 1e-9);
  EXPECT_EQ(gc.peak, 0.9);
}

TEST(CGainComputer, GainReductionReadingHoldsTheExtreme)
{
  CGainComputer comp = Make(-20.0, 4.0, 0.0, 0.0, -60.0);
  comp.Process(false, 1.0);
  EXPECT_NEAR(comp.grValue, FromDb(-15.0), 1e-12);
  EXPECT_NEAR(comp.grHold, FromDb(-15.0), 1e-12);
  comp.Process(false, 0.0);  // gain back at 1: reading recovers slowly, hold stays
  // The reading rises 20 dB per 0.3 s, a factor of 10^(1/14400) per sample.
  EXPECT_NEAR(comp.grValue, FromDb(-15.0) * std::pow(10.0, 1.0 / (0.3 * kFs)), 1e-12);
  EXPECT_NEAR(comp.grHold, FromDb(-15.0), 1e-12);

  CGainComputer exp = Make(-20.0, 0.5, 0.0, 0.0, -60.0);
  exp.Process(false, FromDb(-10.0));
  EXPECT_NEAR(exp.grHold, FromDb(10.0), 1e-12);  // an expander holds the maximum

  comp.ResetMeters();
  EXPECT_EQ(comp.grValue, 1.0);
  EXPECT_EQ(comp.grHold, 1.0);
  EXPECT_EQ(comp.envelope, 0.0);
  EXPECT_EQ(comp.peak, 0.0);
}

TEST(CGainComputer, AlternativeReadingModeHoldsTheMaximumAndFalls)
{
  CGainComputer gc = Make(-20.0, 0.5, 0.0, 0.0, -60.0);
  // With grMode 0, ResetMeters starts the reading at 0 rather than 1.
  gc.grMode = 0;
  gc.ResetMeters();
  EXPECT_EQ(gc.grValue, 0.0);
  gc.Process(false, FromDb(-10.0));
  EXPECT_NEAR(gc.grValue, FromDb(10.0), 1e-12);
  gc.Process(false, 0.0);
  EXPECT_NEAR(gc.grValue, FromDb(10.0) * std::pow(10.0, -1.0 / (0.3 * kFs)), 1e-12);
  EXPECT_NEAR(gc.grHold, FromDb(10.0), 1e-12);
}

TEST(CGainComputer, InitRestartsStateAndReadings)
{
  CGainComputer gc = Make(-20.0, 4.0, 0.0, 0.0, -60.0);
  Settle(gc, 1.0, 10);
  gc.Init(96000.0);
  EXPECT_EQ(gc.state, 1.0);
  EXPECT_EQ(gc.grValue, 1.0);
  EXPECT_EQ(gc.peak, 0.0);
  EXPECT_EQ(gc.slope, 0.0);
  EXPECT_EQ(gc.ratio, 4.0);  // parameters wait for the next SetParams
}
