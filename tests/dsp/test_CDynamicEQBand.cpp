/*
 * Tests one dynamic EQ band: an audio filter whose gain is set per sample by a gain computer fed
 * from detector filters. The band can also solo its listen filter, and Butterworth banks are
 * designed with it. Each test builds the band on the heap through MakeBand, which sets the sample
 * rate before the parameters. It then drives Process with a channel mode, a static flag, a solo
 * flag, a detector-filter flag, two audio inputs and two detector inputs. The test reads outL/outR
 * and internal state such as smoothedGain, gainComputer and the filter histories. The tests cover
 * channel routing, gain smoothing, the display coefficients, filter design sharing, and how state
 * carries across SetParams and SetSampleRate.
 */
#include "dsp/CDynamicEQBand.h"
#include "tests/support/SectionResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double kFs = 48000.0;
// Filter type codes in the order SetParams takes them.
enum
{
  kLowShelf = 0,
  kPeak = 1,
  kHighShelf = 2
};

// Defaults are a 0 dB peak at 1 kHz with Q 1, compressing at ratio 4 above -20 dB, with at most
// -12 dB of change.
struct BandParams
{
  uint32_t type = kPeak;
  double thresholdDb = -20.0, ratio = 4.0, attackMs = 1.0, releaseMs = 50.0, rangeDb = -12.0;
  double freq = 1000.0, Q = 1.0, gainDb = 0.0;
};

// The band is large (two Butterworth banks); keep it off the stack.
std::unique_ptr<CDynamicEQBand> MakeBand(const BandParams& p, double fs = kFs)
{
  // The rate is set first so that SetParams designs every filter at that rate.
  auto band = std::make_unique<CDynamicEQBand>();
  band->SetSampleRate(fs);
  band->SetParams(p.type, p.thresholdDb, p.ratio, p.attackMs, p.releaseMs, p.rangeDb, p.freq, p.Q, p.gainDb);
  return band;
}

double Sine(double f, int i, double fs = kFs)
{
  return std::sin(2.0 * M_PI * f * i / fs);
}
}  // namespace

// A one-sided channel mode, run either static or dynamic.
struct SideCase
{
  int mode;
  bool isStatic;
};

class UntouchedChannel : public ::testing::TestWithParam<SideCase>
{
};

// With +6 dB and a -40 dB threshold the processed channel is always altered, so otherChanged
// proves the band did work while the other channel is compared with exact equality, not a
// tolerance.
TEST_P(UntouchedChannel, OneSidedModesLeaveTheOtherChannelBitIdentical)
{
  const SideCase c = GetParam();
  BandParams p;
  p.gainDb = 6.0;
  p.thresholdDb = -40.0;
  auto band = MakeBand(p);
  // kModeRight works on the right channel, so the left must come out unchanged; every other case
  // here is kModeLeft.
  const bool keepLeft = c.mode == CDynamicEQBand::kModeRight;
  bool otherChanged = false;
  for (int i = 0; i < 4800; ++i)
  {
    const double L = 0.8 * Sine(1000.0, i), R = 0.7 * Sine(1100.0, i);
    band->Process(c.mode, c.isStatic, false, true, L, R, L, R);
    if (keepLeft)
    {
      ASSERT_EQ(band->outL, L) << i;
      otherChanged |= band->outR != R;
    }
    else
    {
      ASSERT_EQ(band->outR, R) << i;
      otherChanged |= band->outL != L;
    }
  }
  EXPECT_TRUE(otherChanged);
}

// Both one-sided modes, each static and dynamic.
INSTANTIATE_TEST_SUITE_P(CDynamicEQBand, UntouchedChannel,
                         ::testing::Values(SideCase{CDynamicEQBand::kModeRight, true},
                                           SideCase{CDynamicEQBand::kModeRight, false},
                                           SideCase{CDynamicEQBand::kModeLeft, true},
                                           SideCase{CDynamicEQBand::kModeLeft, false}));

// For each type, 4800 samples of silence (100 ms) let the smoothed gain fade in from 0. After that
// a 0 dB band must return both tones within 1e-12.
TEST(CDynamicEQBand, StaticZeroDbBandPassesTheSignalOnceSettled)
{
  for (uint32_t type : {0u, 1u, 2u})
  {
    BandParams p;
    p.type = type;
    auto band = MakeBand(p);
    for (int i = 0; i < 4800; ++i)
      band->Process(0, true, false, true, 0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 1000; ++i)
    {
      const double L = Sine(300.0, i), R = Sine(5000.0, i);
      band->Process(0, true, false, true, L, R, L, R);
      ASSERT_NEAR(band->outL, L, 1e-12);
      ASSERT_NEAR(band->outR, R, 1e-12);
    }
  }
}

// Equal inputs must give exactly equal outputs. A pure side signal (x, -x) has no mid part, so a 6
// dB band must leave it as it is.
TEST(CDynamicEQBand, MidModeTreatsEqualChannelsAlikeAndPassesSide)
{
  BandParams p;
  p.gainDb = 6.0;
  auto band = MakeBand(p);
  for (int i = 0; i < 2000; ++i)
  {
    const double x = Sine(1000.0, i);
    band->Process(CDynamicEQBand::kModeMid, true, false, true, x, x, x, x);
    ASSERT_EQ(band->outL, band->outR);
  }
  auto side = MakeBand(p);
  for (int i = 0; i < 2000; ++i)
  {
    const double x = Sine(1000.0, i);
    side->Process(CDynamicEQBand::kModeMid, true, false, true, x, -x, x, -x);
    ASSERT_NEAR(side->outL, x, 1e-12);
    ASSERT_NEAR(side->outR, -x, 1e-12);
  }
}

TEST(CDynamicEQBand, StaticBandSmoothsOnlyInStereoMode)
{
  BandParams p;
  p.gainDb = 12.0;
  auto band = MakeBand(p);
  // 90 % of the gain within one period of the band frequency.
  const int period = static_cast<int>(kFs / p.freq);
  for (int i = 0; i < period; ++i)
    band->Process(0, true, false, true, 0.0, 0.0, 0.0, 0.0);
  const double g = std::pow(10.0, 12.0 / 20.0);
  EXPECT_NEAR(band->smoothedGain, 0.9 * g, 1e-9);

  for (int mode = 1; mode <= 4; ++mode)
  {
    auto b = MakeBand(p);
    b->Process(mode, true, false, true, 1.0, 1.0, 1.0, 1.0);
    EXPECT_EQ(b->smoothedGain, 0.0) << mode;
    auto d = MakeBand(p);
    d->Process(mode, false, false, true, 1.0, 1.0, 1.0, 1.0);
    EXPECT_GT(d->smoothedGain, 0.0) << mode;
  }
}

// After settling, smoothedGain is 1. A new rate followed by SetParams resets it to 0, so one 1 kHz
// period at 96 kHz (96 samples) keeps less than half the input energy.
TEST(CDynamicEQBand, FadesInAgainAfterARateChange)
{
  BandParams p;  // 0 dB peak at 1 kHz: settled, it passes a 1 kHz tone
  auto band = MakeBand(p);
  for (int i = 0; i < 4800; ++i)
    band->Process(0, true, false, true, 0.0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(band->smoothedGain, 1.0, 1e-12);
  band->SetSampleRate(96000.0);
  band->SetParams(p.type, p.thresholdDb, p.ratio, p.attackMs, p.releaseMs, p.rangeDb, p.freq, p.Q, p.gainDb);
  EXPECT_EQ(band->smoothedGain, 0.0);
  // The gain starts from silence: the first period of the tone comes out weaker.
  double in = 0.0, out = 0.0;
  for (int i = 0; i < 96; ++i)
  {
    const double x = Sine(1000.0, i, 96000.0);
    band->Process(0, true, false, true, x, x, x, x);
    in += x * x;
    out += band->outL * band->outL;
  }
  EXPECT_LT(out, 0.5 * in);
}

// Detector at 1.0 (0 dB) is 30 dB over the -30 dB threshold. Ratio 4 would cut 30 × 3/4 = 22.5 dB,
// but the range limits this to -12 dB. With the +3 dB static gain that gives -9 dB, reached within
// 10 samples at zero attack. The live display already shows it, while smoothedGain still lags by
// more than 0.1.
TEST(CDynamicEQBand, LiveDisplayFollowsTheUnsmoothedGain)
{
  BandParams p;
  p.freq = 20.0;  // slow gain smoothing
  p.gainDb = 3.0;
  p.attackMs = 0.0;
  p.thresholdDb = -30.0;
  auto band = MakeBand(p);
  for (int i = 0; i < 10; ++i)
    band->Process(0, false, false, false, 0.0, 0.0, 1.0, 1.0);
  const double unsmoothed = band->gainComputer.output * band->staticGain;
  // Compressor at ratio 4 with range -12: the bound.
  EXPECT_NEAR(unsmoothed, std::pow(10.0, (3.0 - 12.0) / 20.0), 1e-12);
  EXPECT_NEAR(SectionDb(band->liveDisplay.cur, 20.0, kFs), -9.0, 1e-9);
  EXPECT_GT(std::fabs(band->smoothedGain - unsmoothed), 0.1);
}

// With zero attack and release the gain follows the detector at once: one loud detector sample,
// then silence, would change the live coefficients unless displayHold keeps them.
TEST(CDynamicEQBand, DisplayHoldFreezesTheLiveCoefficients)
{
  BandParams p;
  p.attackMs = 0.0;
  p.releaseMs = 0.0;
  auto band = MakeBand(p);
  band->Process(0, false, false, false, 0.0, 0.0, 1.0, 1.0);
  band->displayHold = 1;
  const CShelfPeakFilter::Coeffs held = band->liveDisplay.cur;
  for (int i = 0; i < 100; ++i)
    band->Process(0, false, false, false, Sine(1000.0, i), 0.0, 0.0, 0.0);
  EXPECT_EQ(band->liveDisplay.cur.b0, held.b0);
  EXPECT_EQ(band->liveDisplay.cur.a0, held.a0);
  band->displayHold = 0;
  band->Process(0, false, false, false, 0.0, 0.0, 0.0, 0.0);
  EXPECT_NE(band->liveDisplay.cur.b0, held.b0);
}

// set1 carries the static gain (2 dB at the centre). set2 adds the full range: 2 - 12 = -10 dB for
// a compressor, and 2 + 12 = 14 dB when the ratio is below 1, where the range is applied the other
// way.
TEST(CDynamicEQBand, FullRangeSetPointsAwayFromTheStaticGain)
{
  for (double ratio : {4.0, 0.5})
  {
    BandParams p;
    p.ratio = ratio;
    p.gainDb = 2.0;
    p.rangeDb = -12.0;
    auto band = MakeBand(p);
    EXPECT_NEAR(SectionDb(band->audioFilter.set1, 1000.0, kFs), 2.0, 1e-9);
    EXPECT_NEAR(SectionDb(band->audioFilter.set2, 1000.0, kFs), ratio < 1.0 ? 14.0 : -10.0, 1e-9);
    // The live display starts at the static gain.
    EXPECT_NEAR(SectionDb(band->liveDisplay.cur, 1000.0, kFs), 2.0, 1e-9);
  }
}

// A channel mode, a constant detector input per channel, and whether the gain must drop.
struct DetectorCase
{
  int mode;
  double detL, detR;
  bool reduces;
};

class DetectorChoice : public ::testing::TestWithParam<DetectorCase>
{
};

// The detector filter is off, so the constant levels reach the gain computer directly. A level of
// 1.0 is 20 dB over the default threshold and must pull the gain below 0.5; otherwise the gain
// must stay at exactly 1.
TEST_P(DetectorChoice, ModeSelectsTheDetectorSignal)
{
  const DetectorCase c = GetParam();
  BandParams p;
  auto band = MakeBand(p);
  for (int i = 0; i < 4800; ++i)
    band->Process(c.mode, false, false, false, 0.0, 0.0, c.detL, c.detR);
  if (c.reduces)
    EXPECT_LT(band->gainComputer.output, 0.5);
  else
    EXPECT_EQ(band->gainComputer.output, 1.0);
}

// Mode 0 reacts to either channel, 1 only to left, 2 only to right. Mode 3 reacts to equal inputs
// but not opposite ones, and mode 4 the reverse.
INSTANTIATE_TEST_SUITE_P(CDynamicEQBand, DetectorChoice,
                         ::testing::Values(DetectorCase{0, 1.0, 0.0, true}, DetectorCase{0, 0.0, 1.0, true},
                                           DetectorCase{1, 1.0, 0.0, true}, DetectorCase{1, 0.0, 1.0, false},
                                           DetectorCase{2, 1.0, 0.0, false}, DetectorCase{2, 0.0, 1.0, true},
                                           DetectorCase{3, 1.0, 1.0, true}, DetectorCase{3, 1.0, -1.0, false},
                                           DetectorCase{4, 1.0, 1.0, false}, DetectorCase{4, 1.0, -1.0, true}));

// In kModeRight only detector2 runs, so detector1's history stays 0; kModeMid runs detector1.
TEST(CDynamicEQBand, OnlyTheNeededDetectorFilterRuns)
{
  BandParams p;
  auto band = MakeBand(p);
  band->Process(CDynamicEQBand::kModeRight, false, false, true, 0.0, 0.0, 0.5, 0.5);
  EXPECT_EQ(band->detector1.x1, 0.0);
  EXPECT_NE(band->detector2.x1, 0.0);
  band->Process(CDynamicEQBand::kModeMid, false, false, true, 0.0, 0.0, 0.5, 0.5);
  EXPECT_NE(band->detector1.x1, 0.0);
}

// A 0.5 amplitude 50 Hz tone is about -6 dB, above the -20 dB threshold. The filtered detector for
// a 10 kHz high shelf removes it and leaves the gain near 1, while the unfiltered detector
// compresses.
TEST(CDynamicEQBand, UnfilteredDetectorHearsToneOutsideTheBand)
{
  BandParams p;
  p.type = kHighShelf;
  p.freq = 10000.0;
  auto filtered = MakeBand(p);
  auto whole = MakeBand(p);
  for (int i = 0; i < 9600; ++i)
  {
    const double x = 0.5 * Sine(50.0, i);
    filtered->Process(0, false, false, true, x, x, x, x);
    whole->Process(0, false, false, false, x, x, x, x);
  }
  EXPECT_GT(filtered->gainComputer.output, 0.99);
  EXPECT_LT(whole->gainComputer.output, 0.5);
}

// Peaks are taken after 4800 samples to skip the fade-in. Soloing a 5 kHz high shelf passes 50 Hz
// at Omega = 50 / 5000 = 0.01, while the 0 dB band itself passes the tone at full level.
TEST(CDynamicEQBand, SoloPassesTheBandThroughItsMatchedFilter)
{
  BandParams p;
  p.type = kHighShelf;
  p.freq = 5000.0;
  auto solo = MakeBand(p);
  auto plain = MakeBand(p);
  double soloPeak = 0.0, plainPeak = 0.0;
  for (int i = 0; i < 9600; ++i)
  {
    const double x = Sine(50.0, i);
    solo->Process(0, true, true, true, x, x, x, x);
    plain->Process(0, true, false, true, x, x, x, x);
    if (i > 4800)
    {
      soloPeak = std::max(soloPeak, std::fabs(solo->outL));
      plainPeak = std::max(plainPeak, std::fabs(plain->outR));
    }
  }
  // Analogue high-pass at Omega = 0.01, Q 1: about -80 dB.
  EXPECT_NEAR(20.0 * std::log10(soloPeak), 20.0 * std::log10(1e-4 / std::hypot(1.0 - 1e-4, 1e-2)), 0.5);
  EXPECT_NEAR(plainPeak, 1.0, 1e-3);
}

// Mode 7 matches no channel mode; even with +12 dB and solo on, the inputs come out exactly.
TEST(CDynamicEQBand, UnknownChannelModePassesThrough)
{
  BandParams p;
  p.gainDb = 12.0;
  auto band = MakeBand(p);
  band->Process(7, false, true, true, 0.25, -0.5, 1.0, 1.0);
  EXPECT_EQ(band->outL, 0.25);
  EXPECT_EQ(band->outR, -0.5);
}

// Without oversampling at 32 kHz a 20 kHz band lies above Nyquist.
TEST(CDynamicEQBand, HighBandCannotTurnUnstableAtLowRates)
{
  // Each type, static and dynamic, with solo on, must keep finite output below 100 for one second
  // of noise.
  for (uint32_t type : {0u, 1u, 2u})
    for (bool isStatic : {true, false})
    {
      BandParams p;
      p.type = type;
      p.freq = 20000.0;
      p.gainDb = 12.0;
      p.Q = 0.3;
      p.ratio = 0.5;
      auto band = MakeBand(p, 32000.0);
      double peak = 0.0;
      unsigned r = 7;
      for (int i = 0; i < 32000; ++i)
      {
        // Linear congruential noise from seed 7. The top 24 bits scaled by 2^-23 and shifted by -1
        // give x in [-1, 1).
        r = r * 1103515245u + 12345u;
        const double x = (r >> 8) / 8388608.0 - 1.0;
        band->Process(0, isStatic, true, true, x, -x, x, x);
        peak = std::max({peak, std::fabs(band->outL), std::fabs(band->outR)});
      }
      EXPECT_TRUE(std::isfinite(peak)) << type << isStatic;
      EXPECT_LT(peak, 100.0) << type << isStatic;
    }
}

// The two detector and two listen biquads of a low shelf must equal, bit for bit, a matched
// low-pass designed on its own at the same frequency, Q and rate.
TEST(CDynamicEQBand, SharedDesignsEqualTheirOwnDesign)
{
  BandParams p;
  p.type = kLowShelf;
  p.freq = 777.0;
  p.Q = 0.6;
  auto band = MakeBand(p);
  CBiquad ref;
  ref.Design(kBiquadMatchedLowPass, 777.0, 0.0, 0.6, kFs);
  for (const CBiquad* s : {&band->detector1, &band->detector2, &band->listen1, &band->listen2})
  {
    EXPECT_EQ(s->b0, ref.b0);
    EXPECT_EQ(s->b1, ref.b1);
    EXPECT_EQ(s->a1, ref.a1);
    EXPECT_EQ(s->a2, ref.a2);
  }
  // Butterworth order 2: first stage Q 1/(2 cos(pi/4)), the rest 1/sqrt(2).
  for (const CButterworthBank* bank : {&band->butterworth1, &band->butterworth2})
    for (const auto& pr : bank->pair)
      for (int j = 0; j < 8; ++j)
        for (int c = 0; c < 2; ++c)
        {
          // Every stage of each bank, both channels and both filters of each pair, is compared
          // with a direct design at the expected Q.
          const double q = j == 0 ? 1.0 / (2.0 * std::cos(M_PI / 4.0)) : 0.7071067811865476;
          CBiquad hp, lp;
          hp.Design(kBiquadHighPass, 777.0, 0.0, q, kFs);
          lp.Design(kBiquadLowPass, 777.0, 0.0, q, kFs);
          ASSERT_EQ(pr.highPass.stage[j][c].b0, hp.b0);
          ASSERT_EQ(pr.highPass.stage[j][c].a1, hp.a1);
          ASSERT_EQ(pr.lowPass.stage[j][c].b0, lp.b0);
          ASSERT_EQ(pr.lowPass.stage[j][c].a2, lp.a2);
        }
}

// A band is set up on every parameter change; its Butterworth banks keep
// their design for the same frequency and rate, but a rate change clears
// them, and the next set-up at the old frequency must design them again.
TEST(CDynamicEQBand, ButterworthBanksFollowEverySetUp)
{
  BandParams p;
  p.freq = 777.0;
  auto band = MakeBand(p);
  const auto set = [&](double freq) {
    band->SetParams(p.type, p.thresholdDb, p.ratio, p.attackMs, p.releaseMs, p.rangeDb, freq, p.Q, p.gainDb);
  };
  // Stage 3 of channel 1 in every pair of both banks stands for the whole design.
  const auto expectDesign = [&](double freq, double fs, const char* when) {
    CBiquad hp, lp;
    hp.Design(kBiquadHighPass, freq, 0.0, 0.7071067811865476, fs);
    lp.Design(kBiquadLowPass, freq, 0.0, 0.7071067811865476, fs);
    for (const CButterworthBank* bank : {&band->butterworth1, &band->butterworth2})
      for (const auto& pr : bank->pair)
      {
        ASSERT_EQ(pr.highPass.stage[3][1].b0, hp.b0) << when;
        ASSERT_EQ(pr.highPass.stage[3][1].a1, hp.a1) << when;
        ASSERT_EQ(pr.lowPass.stage[3][1].b1, lp.b1) << when;
        ASSERT_EQ(pr.lowPass.stage[3][1].a2, lp.a2) << when;
      }
  };
  expectDesign(777.0, kFs, "first set-up");
  set(2000.0);
  expectDesign(2000.0, kFs, "another frequency");
  set(777.0);
  expectDesign(777.0, kFs, "back to the first");
  // Setting the same rate again must not stop the next set-up from keeping a valid design.
  band->SetSampleRate(kFs);
  set(777.0);
  expectDesign(777.0, kFs, "after a set-up at the same rate");
  // A new rate must lead the next set-up at the same frequency to a design at 44.1 kHz.
  band->SetSampleRate(44100.0);
  set(777.0);
  expectDesign(777.0, 44100.0, "after a rate change");
}

// After 100 samples of signal, a SetParams that changes every parameter must leave the audio
// filter input history, the detector output history and the gain computer state exactly as they
// were.
TEST(CDynamicEQBand, ParameterChangeKeepsFilterHistory)
{
  BandParams p;
  p.gainDb = 6.0;
  auto band = MakeBand(p);
  for (int i = 0; i < 100; ++i)
    band->Process(0, false, false, true, Sine(1000.0, i), Sine(900.0, i), 1.0, 1.0);
  const double x1 = band->audioFilter.x1, d1 = band->detector1.y1, state = band->gainComputer.state;
  band->SetParams(kHighShelf, -10.0, 2.0, 5.0, 20.0, -6.0, 3000.0, 2.0, -3.0);
  EXPECT_EQ(band->audioFilter.x1, x1);
  EXPECT_EQ(band->detector1.y1, d1);
  EXPECT_EQ(band->gainComputer.state, state);
}
