/*
 * Checks a biquad that is designed at two gains for a low shelf, a peak or a high shelf (types 0,
 * 1 and 2) and then ticked sample by sample with a linear gain that sets its current coefficients.
 * An independent cookbook design and a direct-form-I difference equation serve as the reference.
 * Make sets the rate before designing, so the frequency clamps see it. The tests cover flat unity
 * gain, band gains, clamping, the stored gain sets, small-gain snapping, ticks that only update
 * coefficients, steady-state response and a second channel that borrows another's coefficients.
 */
#include "dsp/CShelfPeakFilter.h"
#include "tests/support/SectionResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;

struct Coeffs
{
  double b0, b1, b2, a0, a1, a2;
};

// Independent cookbook shelf/peak coefficients, recomputed for every sample.
Coeffs Cookbook(int type, double f, double Q, double fs, double A)
{
  // A is the amplitude factor: the tests pass 10^(dB/40) or the square root of a linear gain, so
  // the band reaches A squared.
  const double w0 = 2.0 * M_PI * f / fs;
  const double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * Q);
  const double sa = 2.0 * std::sqrt(A) * alpha;
  // Type 0 gives the low shelf, 1 the peak and any other value the high shelf, all unnormalised
  // with a0 kept.
  if (type == 0)
    return {A * ((A + 1.0) - (A - 1.0) * c + sa), 2.0 * A * ((A - 1.0) - (A + 1.0) * c),
            A * ((A + 1.0) - (A - 1.0) * c - sa), (A + 1.0) + (A - 1.0) * c + sa,
            -2.0 * ((A - 1.0) + (A + 1.0) * c), (A + 1.0) + (A - 1.0) * c - sa};
  if (type == 1)
    return {1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A};
  return {A * ((A + 1.0) + (A - 1.0) * c + sa), -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
          A * ((A + 1.0) + (A - 1.0) * c - sa), (A + 1.0) - (A - 1.0) * c + sa,
          2.0 * ((A - 1.0) - (A + 1.0) * c), (A + 1.0) - (A - 1.0) * c - sa};
}

// The textbook biquad difference equation with unnormalised coefficients,
// a0 y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2],
// in direct form I (the only form in which coefficients that change every
// sample act on the same history).
struct DifferenceEquation
{
  double x[3] = {}, y[3] = {};  // [k] holds sample n - k

  double Step(const Coeffs& c, double in)
  {
    // The histories shift before the new sample enters, so x[1] and y[1] hold the previous step
    // when y[0] is computed.
    x[2] = x[1];
    x[1] = x[0];
    x[0] = in;
    y[2] = y[1];
    y[1] = y[0];
    // Dividing by a0 on each step, rather than normalising once, lets every call take different
    // coefficients.
    y[0] = (c.b0 * x[0] + c.b1 * x[1] + c.b2 * x[2] - c.a1 * y[1] - c.a2 * y[2]) / c.a0;
    return y[0];
  }
};

CShelfPeakFilter Make(int type, double f, double Q, double gainDb = 0.0, double rangeDb = 0.0, double fs = kFs)
{
  CShelfPeakFilter s;
  s.SetSampleRate(fs);
  s.DesignGainPair(type, f, Q, gainDb, rangeDb);
  return s;
}

void ExpectCoeffsNear(const CShelfPeakFilter::Coeffs& got, const Coeffs& want, double tol)
{
  EXPECT_NEAR(got.b0, want.b0, tol);
  EXPECT_NEAR(got.b1, want.b1, tol);
  EXPECT_NEAR(got.b2, want.b2, tol);
  EXPECT_NEAR(got.a0, want.a0, tol);
  EXPECT_NEAR(got.a1, want.a1, tol);
  EXPECT_NEAR(got.a2, want.a2, tol);
}
}  // namespace

TEST(CShelfPeakFilter, UnityGainIsFlatForAllTypes)
{
  for (int type = 0; type <= 2; ++type)
  {
    CShelfPeakFilter s = Make(type, 1000.0, 0.7);
    for (int i = 0; i < 2000; ++i)
    {
      const double x = std::sin(0.37 * i) + 0.2 * std::cos(2.1 * i);
      ASSERT_NEAR(s.ProcessWithGain(true, x, 1.0), x, 1e-12) << "type " << type << " sample " << i;
    }
  }
}

TEST(CShelfPeakFilter, PeakGainAppliesAtTheCentre)
{
  const double g = 3.98107;
  CShelfPeakFilter s = Make(1, 1000.0, 1.0);
  double sum = 0.0;
  for (int i = 0; i < 48000; ++i)
  {
    const double y = s.ProcessWithGain(true, std::sin(2.0 * M_PI * 1000.0 * i / kFs), g);
    if (i >= 24000)
      sum += y * y;
  }
  // For a sine of amplitude g, twice the mean square over the second half is g squared, so its
  // root is the amplitude.
  EXPECT_NEAR(std::sqrt(2.0 * sum / 24000.0), g, 1e-3 * g);
}

TEST(CShelfPeakFilter, ShelvesScaleTheirBand)
{
  CShelfPeakFilter low = Make(0, 1000.0, 0.7);
  CShelfPeakFilter high = Make(2, 1000.0, 0.7);
  double yl = 0.0, yhDc = 0.0, yhNy = 0.0;
  CShelfPeakFilter highNy = Make(2, 1000.0, 0.7);
  for (int i = 0; i < 20000; ++i)
  {
    yl = low.ProcessWithGain(true, 1.0, 2.0);
    yhDc = high.ProcessWithGain(true, 1.0, 2.0);
    // Alternating +1 and -1 is a tone at Nyquist; after 20000 samples each output has settled to
    // its band's gain.
    yhNy = highNy.ProcessWithGain(true, (i % 2) ? -1.0 : 1.0, 2.0);
  }
  EXPECT_NEAR(yl, 2.0, 1e-9);
  EXPECT_NEAR(yhDc, 1.0, 1e-9);
  EXPECT_NEAR(std::fabs(yhNy), 2.0, 1e-9);
}

TEST(CShelfPeakFilter, DesignClampsFrequencyAndQ)
{
  CShelfPeakFilter s = Make(1, 30000.0, 0.01);
  // At 48 kHz a 30000 Hz request is limited to 20000 Hz and Q 0.01 is raised to 0.1; a 0.5 Hz
  // request is raised to 1 Hz.
  EXPECT_EQ(s.freq, 20000.0);
  EXPECT_EQ(s.Q, 0.1);
  s.DesignGainPair(1, 0.5, 2.0, 0.0, 0.0);
  EXPECT_EQ(s.freq, 1.0);
  EXPECT_EQ(s.Q, 2.0);
}

TEST(CShelfPeakFilter, DesignStoresBothGainSets)
{
  for (int type = 0; type <= 2; ++type)
  {
    CShelfPeakFilter s = Make(type, 700.0, 1.5, 6.0, -10.0);
    // set1 uses the gain, 6 dB, and set2 uses gain plus range, 6 - 10 = -4 dB, each with A =
    // 10^(dB/40).
    ExpectCoeffsNear(s.set1, Cookbook(type, 700.0, 1.5, kFs, std::pow(10.0, 6.0 / 40.0)), 1e-12);
    ExpectCoeffsNear(s.set2, Cookbook(type, 700.0, 1.5, kFs, std::pow(10.0, -4.0 / 40.0)), 1e-12);
    CShelfPeakFilter z = Make(type, 700.0, 1.5, 6.0, 0.0);
    EXPECT_EQ(z.set2.b0, z.set1.b0);
    EXPECT_EQ(z.set2.a2, z.set1.a2);
  }
}

TEST(CShelfPeakFilter, DesignLeavesCurrentCoefficientsAndHistory)
{
  CShelfPeakFilter s = Make(1, 1000.0, 1.0);
  s.ProcessWithGain(true, 0.5, 2.0);
  const double b0 = s.cur.b0, x1 = s.x1;
  s.DesignGainPair(1, 3000.0, 2.0, 3.0, 0.0);
  EXPECT_EQ(s.cur.b0, b0);
  EXPECT_EQ(s.x1, x1);
  // An unknown type stores the design but not the sets.
  const double set1b0 = s.set1.b0;
  s.DesignGainPair(5, 500.0, 1.0, 9.0, 0.0);
  EXPECT_EQ(s.type, 5.0);
  EXPECT_EQ(s.freq, 500.0);
  EXPECT_EQ(s.set1.b0, set1b0);
}

struct DbCase
{
  double requested, designed;
};

class GainDbSnap : public ::testing::TestWithParam<DbCase>
{
};

TEST_P(GainDbSnap, SmallGainsAreDesignedAtATenthOfADecibel)
{
  const DbCase c = GetParam();
  CShelfPeakFilter s = Make(1, 1000.0, 1.0);
  // A tick with false returns 0 but still sets cur, which is compared with the design at the
  // snapped gain.
  EXPECT_EQ(s.ProcessWithGainDb(false, 1.0, c.requested), 0.0);
  ExpectCoeffsNear(s.cur, Cookbook(1, 1000.0, 1.0, kFs, std::pow(10.0, c.designed / 40.0)), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(CShelfPeakFilter, GainDbSnap,
                         ::testing::Values(DbCase{0.05, 0.1}, DbCase{-0.05, -0.1}, DbCase{0.0, 0.0},
                                           DbCase{3.0, 3.0}, DbCase{-0.1, -0.1}));

TEST(CShelfPeakFilter, NoTickChangesOnlyTheCoefficients)
{
  CShelfPeakFilter s = Make(2, 2000.0, 0.7);
  CShelfPeakFilter ref = Make(2, 2000.0, 0.7);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(s.ProcessWithGain(true, i * 0.1, 1.5), ref.ProcessWithGain(true, i * 0.1, 1.5));
  // The false tick with gain 4 returns 0 and leaves x1 and y1 alone; the next true tick at 1.5
  // must still match ref, so the coefficients are set again from the gain.
  EXPECT_EQ(s.ProcessWithGain(false, 9.0, 4.0), 0.0);
  EXPECT_EQ(s.x1, ref.x1);
  EXPECT_EQ(s.y1, ref.y1);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(s.ProcessWithGain(true, i * 0.2, 1.5), ref.ProcessWithGain(true, i * 0.2, 1.5));
}

// Once the start has died away, a sine comes out scaled and shifted by the
// transfer function of the designed coefficients, for each type below, at
// and away from the corner or centre.
TEST(CShelfPeakFilter, SteadyStateSineFollowsTheTransferFunction)
{
  struct Case
  {
    int type;
    double gain;  // linear
    double probeHz;
  };
  const Case cases[] = {{0, 4.0, 100.0},  {0, 4.0, 1000.0}, {0, 0.25, 5000.0}, {1, 4.0, 1000.0},
                        {1, 0.25, 700.0}, {1, 4.0, 9000.0}, {2, 4.0, 1000.0},  {2, 0.25, 15000.0},
                        {2, 4.0, 60.0}};
  for (const Case& c : cases)
  {
    CShelfPeakFilter s = Make(c.type, 1000.0, 0.9);
    // This false tick only sets cur for the gain, so SectionResponse reads the coefficients the
    // sine will meet.
    s.ProcessWithGain(false, 0.0, c.gain);
    const double w = 2.0 * M_PI * c.probeHz / kFs;
    const std::complex<double> h = SectionResponse(s.cur, c.probeHz, kFs);
    double worst = 0.0;
    for (int i = 0; i < 12000; ++i)
    {
      const double y = s.ProcessWithGain(true, std::sin(w * i), c.gain);
      if (i >= 8000)
        worst = std::max(worst, std::fabs(y - std::abs(h) * std::sin(w * i + std::arg(h))));
    }
    EXPECT_LT(worst, 1e-9) << "type " << c.type << " gain " << c.gain << " at " << c.probeHz << " Hz";
  }
}

// The coefficients are reused while gain and design stay, and recomputed as
// soon as either changes: the output follows the difference equation with
// the cookbook coefficients of every sample's own gain.
TEST(CShelfPeakFilter, CoefficientsFollowEverySampleGainAndDesign)
{
  for (int type = 0; type <= 2; ++type)
  {
    CShelfPeakFilter s = Make(type, 1500.0, 0.9, 4.0, -6.0);
    DifferenceEquation ref;
    double f = 1500.0;
    for (int i = 0; i < 3000; ++i)
    {
      if (i == 1000)
      {
        f = 900.0;
        s.DesignGainPair(type, f, 0.9, 4.0, -6.0);
      }
      // The gain holds 1.7 over runs of 7 samples, drops to 0.3 on multiples of 5 elsewhere, and
      // otherwise varies from 1.000 to 1.010 sample by sample, so both reused and recomputed
      // coefficients are exercised.
      const double g = (i / 7) % 3 == 0 ? 1.7 : (i % 5 == 0 ? 0.3 : 1.0 + 1e-3 * (i % 11));
      const double x = std::sin(0.05 * i);
      // The reference designs with A = sqrt(g) at the frequency in force, switching to 900 Hz from
      // sample 1000 just as the filter does.
      const double want = ref.Step(Cookbook(type, f, 0.9, kFs, std::sqrt(g)), x);
      ASSERT_NEAR(s.ProcessWithGain(true, x, g), want, 1e-12 * (1.0 + std::fabs(want)))
          << "type " << type << " sample " << i;
    }
  }
}

TEST(CShelfPeakFilter, SecondChannelTicksWithBorrowedCoefficients)
{
  CShelfPeakFilter first = Make(1, 1000.0, 1.0);
  CShelfPeakFilter second;  // never designed: its own coefficients are zero
  second.SetSampleRate(kFs);
  DifferenceEquation ref;
  for (int i = 0; i < 100; ++i)
  {
    // first ticks on silence only to refresh its cur at gain 2.5; second runs the signal with
    // those coefficients and its own history.
    first.ProcessWithGain(true, 0.0, 2.5);
    const double x = std::cos(0.3 * i);
    const double want = ref.Step(Cookbook(1, 1000.0, 1.0, kFs, std::sqrt(2.5)), x);
    EXPECT_NEAR(second.Tick(first.cur, x), want, 1e-12 * (1.0 + std::fabs(want))) << "sample " << i;
  }
}

TEST(CShelfPeakFilter, HighBandStaysStableAtLowRates)
{
  // 20 kHz at 32 kHz lies above Nyquist; the design is limited to 0.49 fs.
  for (int type = 0; type <= 2; ++type)
  {
    CShelfPeakFilter s = Make(type, 20000.0, 1.0, 12.0, 0.0, 32000.0);
    // 0.49 times 32000 is 15680 Hz; at 44.1 kHz the limit is 21609 Hz, so 20000 Hz is kept.
    EXPECT_EQ(s.freq, 0.49 * 32000.0);
    double peak = 0.0;
    for (int i = 0; i < 32000; ++i)
      peak = std::max(peak, std::fabs(s.ProcessWithGain(true, (i % 3) - 1.0, 3.98)));
    EXPECT_TRUE(std::isfinite(peak));
    EXPECT_LT(peak, 100.0);
  }
  EXPECT_EQ(Make(1, 20000.0, 1.0, 0.0, 0.0, 44100.0).freq, 20000.0);
}
