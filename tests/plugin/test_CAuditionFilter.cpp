#include "plugin/CAuditionFilter.h"

#include "dsp/DspMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using dspmath::kPi;

// Amplitude of the steady response to a unit sine at freq.
double SineGain(CAuditionFilter::Channel& ch, double freq, double fs)
{
  const int n = int(fs);  // one second
  double peak = 0.0;
  for (int i = 0; i < n; ++i)
  {
    const double y = ch.Process(std::sin(2.0 * kPi * freq * i / fs));
    if (i > n / 2)
      peak = std::max(peak, std::fabs(y));
  }
  return peak;
}
}  // namespace

TEST(CAuditionFilter, PassesItsCentreAtTheGivenGainAndCutsAnOctaveAway)
{
  CAuditionFilter f;
  f.Design(1000.0, 0.5005, 2.0, 48000.0);
  EXPECT_NEAR(SineGain(f.mLeft, 1000.0, 48000.0), 2.0, 1e-3);

  // Bilinear band-pass with b0 = w K / a0: |H| at f2 from the closed form.
  CAuditionFilter g;
  g.Design(1000.0, 0.5005, 1.0, 48000.0);
  const double K = 1.0 / std::tan(kPi * 1000.0 / 48000.0);
  const double W = std::tan(kPi * 2000.0 / 48000.0) * K;  // prewarped frequency ratio
  const double expected = 0.5005 * W / std::sqrt((1.0 - W * W) * (1.0 - W * W) + 0.5005 * 0.5005 * W * W);
  EXPECT_NEAR(SineGain(g.mRight, 2000.0, 48000.0), expected, 1e-3);
}

TEST(CAuditionFilter, StaysBoundedWhenTheCentreLiesAboveNyquist)
{
  for (double fs : {8000.0, 22050.0, 32000.0})
  {
    CAuditionFilter f;
    f.Design(22000.0, 0.5005, 31.6, fs);
    double peak = 0.0;
    double x = 1.0;
    for (int i = 0; i < 20000; ++i)
    {
      peak = std::max(peak, std::fabs(f.mLeft.Process(x)));
      x = 0.0;
    }
    EXPECT_TRUE(std::isfinite(peak)) << fs;
    EXPECT_LT(peak, 100.0) << fs;
  }
}
