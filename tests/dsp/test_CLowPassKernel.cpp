/*
 * These tests check the kernel design numbers CLowPassKernel::Design gives for three transition
 * widths. They also check that Build yields a packed spectrum whose inverse is a symmetric kernel
 * with unit DC gain, the stated length and latency, small passband ripple and deep stopband. Wide
 * kernels are checked through Taps, and CSincKernelGen::BesselI0 is compared with its power
 * series. TapsFromSpectrum inverts the packed spectrum directly, and ResponseDb evaluates a
 * symmetric kernel's amplitude at one frequency.
 */
#include "dsp/CLowPassKernel.h"
#include "dsp/CLowPassKernelCache.h"
#include "dsp/CSincKernelGen.h"
#include "dsp/DspMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using dspmath::kPi;

// One expected design: inputs are the transition percentage, outputs are Design's fields, with
// omega2 stored divided by pi.
struct DesignCase
{
  double transPct;
  CKernelDesignTable::EFamily family;
  int index;
  int q;
  double P, L, Tprime;
  int half, length, order;
  double omega2OverPi;
};

// The plug-in's three kernels (normFreq 0.5, 64.08 dB).
const DesignCase kPluginKernels[] = {
  {0.5, CKernelDesignTable::kNarrow, 23, 6, 0.0506969, 2044.806, 0.00409588, 1022, 2045, 11, 0.497952},
  {34.0, CKernelDesignTable::kWide, 25, 57, 0.0528225, 31.1108, 0.279509, 15, 31, 5, 0.360245},
  {45.0, CKernelDesignTable::kWide, 25, 57, 0.0528225, 23.5059, 0.369773, 11, 23, 5, 0.315113},
};

// Taps from a kernel spectrum by a direct inverse of the packed layout
// (scaled by n / 2 like the FFT's inverse).
std::vector<double> TapsFromSpectrum(const std::vector<double>& s, size_t count)
{
  const size_t n = s.size();
  std::vector<double> c(n), sn(n);
  for (size_t m = 0; m < n; ++m)
  {
    // Sine and cosine tables for one period, so each term below is a lookup at (j k) mod n.
    c[m] = std::cos(2.0 * kPi * double(m) / double(n));
    sn[m] = std::sin(2.0 * kPi * double(m) / double(n));
  }
  std::vector<double> h(count);
  for (size_t j = 0; j < count; ++j)
  {
    // Packed layout: s[0] is DC and s[1] is Nyquist, each entering at half weight, with Nyquist
    // alternating sign per tap; s[2k] and s[2k+1] are bin k's two parts.
    double v = 0.5 * (s[0] + ((j % 2) ? -s[1] : s[1]));
    for (size_t k = 1; k < n / 2; ++k)
    {
      // Reducing modulo n keeps the index in the table, e.g. n 4096, j 2044, k 3 gives 6132 mod
      // 4096 = 2036.
      const size_t m = (j * k) % n;
      v += s[2 * k] * c[m] + s[2 * k + 1] * sn[m];
    }
    h[j] = v;
  }
  return h;
}

// Magnitude in dB of a symmetric kernel at f (cycles per sample).
double ResponseDb(const std::vector<double>& h, int half, double f)
{
  // The kernel is symmetric about tap half, so its zero-phase amplitude is the centre tap plus
  // twice each right-hand tap times cos(2 pi f k); fabs keeps the log defined for negative
  // amplitudes.
  double a = h[size_t(half)];
  for (int k = 1; k <= half; ++k)
    a += 2.0 * h[size_t(half + k)] * std::cos(2.0 * kPi * f * k);
  return 20.0 * std::log10(std::fabs(a));
}
}  // namespace

class CLowPassKernelDesignCases : public ::testing::TestWithParam<DesignCase>
{
};

TEST_P(CLowPassKernelDesignCases, FormulasGiveThePluginKernels)
{
  const DesignCase& c = GetParam();
  const CLowPassKernelDesign d = CLowPassKernel::Design(0.5, c.transPct, 64.08);
  EXPECT_EQ(d.family, c.family);
  EXPECT_EQ(d.index, c.index);
  EXPECT_EQ(d.q, c.q);
  EXPECT_NEAR(d.P, c.P, 1e-7);
  // The tolerance grows with L; for L 2044.806 it is about 0.0214.
  EXPECT_NEAR(d.L, c.L, 1e-3 * c.L / 100.0 + 1e-3);
  EXPECT_NEAR(d.Tprime, c.Tprime, 1e-6);
  EXPECT_EQ(d.half, c.half);
  EXPECT_EQ(d.length, c.length);
  EXPECT_EQ(d.order, c.order);
  EXPECT_NEAR(d.omega2 / kPi, c.omega2OverPi, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Plugin, CLowPassKernelDesignCases, ::testing::ValuesIn(kPluginKernels));

TEST(CLowPassKernel, BlockExceedsTheKernelSpan)
{
  for (double trans : {0.5, 2.0, 12.0, 30.0})
    for (double nu : {0.5, 0.3, 0.1})
    {
      const CLowPassKernelDesign d = CLowPassKernel::Design(nu, trans, 64.08);
      // The block 1 << order must exceed the kernel span 2 half but be at most the next power of
      // two above it: half 1022 gives 2044 < 2048 <= 4088.
      EXPECT_GT(1 << d.order, 2 * d.half);
      EXPECT_LE(1 << d.order, 2 * std::max(2 * d.half, 1));
    }
}

TEST(CLowPassKernel, SharpKernelBuildsWithUnitDcGainAndItsLatency)
{
  CLowPassKernel k;
  k.normFreq = 0.5;
  k.transBandPct = 0.5;
  k.attenDb = 64.08;
  CLowPassKernel::Build(k, nullptr);
  EXPECT_EQ(k.length, 2045);
  EXPECT_EQ(k.order, 11);
  EXPECT_EQ(k.latency, 1022);
  EXPECT_EQ(k.latencyFraction, 0.0);
  // The spectrum has 2^(order + 1) = 4096 values.
  ASSERT_EQ(k.spectrum.size(), 4096u);
  // Spectrum bin 0 is the tap sum: 2 / 4096, i.e. unity after the inverse's n / 2.
  EXPECT_NEAR(k.spectrum[0], 2.0 / 4096.0, 1e-15);
}

TEST(CLowPassKernel, SharpKernelResponse)
{
  CLowPassKernel k;
  k.normFreq = 0.5;
  k.transBandPct = 0.5;
  k.attenDb = 64.08;
  CLowPassKernel::Build(k, nullptr);
  // The inverse's n / 2 undoes the 2 / 4096 scale: unit DC gain.
  const std::vector<double> h = TapsFromSpectrum(k.spectrum, 2048);
  // Taps past the 2045-tap kernel are zero, and taps mirror about tap 1022.
  for (size_t j = 2045; j < h.size(); ++j)
    EXPECT_NEAR(h[j], 0.0, 1e-12) << "tap " << j;
  for (int j = 0; j < 1022; ++j)
    ASSERT_NEAR(h[size_t(j)], h[size_t(2044 - j)], 1e-12);

  double worstPass = 0.0;
  // Passband to 0.2474 cycles per sample and stopband from 0.2532 lie on either side of the band
  // edge at 0.25, checked at -64.35 dB.
  for (int i = 0; i <= 2474; i += 2)
    worstPass = std::max(worstPass, std::fabs(ResponseDb(h, 1022, i * 1e-4)));
  EXPECT_LT(worstPass, 0.0021);
  EXPECT_NEAR(ResponseDb(h, 1022, 0.25), -64.35, 0.02);
  double worstStop = -400.0;
  for (int i = 2532; i <= 5000; i += 2)
    worstStop = std::max(worstStop, ResponseDb(h, 1022, i * 1e-4));
  EXPECT_LT(worstStop, -85.0);
}

TEST(CLowPassKernel, WideKernelsKeepTheBaseBandAndStopTheImages)
{
  // At 4x (34 %) the base band reaches 0.125 of the kernel rate and the
  // images of the last zero stuffing start at 0.375; at 8x (45 %) 0.0625 and
  // 0.4375.
  struct Case
  {
    double trans, passEdge, passDb, stopEdge, stopDb;
  };
  for (const Case& c : {Case{34.0, 0.125, 0.13, 0.3, -75.0}, Case{45.0, 0.0625, 0.01, 0.3, -75.0}})
  {
    const CLowPassKernelDesign d = CLowPassKernel::Design(0.5, c.trans, 64.08);
    std::vector<double> h = CLowPassKernel::Taps(d);
    double sum = 0.0;
    for (double& v : h)
    {
      // Taps carry the spectrum's 2 / 2^(order + 1) scale; for order 5 the factor 64 / 2 = 32
      // restores unit DC gain.
      v *= double(1 << (d.order + 1)) / 2.0;
      sum += v;
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    for (double f = 0.0; f <= c.passEdge; f += 0.0025)
      EXPECT_LT(std::fabs(ResponseDb(h, d.half, f)), c.passDb) << c.trans << " at " << f;
    for (double f = c.stopEdge; f <= 0.5; f += 0.0025)
      EXPECT_LT(ResponseDb(h, d.half, f), c.stopDb) << c.trans << " at " << f;
  }
}

TEST(CSincKernelGen, BesselApproximationFollowsTheSeries)
{
  for (double x : {0.0, 0.5, 2.0, 3.7, 3.8, 10.0, 40.0, 125.0})
  {
    // Power series sum (x / 2)^2k / (k!)^2, in log form for large x.
    double term = 1.0, sum = 1.0;
    // Terms peak near k = x / 2, about 62 for x = 125, and shrink quickly after, so 400 terms are
    // enough.
    for (int k = 1; k < 400; ++k)
    {
      term *= (x / 2.0) * (x / 2.0) / (double(k) * double(k));
      sum += term;
    }
    EXPECT_NEAR(CSincKernelGen::BesselI0(x) / sum, 1.0, 1e-6) << x;
  }
  EXPECT_NEAR(CSincKernelGen::BesselI0(125.0) / 6.91355057666251e+52, 1.0, 1e-13);
  // I0 is even, so negative arguments must match positive ones exactly.
  EXPECT_EQ(CSincKernelGen::BesselI0(-2.5), CSincKernelGen::BesselI0(2.5));
}
