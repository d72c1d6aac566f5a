/*
 * Checks the biquad section class against closed forms. Matched designs are compared with the
 * magnitude of their second-order analogue prototypes, cookbook and Nyquist-referenced designs
 * with their known gains at set frequencies, and GetMagnitudeDb with the steady-state output of
 * Process for a sine. Further tests pin down edge behaviour: a default or unknown-type section
 * emitting only a 1e-24 offset, a zero a0, Design and CopyDesign leaving the x1 and y1 history
 * alone, and the design frequency being clamped to 0.49 of the rate.
 */
#include "dsp/CBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;

// Amplitude to decibels; 2 becomes 6.0206 dB.
double Db(double v)
{
  return 20.0 * std::log10(v);
}

// Second-order analogue prototypes at Omega = f / f0.
double AnalogDb(int type, double omega, double Q)
{
  const std::complex<double> s(0.0, omega);
  // At omega = 1 the denominator is j/Q, so the low-pass and high-pass gains are Q and the
  // band-pass gain is 1: Q = 2 gives +6.0206 dB and Q = 0.5 gives -6.0206 dB.
  const std::complex<double> den = s * s + s / Q + 1.0;
  std::complex<double> num;
  // Any other type takes the band-pass numerator s/Q.
  if (type == kBiquadMatchedLowPass)
    num = 1.0;
  else if (type == kBiquadMatchedHighPass)
    num = s * s;
  else
    num = s / Q;
  return Db(std::abs(num / den));
}

// Steady-state amplitude of a sine through a section (RMS over whole cycles
// of the second half second).
double SineAmplitude(CBiquad& s, double f, double fs)
{
  double sum = 0.0;
  // One second of samples, where the first half lets the transient die away.
  const int n = static_cast<int>(fs);
  for (int i = 0; i < n; ++i)
  {
    const double y = s.Process(std::sin(2.0 * M_PI * f * i / fs));
    if (i >= n / 2)
      sum += y * y;
  }
  // A sine of amplitude A has mean square A²/2, so the amplitude is the square root of twice the
  // mean over the kept samples, 24000 at 48 kHz.
  return std::sqrt(2.0 * sum / (n - n / 2));
}
}  // namespace

// f0 is the design frequency, at is the frequency where the magnitude is read, and tolDb is the
// allowed gap in dB from the prototype.
struct MatchedCase
{
  int type;
  double f0, Q, at, tolDb;
};

class MatchedDesign : public ::testing::TestWithParam<MatchedCase>
{
};

TEST_P(MatchedDesign, FollowsAnaloguePrototype)
{
  const MatchedCase c = GetParam();
  CBiquad s;
  s.Design(c.type, c.f0, 0.0, c.Q, kFs);
  // The prototype is evaluated at at/f0: 100 Hz on a 1 kHz design is omega = 0.1, with denominator
  // 0.99 + 0.1j.
  EXPECT_NEAR(s.GetMagnitudeDb(c.at, kFs), AnalogDb(c.type, c.at / c.f0, c.Q), c.tolDb);
}

INSTANTIATE_TEST_SUITE_P(
    CBiquad, MatchedDesign,
    ::testing::Values(MatchedCase{kBiquadMatchedBandPass, 1000, 1, 1000, 1e-9},   // 0 dB
                      MatchedCase{kBiquadMatchedBandPass, 1000, 1, 100, 2e-3},    // -19.957 dB
                      MatchedCase{kBiquadMatchedBandPass, 1000, 4, 3000, 0.05},
                      MatchedCase{kBiquadMatchedLowPass, 1000, 2, 1000, 1e-9},    // +6.0206 dB
                      MatchedCase{kBiquadMatchedLowPass, 1000, 0.7, 100, 1e-3},
                      MatchedCase{kBiquadMatchedLowPass, 200, 0.3, 2000, 0.05},   // cosh branch
                      MatchedCase{kBiquadMatchedHighPass, 1000, 0.5, 1000, 1e-9}, // -6.0206 dB
                      MatchedCase{kBiquadMatchedHighPass, 1000, 0.7071, 10, 0.01},
                      MatchedCase{kBiquadMatchedHighPass, 1000, 2, 5000, 0.01}));

TEST(CBiquad, MatchedPolesAtQHalfTakeTheCoshBranchWithAZeroRoot)
{
  for (int type : {kBiquadMatchedHighPass, kBiquadMatchedLowPass, kBiquadMatchedBandPass})
  {
    CBiquad s;
    s.Design(type, 2000.0, 0.0, 0.5, kFs);
    // At Q = 0.5 the poles form a double real root at e; at 2 kHz and 48 kHz, e = exp(-0.2618) ≈
    // 0.7697, so a1 ≈ -1.539 and a2 ≈ 0.592.
    const double e = std::exp(-M_PI * 2000.0 / (kFs * 0.5));
    EXPECT_DOUBLE_EQ(s.a1, -2.0 * e);
    EXPECT_DOUBLE_EQ(s.a2, e * e);
  }
}

// expectDb is the exact gain in dB the design must have at frequency at, within 1e-6.
struct CookbookCase
{
  int type;
  double f0, gainDb, Q, at, expectDb;
};

class CookbookDesign : public ::testing::TestWithParam<CookbookCase>
{
};

TEST_P(CookbookDesign, HasItsClosedFormGain)
{
  const CookbookCase c = GetParam();
  CBiquad s;
  s.Design(c.type, c.f0, c.gainDb, c.Q, kFs);
  EXPECT_NEAR(s.GetMagnitudeDb(c.at, kFs), c.expectDb, 1e-6) << "type " << c.type;
}

// Half power, about -3.0103 dB, expected at the corner of the Q = 1/√2 second-order cases and of
// the first-order cases.
const double k3dB = 10.0 * std::log10(0.5);

// Shelves are read at DC and at 24 kHz, the Nyquist frequency at 48 kHz. The constant-skirt
// band-pass peaks at Q, 20·log10(4) ≈ 12.04 dB, and the other band-pass peaks at 0 dB. In the last
// case, -240 dB equals 10·log10(1e-24).
INSTANTIATE_TEST_SUITE_P(
    CBiquad, CookbookDesign,
    ::testing::Values(CookbookCase{kBiquadPeak, 1000, 9, 2, 1000, 9},
                      CookbookCase{kBiquadHighPass, 1000, 0, M_SQRT1_2, 1000, k3dB},
                      CookbookCase{kBiquadLowPass, 1000, 0, M_SQRT1_2, 1000, k3dB},
                      CookbookCase{kBiquadLowPass, 1000, 0, 3, 0, 0},
                      CookbookCase{kBiquadHighShelf, 1000, 6, 0.7, 24000, 6},
                      CookbookCase{kBiquadHighShelf, 1000, 6, 0.7, 0, 0},
                      CookbookCase{kBiquadLowShelf, 1000, -6, 0.7, 0, -6},
                      CookbookCase{kBiquadLowShelf, 1000, -6, 0.7, 24000, 0},
                      CookbookCase{kBiquadBandPassSkirt, 1000, 0, 4, 1000, 20.0 * std::log10(4.0)},
                      CookbookCase{kBiquadBandPass, 1000, 0, 4, 1000, 0},
                      CookbookCase{kBiquadAllPass, 1000, 0, 1, 333, 0},
                      CookbookCase{kBiquadAllPass, 1000, 0, 1, 7000, 0},
                      CookbookCase{kBiquadLowPassHalf, 1000, 0, M_SQRT1_2, 1000, k3dB},
                      CookbookCase{kBiquadHighPass1, 1000, 0, 1, 1000, k3dB},
                      CookbookCase{kBiquadLowPass1, 1000, 0, 1, 1000, k3dB},
                      CookbookCase{kBiquadLowPass1Half, 1000, 0, 1, 1000, k3dB},
                      CookbookCase{kBiquadUnity, 1000, 0, 1, 5000, 0},
                      CookbookCase{kBiquadMatchedPeak, 3000, 12, 1, 3000, 12},
                      CookbookCase{kBiquadMatchedPeak, 3000, -9, 2, 3000, -9},
                      CookbookCase{kBiquadGain, 1000, -7.5, 1, 100, -7.5},
                      // 0 gain: both sums floored at 1e-24 only in N.
                      CookbookCase{kBiquadGain, 1000, -144, 1, 100, -240}));

TEST(CBiquad, NotchRejectsItsCentre)
{
  CBiquad s;
  s.Design(kBiquadNotch, 1000.0, 0.0, 2.0, kFs);
  // The notch must be at least 100 dB down at 1 kHz, yet flat at DC.
  EXPECT_LT(s.GetMagnitudeDb(1000.0, kFs), -100.0);
  EXPECT_NEAR(s.GetMagnitudeDb(0.0, kFs), 0.0, 1e-9);
}

TEST(CBiquad, NyquistGainDesignsHitTheirReferenceAndPeakGains)
{
  // 20 kHz lies close to the 24 kHz Nyquist frequency, and the designs must still reach their
  // gains there.
  for (double f : {1000.0, 12000.0, 20000.0})
  {
    CBiquad s;
    s.Design(kBiquadPeakNyquist, f, 12.0, 2.0, kFs);
    EXPECT_NEAR(s.GetMagnitudeDb(f, kFs), 12.0, 1e-6);
    // DC is checked to 1e-4, looser than the 1e-6 at the centre.
    EXPECT_NEAR(s.GetMagnitudeDb(0.0, kFs), 0.0, 1e-4);
    s.Design(kBiquadBandPassNyquist, f, 0.0, 2.0, kFs);
    EXPECT_NEAR(s.GetMagnitudeDb(f, kFs), 0.0, 1e-6);
    // The band-pass must be at least 60 dB down at 1 Hz.
    EXPECT_LT(s.GetMagnitudeDb(1.0, kFs), -60.0);
    s.Design(kBiquadNotchNyquist, f, 0.0, 2.0, kFs);
    EXPECT_LT(s.GetMagnitudeDb(f, kFs), -100.0);
    EXPECT_NEAR(s.GetMagnitudeDb(1.0, kFs), 0.0, 1e-4);
  }
}

TEST(CBiquad, QCorrectionGivesTheCookbookHalfGainBandwidth)
{
  // Cookbook peak: half-dB edges f0 * 2^(+-BW/2), BW in octaves from Q.
  const double Q = 4.0, f0 = 12000.0, w0 = 2.0 * M_PI * f0 / kFs;
  // Cookbook bandwidth in octaves with the sin(w0)/w0 term; at 12 kHz w0 = π/2, so bw ≈ 2.885 ×
  // 0.1247 × 0.6366 ≈ 0.229 octaves and the edges lie near 11085 Hz and 12991 Hz.
  const double bw = 2.0 / std::log(2.0) * std::asinh(1.0 / (2.0 * Q)) * std::sin(w0) / w0;
  CBiquad s;
  s.Design(kBiquadPeakNyquist, f0, 12.0, Q, kFs);
  // Half of the 12 dB peak is expected at both edges, within a quarter of a dB.
  EXPECT_NEAR(s.GetMagnitudeDb(f0 * std::pow(2.0, -bw / 2.0), kFs), 6.0, 0.25);
  EXPECT_NEAR(s.GetMagnitudeDb(f0 * std::pow(2.0, bw / 2.0), kFs), 6.0, 0.25);
  // At 100 Hz and 44.1 kHz the correction is within 1e-3 of 1; a huge or negative frequency must
  // still give a finite value.
  EXPECT_NEAR(CBiquadQCorrection(100.0, 44100.0), 1.0, 1e-3);
  EXPECT_TRUE(std::isfinite(CBiquadQCorrection(1e9, 44100.0)));
  EXPECT_TRUE(std::isfinite(CBiquadQCorrection(-5.0, 44100.0)));
}

TEST(CBiquad, ProcessMatchesTheMagnitudeForASine)
{
  CBiquad bp;
  bp.Design(kBiquadMatchedBandPass, 1000.0, 0.0, 1.0, kFs);
  // The matched band-pass has unity gain at its centre and the matched low-pass has gain Q = 2 at
  // f0, so Process must agree with the magnitude tests.
  EXPECT_NEAR(SineAmplitude(bp, 1000.0, kFs), 1.0, 1e-3);
  CBiquad lp;
  lp.Design(kBiquadMatchedLowPass, 1000.0, 0.0, 2.0, kFs);
  EXPECT_NEAR(SineAmplitude(lp, 1000.0, kFs), 2.0, 2e-3);
}

TEST(CBiquad, HalfRateTypesPassDcAtUnity)
{
  for (int type : {kBiquadLowPassHalf, kBiquadLowPass1Half})
  {
    CBiquad s;
    s.Design(type, 2000.0, 0.0, M_SQRT1_2, kFs);
    double y = 0.0;
    // 20000 samples of constant 1 let the step response settle to the DC gain.
    for (int i = 0; i < 20000; ++i)
      y = s.Process(1.0);
    EXPECT_NEAR(y, 1.0, 1e-9) << "type " << type;
  }
}

TEST(CBiquad, UndesignedSectionOutputsOnlyTheOffset)
{
  CBiquad s;
  // A default section returns the 1e-24 offset whatever the input, and its magnitude reads exactly
  // 0 dB.
  for (double x : {0.0, 1.0, -3.0})
    EXPECT_NEAR(s.Process(x), 1e-24, 1e-30);
  EXPECT_EQ(s.GetMagnitudeDb(1000.0, kFs), 0.0);

  CBiquad unknown;
  // Type 22 is stored, but the section still produces only the offset.
  unknown.Design(22, 1000.0, 0.0, 1.0, kFs);
  EXPECT_EQ(unknown.type, 22);
  EXPECT_NEAR(unknown.Process(1.0), 1e-24, 1e-30);
}

TEST(CBiquad, ZeroA0LeavesTheSectionSilent)
{
  // alpha = -1 exactly makes the band-pass denominator a0 = 1 + alpha = 0.
  const double s = std::sin(2.0 * M_PI * 1000.0 / kFs);
  CBiquad b;
  b.Design(kBiquadBandPass, 1000.0, 0.0, -s / 2.0, kFs);
  // The unnormalised a0 is kept in rawA0, while a0 is set to 1 and b0 to 0, so the output stays at
  // the offset for all ten samples.
  ASSERT_EQ(b.rawA0, 0.0);
  EXPECT_EQ(b.a0, 1.0);
  EXPECT_EQ(b.b0, 0.0);
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(b.Process(1.0), 1e-24, 1e-30);
}

TEST(CBiquad, RedesignKeepsHistory)
{
  CBiquad s;
  s.Design(kBiquadLowPass, 1000.0, 0.0, 0.7, kFs);
  for (int i = 0; i < 5; ++i)
    s.Process(i + 1.0);
  const double x1 = s.x1, y1 = s.y1;
  // Redesigning to another type and frequency mid-stream leaves the last input and output
  // untouched.
  s.Design(kBiquadHighPass, 3000.0, 0.0, 0.7, kFs);
  EXPECT_EQ(s.x1, x1);
  EXPECT_EQ(s.y1, y1);
}

TEST(CBiquad, CopyDesignEqualsDesigningAgain)
{
  CBiquad a, b;
  a.Design(kBiquadMatchedBandPass, 1234.5, 0.0, 0.8, kFs);
  b.Process(0.3);
  // b's own history from one sample of 0.3, which CopyDesign must keep.
  const double hist = b.x1;
  b.CopyDesign(a);
  CBiquad c;
  c.Design(kBiquadMatchedBandPass, 1234.5, 0.0, 0.8, kFs);
  // CopyDesign must give the same coefficients, rawB0 and type as a fresh Design, bit for bit.
  EXPECT_EQ(b.b0, c.b0);
  EXPECT_EQ(b.b1, c.b1);
  EXPECT_EQ(b.b2, c.b2);
  EXPECT_EQ(b.a1, c.a1);
  EXPECT_EQ(b.a2, c.a2);
  EXPECT_EQ(b.rawB0, c.rawB0);
  EXPECT_EQ(b.type, c.type);
  EXPECT_EQ(b.x1, hist);
}

// Designs above 0.49 fs would be unstable at low host rates.
TEST(CBiquad, DesignFrequencyIsLimitedBelowNyquist)
{
  // Every type up to kBiquadGain is designed at 20 kHz at a 32 kHz rate, above the 15680 Hz limit,
  // and must give the same coefficients as a design at exactly 15680 Hz.
  for (int type = 0; type <= kBiquadGain; ++type)
  {
    CBiquad hi, lim;
    hi.Design(type, 20000.0, 6.0, 0.7, 32000.0);
    lim.Design(type, 0.49 * 32000.0, 6.0, 0.7, 32000.0);
    EXPECT_EQ(hi.b0, lim.b0) << type;
    EXPECT_EQ(hi.a1, lim.a1) << type;
    EXPECT_EQ(hi.a2, lim.a2) << type;
    double peak = 0.0;
    unsigned r = 1;
    for (int i = 0; i < 20000; ++i)
    {
      // A linear congruential generator: the top 24 bits of r divided by 2^23 give [0, 2), which
      // is shifted to [-1, 1).
      r = r * 1103515245u + 12345u;
      peak = std::max(peak, std::fabs(hi.Process((r >> 8) / 8388608.0 - 1.0)));
    }
    EXPECT_TRUE(std::isfinite(peak)) << type;
    // The output must stay below 1e3 over 20000 samples of that noise.
    EXPECT_LT(peak, 1e3) << type;
  }
  // Nothing changes where 20 kHz lies below the limit.
  CBiquad a, b;
  a.Design(kBiquadMatchedHighPass, 20000.0, 0.0, 1.0, 44100.0);
  b.Design(kBiquadMatchedHighPass, 0.49 * 44100.0, 0.0, 1.0, 44100.0);
  // At 44.1 kHz the limit is 21609 Hz, so 20 kHz is designed as asked and its coefficients differ
  // from a design at the limit.
  EXPECT_NE(a.b0, b.b0);
}
