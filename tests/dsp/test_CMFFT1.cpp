/*
 * Checks a spectrum analyser driven through numbered parameters, info values and arrays. Audio
 * passes through unchanged while a spectrum is built on the side, a frequency grid and a speed
 * setting derive their sizes and coefficients, and a reset clears the running average. Each test
 * builds its own instance and sets the rate before any parameter whose coefficients depend on it.
 */
#include "dsp/CMFFT1.h"

#include "dsp/DspMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using dspmath::kPi;
}

TEST(CMFFT1, PassesAudioThroughAndReadsAUnitSine)
{
  CMFFT1 p;
  p.SetSampleRate(48000.0);
  p.SetParam(0, 1024.0); // B = 1024, N = 2048
  p.SetParam(3, 0.0);    // left channel only
  const int n = 2048;
  const int bin = 50;
  // The right channel holds a constant and only the left is analysed, yet both outputs must equal
  // their inputs exactly.
  std::vector<double> l(n), r(n, 0.5), ol(n), orr(n);
  for (int i = 0; i < n; ++i)
    l[i] = std::sin(2.0 * kPi * bin * i / n);
  double* in[2] = {l.data(), r.data()};
  double* out[2] = {ol.data(), orr.data()};
  p.Process(in, out, n);

  EXPECT_EQ(ol, l);
  EXPECT_EQ(orr, r);
  EXPECT_EQ(p.GetInfo(10), 1.0);
  // Two hops fill the frame; the unit-sum window and 10^0.55 give half that gain.
  EXPECT_NEAR(p.GetArray(7)[bin], std::pow(10.0, 0.55) / 2.0, 1e-6);
  // The sine sits exactly on bin 50 of the 2048-point frame, so ten bins away almost nothing may
  // remain.
  EXPECT_LT(p.GetArray(7)[bin + 10], 1e-5);

  char name[16];
  p.GetName(name);
  EXPECT_STREQ(name, "CMFFT1");
  EXPECT_EQ(p.GetNumParams(), 5);
}

TEST(CMFFT1, GridModesSpeedAndRefusedSizes)
{
  CMFFT1 p;
  EXPECT_EQ(p.GetInfo(11), 34.0);
  EXPECT_EQ(p.GetBandsPerOctave(), 1);
  p.SetParam(1, 5.0);
  EXPECT_EQ(p.GetInfo(11), 268.0);
  EXPECT_EQ(p.GetBandsPerOctave(), 24);
  EXPECT_EQ(p.GetArray(12)[0], 10.0);
  EXPECT_EQ(p.GetArray(12)[267], 22050.0);

  p.SetSampleRate(48000.0);
  p.SetParam(15, 2.0);
  // With param 15 at 2, the fall coefficient is expected as 10 to the power of minus 4096 over (2
  // times the rate), and the rise coefficient puts 0.2 in place of that 2.
  EXPECT_DOUBLE_EQ(p.GetFallCoef(), std::pow(10.0, -4096.0 / (2.0 * 48000.0)));
  EXPECT_DOUBLE_EQ(p.GetRiseCoef(), std::pow(10.0, -4096.0 / (48000.0 * 0.2)));
  p.SetParam(15, 0.0);
  EXPECT_TRUE(p.IsSpeedBelowMinimum());
  p.SetParam(15, 10.0);
  EXPECT_TRUE(p.IsAverageMode());
  EXPECT_EQ(p.GetFallCoef(), 1.0);
  EXPECT_EQ(p.GetRiseCoef(), 0.0);

  // Zero, 1000, a negative, a huge value and NaN each leave the size at its default 4096.
  for (double bad : {0.0, 1000.0, -4096.0, 1e12, std::nan("")})
  {
    p.SetParam(0, bad);
    EXPECT_EQ(p.GetParam(0), 4096.0) << bad;
  }
  p.SetParam(19, 1e9);
  EXPECT_EQ(p.GetDelayLength(), CMFFT1::kDelayCapacity);
}

TEST(CMFFT1, AverageModeAndReset)
{
  CMFFT1 p;
  p.SetSampleRate(48000.0);
  p.SetParam(0, 256.0);
  p.SetParam(1, 2.0);
  p.SetParam(2, 2.0); // running average per point
  std::vector<double> x(256 * 4, 1.0);
  double* in[2] = {x.data(), x.data()};
  p.FeedAndAnalyse(in, static_cast<int>(x.size()));
  EXPECT_EQ(p.GetAverageCount(), 5u);
  double sum = 0.0;
  for (int i = 0; i < p.GetInfo(11); ++i)
    sum += p.GetArray(13)[i];
  EXPECT_GT(sum, 0.0);

  p.SetParam(4, 0.0);
  EXPECT_EQ(p.GetAverageCount(), 1u);
  EXPECT_EQ(p.GetInfo(10), 0.0);
  for (int i = 0; i < p.GetInfo(11); ++i)
    ASSERT_EQ(p.GetArray(13)[i], 0.0);
}
