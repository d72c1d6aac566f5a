#include "dsp/CLevelMeter.h"
#include "dsp/DspMath.h"
#include "tests/support/Noise.h"
#include "tests/support/SectionResponse.h"
#include "tests/support/ReferenceMeters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;
using dspmath::kPi;

double Sine(double amp, double freq, int n)
{
  return amp * std::sin(2.0 * kPi * freq * n / kFs);
}

// The bit pattern, so that equal NaNs compare equal.
uint64_t Bits(double x)
{
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

double ToDb(double x)
{
  return 20.0 * std::log10(x);
}
}  // namespace

TEST(CKWeightingStage, GivesThePublishedLoudnessWeightingAt48k)
{
  CKWeightingStage pre, rlb;
  pre.DesignPreFilter(kFs);
  rlb.DesignRlbHighPass(kFs);
  // Coefficients of the two-stage loudness weighting as published for 48 kHz.
  EXPECT_NEAR(pre.b0, 1.53512485958697, 1e-9);
  EXPECT_NEAR(pre.b1, -2.69169618940638, 1e-9);
  EXPECT_NEAR(pre.b2, 1.19839281085285, 1e-9);
  EXPECT_NEAR(pre.a1, -1.69065929318241, 1e-9);
  EXPECT_NEAR(pre.a2, 0.73248077421585, 1e-9);
  EXPECT_NEAR(rlb.b0, 1.0, 1e-9);
  EXPECT_NEAR(rlb.b1, -2.0, 1e-9);
  EXPECT_NEAR(rlb.b2, 1.0, 1e-9);
  EXPECT_NEAR(rlb.a1, -1.99004745483398, 1e-9);
  EXPECT_NEAR(rlb.a2, 0.99007225036621, 1e-9);
}

TEST(CLevelMeter, SetMeterModeTable)
{
  struct Row
  {
    int guiMode;
    uint32_t kind;
    double offsetGain;
    int32_t holdSamples;
  };
  const Row rows[] = {
      {0, kMeterPeak, 1.0, 4800},
      {1, kMeterRms, std::pow(10.0, 3.0 / 20.0), 0},
      {2, kMeterLoudnessMomentary, 1.0, 0},
      {3, kMeterLoudnessShortTerm, 1.0, 0},
      {4, kMeterVu, std::pow(10.0, 18.0 / 20.0), 0},
      {5, kMeterPeak, 1.0, 4800},
      {-1, kMeterPeak, 1.0, 4800},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.guiMode);
    CLevelMeter m;
    m.SetMeterMode(r.guiMode, kFs);
    EXPECT_EQ(m.GetKind(), r.kind);
    EXPECT_NEAR(m.GetOffsetGain(), r.offsetGain, 1e-12);
    EXPECT_EQ(m.GetHoldSamples(), r.holdSamples);
  }
}

TEST(CLevelMeter, OffsetOf144DbOrMoreGivesZeroGain)
{
  CLevelMeter m;
  m.Init(kMeterPeak, 0, 0, 0, 0, 144.0, kFs, 0);
  EXPECT_EQ(m.GetOffsetGain(), 0.0);
  EXPECT_EQ(m.GetOffsetDb(), -144.0);
  m.Init(kMeterPeak, 0, 0, 0, 0, 143.0, kFs, 0);
  EXPECT_NEAR(m.GetOffsetGain(), std::pow(10.0, -143.0 / 20.0), 1e-20);
}

TEST(CLevelMeter, PeakImpulseHoldsThenReleases20DbPer300Ms)
{
  CLevelMeter m;
  m.SetMeterMode(0, kFs);
  const double r = std::pow(10.0, -1.0 / (0.3 * kFs));
  for (int n = 0; n <= 19200; ++n)
  {
    m.Process(0, n == 0 ? 1.0 : 0.0, 0.0);
    if (n <= 4800)
    {
      ASSERT_EQ(m.GetValue(), 1.0) << n;  // held for 0.1 s after the first falling sample
    }
    else if (n == 4801)
    {
      EXPECT_NEAR(m.GetValue(), r, 1e-15);
    }
  }
  EXPECT_NEAR(m.GetValue(), 0.1, 1e-9);
  EXPECT_EQ(m.GetMax(), 1.0);
}

TEST(CLevelMeter, NewRiseRestartsTheHold)
{
  CLevelMeter m;
  m.SetMeterMode(0, kFs);
  m.Process(0, 1.0, 0.0);
  for (int n = 0; n < 6000; ++n)
    m.Process(0, 0.0, 0.0);
  const double fallen = m.GetValue();
  ASSERT_LT(fallen, 1.0);
  m.Process(0, 0.9, 0.0);  // rises above the falling reading
  EXPECT_EQ(m.GetValue(), 0.9);
  for (int n = 0; n < 4800; ++n)
    m.Process(0, 0.0, 0.0);
  EXPECT_EQ(m.GetValue(), 0.9);
  m.Process(0, 0.0, 0.0);
  EXPECT_LT(m.GetValue(), 0.9);
  EXPECT_EQ(m.GetMax(), 1.0);
}

TEST(CLevelMeter, AttackFollowsTheOnePoleTime)
{
  CLevelMeter m;
  m.Init(kMeterPeak, 0, 0.01, 0, 0.3, 0, kFs, 0);
  for (int n = 0; n < 480; ++n)
    m.Process(0, 1.0, 1.0);
  // 10^(-1/(t fs)) per sample: 20 dB closer to the target after t
  EXPECT_NEAR(m.GetValue(), 0.9, 1e-12);
}

TEST(CLevelMeter, RmsOfFullScaleSineSettlesAtOneOverSqrt2)
{
  CLevelMeter m;
  m.SetMeterMode(1, kFs);
  for (int n = 0; n < 48000; ++n)
  {
    const double x = Sine(1.0, 1000.0, n);
    m.Process(0, x, x);
  }
  EXPECT_NEAR(m.GetValue(), 1.0 / std::sqrt(2.0), 1e-6);
  // Shown 3 dB up: 3 dB less the 3.01 dB of the sine's crest factor.
  EXPECT_NEAR(ToDb(m.GetValue() * m.GetOffsetGain()), 3.0 - 10.0 * std::log10(2.0), 1e-6);
}

TEST(CLevelMeter, RectifyingKindsOfAUnitSine)
{
  // Steady reading of a unit 1 kHz sine on both channels: RMS sum sqrt(2 x 1/2);
  // average = rectified mean x pi/2; VU and fast ballistics settle (DC of the two
  // poles with the s2/2.01 feedback) at s2 = mean x 2.01/3.01, times 3 pi/4.
  // The rectified mean is that of the 48 samples of one period (about 2/pi).
  double rectMean = 0.0;
  for (int n = 0; n < 48; ++n)
    rectMean += std::fabs(Sine(1.0, 1000.0, n)) / 48.0;
  ASSERT_NEAR(rectMean, 2.0 / kPi, 1e-3);
  const double vuSettled = rectMean * (2.01 / 3.01) * (3.0 * kPi / 4.0);
  struct Row
  {
    uint32_t kind;
    double windowS;
    double expected;
    double tol;
  };
  const Row rows[] = {
      {kMeterRmsSum, 0.3, 1.0, 1e-9},
      {kMeterAverage, 0.3, rectMean * kPi / 2.0, 1e-9},
      {kMeterVu, 0.27, vuSettled, 1e-6},
      {kMeterFastBallistic, 0.0, vuSettled, 1e-6},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.kind);
    CLevelMeter m;
    m.Init(r.kind, r.windowS, 0, 0, 0, 0, kFs, 0);
    double mean = 0.0;
    for (int n = 0; n < 3 * 48000; ++n)
    {
      const double x = Sine(1.0, 1000.0, n);
      m.Process(0, x, x);
      if (n >= 3 * 48000 - 48)
        mean += m.GetValue() / 48.0;  // one period
    }
    EXPECT_NEAR(mean, r.expected, r.tol);
  }
}

TEST(CLevelMeter, VuReadsZeroDbForASinePeakingAtMinus18Dbfs)
{
  CLevelMeter m;
  m.SetMeterMode(4, kFs);
  const double amp = std::pow(10.0, -18.0 / 20.0);
  for (int n = 0; n < 3 * 48000; ++n)
  {
    const double x = Sine(amp, 1000.0, n);
    m.Process(0, x, x);
  }
  EXPECT_NEAR(ToDb(m.GetValue() * m.GetOffsetGain()), 0.0, 0.05);
}

TEST(CLevelMeter, EbuMomentaryOfMinus20DbfsSine)
{
  // Reference: the sine's power through the published 48 kHz weighting.
  const double h = std::abs(SectionResponse(1.53512485958697, -2.69169618940638, 1.19839281085285, 1.0,
                                            -1.69065929318241, 0.73248077421585, 1000.0, kFs) *
                            SectionResponse(1.0, -2.0, 1.0, 1.0, -1.99004745483398, 0.99007225036621, 1000.0, kFs));
  const double expectedLufs = -0.691 + 10.0 * std::log10(2.0 * 0.5 * 0.1 * 0.1 * h * h);
  ASSERT_NEAR(expectedLufs, -19.99, 0.01);

  CLevelMeter m;
  m.SetMeterMode(2, kFs);
  double firstNonZero = 0.0;
  for (int n = 0; n < 48000; ++n)
  {
    const double x = Sine(0.1, 1000.0, n);
    m.Process(0, x, x);
    if (firstNonZero == 0.0 && m.GetValue() > 0.0)
      firstNonZero = m.GetValue();
  }
  EXPECT_NEAR(ToDb(m.GetValue()), expectedLufs, 0.005);
  // The window still filling: a third of the power, about 4.8 dB low.
  EXPECT_NEAR(ToDb(firstNonZero), expectedLufs + 10.0 * std::log10(4801.0 / 14400.0), 0.05);
}

TEST(CLevelMeter, LoudnessBlocksRenewOnTheStrictHopTest)
{
  for (int guiMode : {2, 3})
  {
    const double windowS = guiMode == 2 ? 0.3 : 3.0;
    const double overlap = 1.0 - 0.1 / windowS;
    const double bound = (1.0 - overlap) * static_cast<int32_t>(windowS * kFs);
    const int hop = static_cast<int>(std::floor(bound)) + 1;
    // The bound lands a hair above 4800 for 0.3 s and a hair below for 3 s.
    EXPECT_EQ(hop, guiMode == 2 ? 4801 : 4800);
    SCOPED_TRACE(guiMode);

    CLevelMeter m;
    m.SetMeterMode(guiMode, kFs);
    NoiseGenerator noise(12345);
    double last = 0.0;
    for (int n = 0; n < 4 * 48000; ++n)
    {
      m.Process(0, 0.5 * noise.Next(), 0.5 * noise.Next());
      const bool renewal = (n + 1) % hop == 0;
      ASSERT_EQ(m.GetValue() != last, renewal) << n;
      last = m.GetValue();
    }
  }
}

TEST(CLevelMeter, SwitchingFromRmsToLoudnessKeepsFullLevel)
{
  CLevelMeter fresh;
  fresh.SetMeterMode(2, kFs);
  CLevelMeter switched;
  switched.SetMeterMode(1, kFs);
  switched.Process(0, 0.5, 0.5);
  switched.SetMeterMode(2, kFs);
  for (int n = 0; n < 48000; ++n)
  {
    const double x = Sine(0.1, 1000.0, n);
    fresh.Process(0, x, x);
    switched.Process(0, x, x);
    ASSERT_EQ(switched.GetValue(), fresh.GetValue()) << n;
  }
  EXPECT_GT(fresh.GetValue(), 0.0);
}

TEST(CLevelMeter, ChannelSelectionZeroesOrCopies)
{
  // Selectors 1/3 pick the first channel, 2/4 the second; zeroing kinds drop the
  // other channel, copying kinds show the picked one on both.
  const struct
  {
    uint32_t kind;
    bool zeroes;
  } kinds[] = {{kMeterRmsSum, true},   {kMeterRms, false},     {kMeterLoudnessMomentary, true},
               {kMeterLoudnessShortTerm, true}, {kMeterVu, false}, {kMeterAverage, false},
               {kMeterPeak, true},     {kMeterFastBallistic, false}};
  const std::function<void(double&, double&)> firstZero = [](double&, double& r) { r = 0.0; };
  const std::function<void(double&, double&)> secondZero = [](double& l, double&) { l = 0.0; };
  const std::function<void(double&, double&)> firstCopy = [](double& l, double& r) { r = l; };
  const std::function<void(double&, double&)> secondCopy = [](double& l, double& r) { l = r; };
  const std::function<void(double&, double&)> both = [](double&, double&) {};

  for (const auto& k : kinds)
  {
    for (int sel : {0, 1, 2, 3, 4, 5, -1})
    {
      SCOPED_TRACE(testing::Message() << "kind " << k.kind << " sel " << sel);
      const bool first = sel == 1 || sel == 3;
      const bool second = sel == 2 || sel == 4;
      const auto& expect = first ? (k.zeroes ? firstZero : firstCopy)
                                 : second ? (k.zeroes ? secondZero : secondCopy) : both;
      CLevelMeter m, ref;
      m.Init(k.kind, 0.3, 0.0, 0.0, 0.05, 0.0, kFs, 0.0);
      ref.Init(k.kind, 0.3, 0.0, 0.0, 0.05, 0.0, kFs, 0.0);
      for (int n = 0; n < 20000; ++n)
      {
        double l = Sine(0.8, 1000.0, n);
        double r = Sine(0.3, 3100.0, n);
        m.Process(sel, l, r);
        expect(l, r);
        ref.Process(0, l, r);
        ASSERT_EQ(m.GetValue(), ref.GetValue()) << n;
      }
      EXPECT_GT(m.GetValue(), 0.0);
    }
  }
}

TEST(CLevelMeter, SelectedChannelClosedForms)
{
  CLevelMeter peak;
  peak.SetMeterMode(0, kFs);
  peak.Process(1, 0.2, -0.9);
  EXPECT_EQ(peak.GetValue(), 0.2);
  peak.Reset();
  peak.Process(4, 0.2, -0.9);
  EXPECT_EQ(peak.GetValue(), 0.9);

  CLevelMeter rms;
  rms.SetMeterMode(1, kFs);
  for (int n = 0; n < 48000; ++n)
    rms.Process(2, 0.0, Sine(1.0, 1000.0, n));
  EXPECT_NEAR(rms.GetValue(), 1.0 / std::sqrt(2.0), 1e-6);
}

TEST(CLevelMeter, ResetRestartsLikeAFreshMeter)
{
  for (int guiMode : {0, 1, 2, 3, 4})
  {
    SCOPED_TRACE(guiMode);
    CLevelMeter used, fresh;
    used.SetMeterMode(guiMode, kFs);
    fresh.SetMeterMode(guiMode, kFs);
    NoiseGenerator noise(12345);
    for (int n = 0; n < 30000; ++n)
      used.Process(0, 0.5 * noise.Next(), 0.5 * noise.Next());
    used.Reset();
    EXPECT_EQ(used.GetValue(), 0.0);
    EXPECT_EQ(used.GetMax(), 0.0);
    EXPECT_EQ(used.GetKind(), fresh.GetKind());
    EXPECT_EQ(used.GetOffsetGain(), fresh.GetOffsetGain());
    for (int n = 0; n < 30000; ++n)
    {
      const double l = 0.5 * noise.Next(), r = 0.5 * noise.Next();
      used.Process(0, l, r);
      fresh.Process(0, l, r);
      ASSERT_EQ(used.GetValue(), fresh.GetValue()) << n;
    }
  }
}

TEST(CLevelMeter, DelayShiftsTheInputAndIsLimitedToOneSecond)
{
  const struct
  {
    double delayMs;
    int expectedAt;
  } rows[] = {{10.0, 480}, {0.0, 0}, {2000.0, 48000}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.delayMs);
    CLevelMeter m;
    m.Init(kMeterPeak, 0, 0, 0, 0, 0, kFs, row.delayMs);
    int firstHit = -1;
    for (int n = 0; n <= 48000 && firstHit < 0; ++n)
    {
      m.Process(0, n == 0 ? 0.5 : 0.0, n == 0 ? -0.25 : 0.0);
      if (m.GetValue() > 0.0)
        firstHit = n;
    }
    EXPECT_EQ(firstHit, row.expectedAt);
    EXPECT_EQ(m.GetValue(), 0.5);
  }
}

TEST(CLevelMeter, DefaultConstructedMeterIsSilentSumRms)
{
  CLevelMeter m;
  EXPECT_EQ(m.GetKind(), kMeterRmsSum);
  EXPECT_EQ(m.GetValue(), 0.0);
  EXPECT_EQ(m.GetMax(), 0.0);
  m.Process(0, 0.0, 0.0);
  EXPECT_EQ(m.GetValue(), 0.0);
}

TEST(CLevelMeter, KindAboveSevenReadsZero)
{
  CLevelMeter m;
  m.Init(8, 0.3, 0, 0, 0, 0, kFs, 0);
  m.Process(0, 1.0, 1.0);
  EXPECT_EQ(m.GetValue(), 0.0);
}

// The block form carries every running state across its blocks: readings,
// held maxima and the per-frame readings it hands out equal those of the
// same signal fed frame by frame, for every kind, channel selection and delay.
TEST(CLevelMeter, BlocksReadAsFrameByFrame)
{
  const int n = 30000;
  std::vector<double> L(n), R(n);
  NoiseGenerator noise(12345);
  for (int i = 0; i < n; ++i)
  {
    // Bursts and gaps, so that holds, releases and window renewals all happen.
    const double gate = (i / 3000) % 2 ? 1.0 : 0.05;
    L[i] = gate * (Sine(0.7, 1000.0, i) + 0.1 * noise.Next());
    R[i] = gate * (Sine(0.4, 300.0, i) + 0.1 * noise.Next());
  }
  const int blocks[] = {1, 17, 256, 4000, 333};
  for (uint32_t kind = 0; kind <= 8; ++kind)
    for (int sel = 0; sel <= 4; ++sel)
    {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << ", channel selection " << sel);
      CLevelMeter block, frame;
      block.Init(kind, 0.3, 0.01, 0.05, 0.2, -3.0, kFs, 2.0);
      frame.Init(kind, 0.3, 0.01, 0.05, 0.2, -3.0, kFs, 2.0);
      std::vector<double> readings;
      int pos = 0;
      for (int k = 0; pos < n; ++k)
      {
        const int count = std::min(blocks[k % 5], n - pos);
        readings.clear();
        block.ProcessBlock(sel, L.data() + pos, R.data() + pos, count,
                           [&](double v, int frames) { readings.insert(readings.end(), size_t(frames), v); });
        for (int i = 0; i < count; ++i)
        {
          frame.Process(sel, L[pos + i], R[pos + i]);
          ASSERT_EQ(readings[size_t(i)], frame.GetValue()) << "frame " << pos + i;
        }
        ASSERT_EQ(block.GetValue(), frame.GetValue());
        ASSERT_EQ(block.GetMax(), frame.GetMax());
        pos += count;
      }
    }
}

// A window cleared (by Clear, or by Configure at the same length) after any
// number of samples drops only zeros until it has filled again.
TEST(CMeanSquareWindow, ClearedWindowDropsOnlyZerosUntilFullAgain)
{
  const std::vector<std::pair<const char*, void (*)(CMeanSquareWindow&)>> clears = {
      {"Clear", [](CMeanSquareWindow& w) { w.Clear(); }},
      {"Configure at the same length", [](CMeanSquareWindow& w) { w.Configure(8.0, 0.5, 1.0); }},
  };
  for (const auto& [name, clear] : clears)
    for (const int before : {0, 3, 7, 8, 13, 20})
    {
      CMeanSquareWindow w;
      w.Configure(8.0, 0.5, 1.0);
      ASSERT_EQ(w.length, 8);
      for (int i = 0; i < before; ++i)
        w.ProcessValue(100.0 + i);
      clear(w);
      for (int i = 0; i < 8; ++i)
      {
        w.ProcessValue(1.0);
        EXPECT_EQ(w.dropped, 0.0) << name << ", " << before << " before, sample " << i;
      }
      EXPECT_EQ(w.sum, 8.0) << name << ", " << before << " before";
    }
}

// A window made shorter or longer after any number of samples starts empty at
// its new length (a shorter one must not clear up to the old write position).
TEST(CMeanSquareWindow, ReconfiguredToAnotherLengthStartsEmpty)
{
  for (const double seconds : {2.0, 3.0, 16.0})
    for (const int before : {0, 5, 7, 8, 13})
    {
      CMeanSquareWindow w;
      w.Configure(8.0, 0.5, 1.0);
      for (int i = 0; i < before; ++i)
        w.ProcessValue(100.0 + i);
      w.Configure(seconds, 0.5, 1.0);
      ASSERT_EQ(w.length, int32_t(seconds));
      for (int i = 0; i < w.length; ++i)
      {
        w.ProcessValue(1.0);
        EXPECT_EQ(w.dropped, 0.0) << seconds << " s, " << before << " before, sample " << i;
      }
      EXPECT_EQ(w.sum, seconds) << seconds << " s, " << before << " before";
    }
}
// The peak kind's block form skips held stretches a chunk at a time and runs
// two meters side by side; its readings (every frame's, handed out in runs),
// values and maxima stay those of the plain formulas, for every channel
// selection pair and block length, through rises, holds, releases, silence
// and non-finite samples.
TEST(CLevelMeter, PeakBlocksAndPairsMatchThePlainFormulas)
{
  const int n = 40000;
  std::vector<double> L(n), R(n), L2(n), R2(n);
  NoiseGenerator noise(777);
  for (int i = 0; i < n; ++i)
  {
    // Loud bursts, long quiet stretches (holds end, releases run) and
    // single spikes that rise above a falling reading.
    const double gate = (i / 7000) % 2 ? 0.9 : 0.02;
    L[i] = gate * noise.Next();
    R[i] = gate * Sine(0.8, 200.0, i);
    L2[i] = (i % 5000 == 4321) ? -0.7 : 0.3 * Sine(1.0, 50.0, i) * ((i / 9000) % 2);
    R2[i] = 0.5 * noise.Next();
  }
  L[12345] = std::numeric_limits<double>::quiet_NaN();
  R[23456] = std::numeric_limits<double>::infinity();
  // A NaN beside a new peak: the peak still counts as a rise.
  L2[30001] = 0.95;
  R2[30001] = std::numeric_limits<double>::quiet_NaN();

  struct SelPair
  {
    int a, b;
  };
  const SelPair sels[] = {{0, 0}, {1, 2}, {3, 4}, {2, 1}};
  const int blocks[] = {1, 16, 17, 256, 4097};
  for (const SelPair sel : sels)
    for (const int block : blocks)
    {
      SCOPED_TRACE(::testing::Message() << "selections " << sel.a << "/" << sel.b << ", block " << block);
      CLevelMeter single, a, b;
      for (CLevelMeter* m : {&single, &a, &b})
        m->SetMeterMode(0, kFs);
      ReferencePeakMeter refSingle = ReferencePeakMeter::PeakMode(kFs);
      ReferencePeakMeter refA = refSingle, refB = refSingle;
      std::vector<double> got, gotA, gotB;
      const auto into = [](std::vector<double>& v) {
        return [&v](double reading, int frames) { v.insert(v.end(), size_t(frames), reading); };
      };
      for (int pos = 0; pos < n; pos += block)
      {
        const int count = std::min(block, n - pos);
        got.clear();
        gotA.clear();
        gotB.clear();
        single.ProcessBlock(sel.a, L.data() + pos, R.data() + pos, count, into(got));
        CLevelMeter::ProcessPair(a, sel.a, L.data() + pos, R.data() + pos, into(gotA), b, sel.b, L2.data() + pos,
                                 R2.data() + pos, into(gotB), count);
        ASSERT_EQ(got.size(), size_t(count));
        ASSERT_EQ(gotA.size(), size_t(count));
        ASSERT_EQ(gotB.size(), size_t(count));
        for (int i = 0; i < count; ++i)
        {
          const double expectA = refA.Step(sel.a, L[pos + i], R[pos + i]);
          const double expectB = refB.Step(sel.b, L2[pos + i], R2[pos + i]);
          refSingle.Step(sel.a, L[pos + i], R[pos + i]);
          ASSERT_EQ(Bits(got[size_t(i)]), Bits(expectA)) << "frame " << pos + i;
          ASSERT_EQ(Bits(gotA[size_t(i)]), Bits(expectA)) << "frame " << pos + i;
          ASSERT_EQ(Bits(gotB[size_t(i)]), Bits(expectB)) << "frame " << pos + i;
        }
        ASSERT_EQ(Bits(single.GetValue()), Bits(refSingle.smoothed));
        ASSERT_EQ(Bits(single.GetMax()), Bits(refSingle.max));
        ASSERT_EQ(Bits(a.GetValue()), Bits(refA.smoothed));
        ASSERT_EQ(Bits(a.GetMax()), Bits(refA.max));
        ASSERT_EQ(Bits(b.GetValue()), Bits(refB.smoothed));
        ASSERT_EQ(Bits(b.GetMax()), Bits(refB.max));
      }
    }
}

// A pair of meters of another kind, or with a delay, runs each meter's own
// block form in turn: the same readings as two separate meters.
TEST(CLevelMeter, PairOfOtherKindsReadsAsTwoMeters)
{
  const int n = 6000;
  std::vector<double> L(n), R(n);
  for (int i = 0; i < n; ++i)
  {
    L[i] = Sine(0.6, 440.0, i);
    R[i] = Sine(0.3, 1000.0, i);
  }
  for (int mode = 1; mode <= 4; ++mode)
  {
    SCOPED_TRACE(::testing::Message() << "meter mode " << mode);
    CLevelMeter a, b, soloA, soloB;
    for (CLevelMeter* m : {&a, &b, &soloA, &soloB})
      m->SetMeterMode(mode, kFs);
    const auto none = [](double, int) {};
    for (int pos = 0; pos < n; pos += 500)
    {
      CLevelMeter::ProcessPair(a, 1, L.data() + pos, R.data() + pos, none, b, 2, L.data() + pos, R.data() + pos,
                               none, 500);
      soloA.ProcessBlock(1, L.data() + pos, R.data() + pos, 500, none);
      soloB.ProcessBlock(2, L.data() + pos, R.data() + pos, 500, none);
    }
    EXPECT_EQ(a.GetValue(), soloA.GetValue());
    EXPECT_EQ(b.GetValue(), soloB.GetValue());
    EXPECT_EQ(a.GetMax(), soloA.GetMax());
    EXPECT_EQ(b.GetMax(), soloB.GetMax());
  }
}
