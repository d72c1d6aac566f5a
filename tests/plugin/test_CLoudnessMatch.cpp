#include "plugin/CLoudnessMatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double kFs = 48000.0;

double Db(double gain)
{
  return 20.0 * std::log10(gain);
}
}  // namespace

TEST(CLoudnessMatch, ModeOffIsExactlyUnity)
{
  CLoudnessMatch lm;  // never initialised: off
  EXPECT_EQ(lm.GetGain(1.0, 0.0, 0.0, 0.0), 1.0);
  lm.Init(0, 64, kFs);
  for (int n = 0; n < 1000; ++n)
    ASSERT_EQ(lm.GetGain(0.3, -0.2, 0.01 * n, 0.0), 1.0);
}

TEST(CLoudnessMatch, SteadyStateGains)
{
  // Constant frames; the gain after one second of them.
  const struct
  {
    const char* what;
    int mode;
    double inL, inR, outL, outR;
    double expected;
  } rows[] = {
      // Half the amplitude: 6 dB per doubling, so 10^(6/20).
      {"fast, output 6 dB down", 1, 1.0, 0.0, 0.5, 0.0, 1.9952623149688795},
      {"slow, output 6 dB down", 2, 1.0, 0.0, 0.5, 0.0, 1.9952623149688795},
      {"output 6 dB up", 1, 0.0, 0.5, 0.0, 1.0, 1.0 / 1.9952623149688795},
      {"identical", 1, 0.3, -0.4, 0.3, -0.4, 1.0},
      {"output 20 dB down: +12 dB limit", 1, 1.0, 1.0, 0.1, 0.1, std::pow(10.0, 12.0 / 20.0)},
      {"output 20 dB up: -12 dB limit", 1, 0.1, 0.1, 1.0, 1.0, std::pow(10.0, -12.0 / 20.0)},
      {"silent input", 1, 0.0, 0.0, 0.5, 0.5, std::pow(10.0, -12.0 / 20.0)},
      {"silent output", 2, 0.5, 0.5, 0.0, 0.0, std::pow(10.0, 12.0 / 20.0)},
      {"silence on both", 1, 0.0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& r : rows)
  {
    SCOPED_TRACE(r.what);
    CLoudnessMatch lm;
    lm.Init(r.mode, 0, kFs);
    double g = -1.0;
    for (int n = 0; n < 48000; ++n)
      g = lm.GetGain(r.inL, r.inR, r.outL, r.outR);
    EXPECT_NEAR(g, r.expected, 1e-7);
  }
  EXPECT_NEAR(std::pow(10.0, 12.0 / 20.0), 3.9810717, 1e-7);
}

TEST(CLoudnessMatch, LevelDifferenceUsesSixDbPerDoubling)
{
  CLoudnessMatch lm;
  lm.Init(1, 0, kFs);
  // Output at a quarter of the amplitude: two doublings, 12 dB on this scale
  // (20 log10 4 would be 12.04 dB and hit the limit from beyond).
  const double g = lm.GetGain(1.0, 0.0, 0.25, 0.0);
  EXPECT_NEAR(Db(g), 12.0, 1e-9);
}

TEST(CLoudnessMatch, EnvelopesFollowTheModeTimeConstant)
{
  // Input on from frame 0, output from frame kGap on: a closed-form one-pole
  // envelope for each, s(n) = 1 - c^(frames seen).
  const int kGap = 2400;
  const struct
  {
    int mode;
    double seconds;
  } rows[] = {{1, 0.6}, {2, 3.0}, {3, 0.3}, {-1, 0.3}};
  for (const auto& r : rows)
  {
    SCOPED_TRACE(r.mode);
    const double c = std::pow(10.0, -1.0 / (r.seconds * kFs));
    CLoudnessMatch lm;
    lm.Init(r.mode, 0, kFs);
    for (int n = 0; n < 4 * 48000; ++n)
    {
      const bool outOn = n >= kGap;
      const double g = lm.GetGain(1.0, 0.0, outOn ? 1.0 : 0.0, 0.0);
      if (!outOn || n % 997 != 0)
        continue;
      const double sIn = 1.0 - std::pow(c, n + 1);
      const double sOut = 1.0 - std::pow(c, n - kGap + 1);
      const double d = 3.0 * std::log2(sIn / sOut);
      const double expected = std::pow(10.0, std::min(d, 12.0) / 20.0);
      ASSERT_NEAR(g, expected, 1e-6 * expected) << n;
    }
  }
}

TEST(CLoudnessMatch, InputPowerIsDelayedByTheLatency)
{
  // Output = input delayed by the latency: once the delay has filled, both
  // envelopes see the same powers and the gain is exactly 1.
  const int kDelay = 37;
  CLoudnessMatch lm;
  lm.Init(1, kDelay, kFs);
  EXPECT_EQ(lm.GetDelay(), kDelay);
  double inHist[kDelay] = {};
  for (int n = 0; n < 5000; ++n)
  {
    const double x = std::sin(0.05 * n) + 0.1;
    const double out = inHist[n % kDelay];
    inHist[n % kDelay] = x;
    const double g = lm.GetGain(x, 0.0, out, 0.0);
    if (n < kDelay)
      ASSERT_EQ(g, 0.0) << n;  // both envelopes still silent
    else
      ASSERT_EQ(g, 1.0) << n;
  }
}

TEST(CLoudnessMatch, NegativeDelayMeansNone)
{
  CLoudnessMatch lm;
  lm.Init(1, -5, kFs);
  EXPECT_EQ(lm.GetDelay(), 0);
  for (int n = 0; n < 100; ++n)
    ASSERT_EQ(lm.GetGain(0.5, 0.1, 0.5, 0.1), 1.0);
}

TEST(CLoudnessMatch, InitClearsTheEnvelopesAndTheDelay)
{
  CLoudnessMatch lm;
  lm.Init(1, 10, kFs);
  for (int n = 0; n < 1000; ++n)
    lm.GetGain(1.0, 1.0, 0.5, 0.5);
  lm.Init(2, 10, kFs);
  EXPECT_EQ(lm.GetMode(), 2);
  // A stale envelope or delay content would give a finite gain here.
  for (int n = 0; n < 10; ++n)
    ASSERT_EQ(lm.GetGain(0.0, 0.0, 0.0, 0.0), 0.0) << n;
}
