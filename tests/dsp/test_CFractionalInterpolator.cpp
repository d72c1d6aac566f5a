/*
 * Checks the fractional-delay table against a Kaiser-windowed sinc computed here, then checks the
 * fractional interpolator and a resampler that passes its stage output to one. The table is read
 * row by row as a quadratic in the fraction between rows. The interpolator must give the same
 * outputs whether its input comes in one long call or in small pieces. The resampler must report
 * the expected stage count and interpolator rates, and turn a sine into the same sine at the new
 * rate.
 */
#include "dsp/CFractionalDelayTable.h"
#include "dsp/CFractionalInterpolator.h"
#include "dsp/CResampler.h"
#include "dsp/DspMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using dspmath::kPi;

// Normalised 30-tap Kaiser-windowed sinc for the delay d (k = -15 .. 14),
// with the window of beta 10.42657217 raised to 2.29183875.
std::vector<double> DirectKernel(double d)
{
  // The window is zero where |t| > 1. The taps are divided by their sum so the kernel passes DC
  // with gain exactly 1.
  const double beta = 10.42657217, power = 2.29183875;
  std::vector<double> h(30);
  double sum = 0.0;
  for (int k = -15; k < 15; ++k)
  {
    const double t = (k + d) / 15.0;
    const double w = (1.0 - t * t) < 0.0 ? 0.0 : std::cyl_bessel_i(0.0, beta * std::sqrt(1.0 - t * t)) /
                                                      std::cyl_bessel_i(0.0, beta);
    const double x = k + d;
    // Near x = 0 the sinc is set to its limit of 1, which avoids dividing by zero.
    const double s = std::fabs(x) < 1e-13 ? 1.0 : std::sin(kPi * x) / (kPi * x);
    h[size_t(k + 15)] = s * std::pow(w, power);
    sum += h[size_t(k + 15)];
  }
  for (double& v : h)
    v /= sum;
  return h;
}

// The worst deviation from the ideal sine at the output rate, from index from onward, so start-up
// samples are left out.
double FitResidual(const std::vector<double>& y, size_t from, double freq, double rate)
{
  double worst = 0.0;
  for (size_t m = from; m < y.size(); ++m)
    worst = std::max(worst, std::fabs(y[m] - std::sin(2.0 * kPi * freq * double(m) / rate)));
  return worst;
}

// Feeds x in pieces of block samples and collects the o.count samples each call reports.
std::vector<double> RunStream(CResampler& r, const std::vector<double>& x, size_t block)
{
  std::vector<double> out, buf;
  for (size_t pos = 0; pos < x.size(); pos += block)
  {
    const size_t n = std::min(block, x.size() - pos);
    buf.assign(x.begin() + long(pos), x.begin() + long(pos + n));
    const CResampler::Output o = r.Process(buf.data(), int32_t(n));
    out.insert(out.end(), o.samples, o.samples + o.count);
  }
  return out;
}

std::vector<double> Sine(size_t n, double freq, double rate)
{
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i)
    x[i] = std::sin(2.0 * kPi * freq * double(i) / rate);
  return x;
}
}  // namespace

// Row 0 is an impulse at tap 14 and row kSteps at tap 15, so the table's two ends lie exactly one
// sample apart.
TEST(CFractionalDelayTable, EndRowsAreUnitImpulses)
{
  const CFractionalDelayTable& t = CFractionalDelayTable::Shared();
  struct Case
  {
    int row, peakTap;
  };
  for (const Case& c : {Case{0, 14}, Case{CFractionalDelayTable::kSteps, 15}})
    for (int k = 0; k < CFractionalDelayTable::kTaps; ++k)
      EXPECT_NEAR(t.Row(c.row)[k].value, k == c.peakTap ? 1.0 : 0.0, 1e-12) << c.row << " tap " << k;
}

// Taps at fraction g between row r and the next are value + c1·g + c2·g². Each must be within 2e-7
// of the direct kernel at delay 1 - (r + g) / kSteps, and the taps must sum to 1 within 1e-9.
TEST(CFractionalDelayTable, QuadraticBetweenRowsFollowsTheKernel)
{
  const CFractionalDelayTable& t = CFractionalDelayTable::Shared();
  for (int r : {1, 700, 1416, 2500, 2832})
    for (double g : {0.0, 0.25, 0.5, 0.9})
    {
      const std::vector<double> ref = DirectKernel(1.0 - (r + g) / CFractionalDelayTable::kSteps);
      double sum = 0.0;
      for (int k = 0; k < CFractionalDelayTable::kTaps; ++k)
      {
        const CFractionalDelayTable::Tap& tap = t.Row(r)[k];
        const double v = tap.value + tap.c1 * g + tap.c2 * g * g;
        EXPECT_NEAR(v, ref[size_t(k)], 2e-7) << r << " " << g << " tap " << k;
        sum += v;
      }
      EXPECT_NEAR(sum, 1.0, 1e-9);
    }
}

TEST(CFractionalInterpolator, LongInputsAreConsumedWhole)
{
  // Far more input than the ring holds, in one call and then in small pieces:
  // both give every output, the same ones.
  const std::vector<double> x = Sine(5000, 700.0, 96000.0);
  CFractionalInterpolator whole(96000.0, 44100.0, 0.0);
  // MaxOutput gives a buffer size for the outputs of 5000 inputs at this ratio.
  std::vector<double> a(CFractionalInterpolator::MaxOutput(5000, 96000.0, 44100.0));
  const int na = whole.Process(x.data(), a.data(), 5000);
  // Outputs sit at input positions m x 96000 / 44100 and need 15 samples beyond.
  EXPECT_EQ(na, int(std::floor((5000 - 16) * 44100.0 / 96000.0)) + 1);

  CFractionalInterpolator pieces(96000.0, 44100.0, 0.0);
  std::vector<double> b;
  std::vector<double> tmp(64);
  // 37 inputs at a ratio of 0.459 give about 17 outputs, well within tmp's 64.
  for (size_t pos = 0; pos < x.size(); pos += 37)
  {
    const int n = int(std::min<size_t>(37, x.size() - pos));
    const int got = pieces.Process(x.data() + pos, tmp.data(), n);
    b.insert(b.end(), tmp.begin(), tmp.begin() + got);
  }
  ASSERT_EQ(int(b.size()), na);
  for (int i = 0; i < na; ++i)
    ASSERT_NEAR(a[size_t(i)], b[size_t(i)], 1e-12);
  EXPECT_LT(FitResidual(std::vector<double>(a.begin(), a.begin() + na), 20, 700.0, 44100.0), 1e-5);
}

// Each case lists the rates, the expected stage count, the rate the interpolator receives from the
// stages, and the block size.
TEST(CResampler, NonPowerOfTwoRatiosUseTheInterpolator)
{
  struct Case
  {
    double src, dst;
    int stages;
    double interpSrc;
    size_t block;
  };
  // The third case gives more samples than twice its input: it must not
  // write past the stage buffer.
  for (const Case& c : {Case{44100, 48000, 1, 88200, 8192}, Case{44100, 32000, 1, 88200, 4096},
                        Case{44100, 96000, 1, 88200, 8192}, Case{48000, 16000, 1, 48000, 2048},
                        Case{96000, 22050, 2, 48000, 3000}})
  {
    SCOPED_TRACE(c.dst);
    CResampler r(int32_t(c.block), 0, true, c.src, c.dst, 0.5, 64.08);
    ASSERT_EQ(r.StageCount(), c.stages);
    ASSERT_TRUE(r.HasInterpolator());
    EXPECT_EQ(r.Interpolator()->SrcRate(), c.interpSrc);
    EXPECT_EQ(r.Interpolator()->DstRate(), c.dst);

    // Six blocks of a 1 kHz sine.
    const std::vector<double> x = Sine(c.block * 6, 1000.0, c.src);
    const std::vector<double> y = RunStream(r, x, c.block);
    // Output stays below input length × dst / src because of start-up delay, but may lag by no
    // more than 12000 input samples' worth. At 44100 to 48000 with 49152 inputs, that means
    // between about 40438 and 53499 outputs.
    const double expected = double(x.size()) * c.dst / c.src;
    EXPECT_GT(double(y.size()), expected - 12000.0 * c.dst / c.src);
    EXPECT_LT(double(y.size()), expected);
    // The output is the same sine at the new rate, in step with the input.
    // (within the sharp kernels' pass-band ripple of about 0.002 dB)
    EXPECT_LT(FitResidual(y, size_t(2500.0 * c.dst / c.src), 1000.0, c.dst), 3e-4);
  }
}
