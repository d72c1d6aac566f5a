/*
 * Exercises CSpectrumAnalyzer end to end: Init and SetSampleRate sizing and validation, the speed
 * coefficients, the rule that turns ring samples into frames, channel selection in Feed, the delay
 * line, the average, maximum and smoothed spectra, and the display grid with MapSpectrumToDisplay.
 * The fixture builds a 48 kHz analyser with 4096 bins and an 8192-point transform. Samples go in
 * through Feed. CollectFrames moves whole hops out of the ring into a pending store,
 * TransformFrames turns them into spectra, and ProcessFrames does both. Several tests check that
 * splitting these steps, or running Feed on another thread, changes no result.
 */
#include "dsp/CSpectrumAnalyzer.h"

#include "dsp/DspMath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using dspmath::kPi;

// Builds n samples of a sine at freq Hz for sample rate fs; start shifts the sample index, so a
// call with start = n continues the wave where an n-sample call left off.
std::vector<double> Sine(int n, double freq, double fs, double amp = 1.0, int start = 0)
{
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i)
    x[i] = amp * std::sin(2.0 * kPi * freq * (start + i) / fs);
  return x;
}

// Feeds x as a single channel: one pointer, channel 0, no mid/side.
void FeedMono(CSpectrumAnalyzer& a, const std::vector<double>& x)
{
  const double* ch[1] = {x.data()};
  a.Feed(ch, static_cast<int32_t>(x.size()), 1, 0, false);
}

void FeedConstant(CSpectrumAnalyzer& a, int n, double value)
{
  FeedMono(a, std::vector<double>(n, value));
}

// SetUp asserts that Init succeeds, so a failed Init stops each test before its body runs.
class Analyzer48k : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(a.Init(48000.0, 4096, 8192)); }
  CSpectrumAnalyzer a;
};
} // namespace

TEST_F(Analyzer48k, InitSetsSizesSpeedAndGrid)
{
  EXPECT_TRUE(a.IsInitialised());
  EXPECT_EQ(a.GetNumBins(), 4096);
  EXPECT_EQ(a.GetFFTLength(), 8192);
  // The hop is an eighth of the transform length: 8192 / 8 = 1024, and in the next test 32768 / 8
  // = 4096.
  EXPECT_EQ(a.GetHop(), 1024);
  // Two seconds of the rate: 2 * 48000.
  EXPECT_EQ(a.GetRingLength(), 96000);
  EXPECT_EQ(a.GetRingCount(), 0);
  EXPECT_EQ(a.GetDelay(), 0);
  // The average count reads 1 before any frame; the hop test shows two frames raising it to 3.
  EXPECT_EQ(a.GetAverageCount(), 1u);
  // 1 s at 60 fps: K = trunc(4096 / 240) = 17, c = 10^(-17 / 480).
  EXPECT_NEAR(a.GetFallCoef(), 0.9216867, 1e-7);
  EXPECT_DOUBLE_EQ(a.GetFallCoef(), std::pow(10.0, -17.0 / 480.0));
  // One SetSpeed time sets rise and fall to the same coefficient.
  EXPECT_EQ(a.GetRiseCoef(), a.GetFallCoef());
  EXPECT_EQ(a.GetFallTime(), 1.0);

  const ScopeSpectrumSet s = a.GetSpectrumSet();
  // The default grid is the 134-point one that BuildFrequencyGrid(2) builds in the grid test.
  EXPECT_EQ(s.count, 134);
  // The sets are views: their pointers must be the analyser's own arrays.
  EXPECT_EQ(s.freqs, a.GetGridFreqs());
  EXPECT_EQ(s.max, a.GetDisplayMax());
  EXPECT_EQ(s.average, a.GetDisplayAverage());
  EXPECT_EQ(s.smoothed, a.GetDisplaySmoothed());
  const ScopeBinSet b = a.GetBinSet();
  EXPECT_EQ(b.count, 4096);
  EXPECT_EQ(b.max, a.GetMax());
  EXPECT_EQ(b.smoothed, a.GetSmoothed());
  EXPECT_EQ(b.average, a.GetAverage());
}

TEST(CSpectrumAnalyzer, RingHoldsTwoSecondsOfTheIntegerRate)
{
  CSpectrumAnalyzer a;
  ASSERT_TRUE(a.Init(96000.0, 4096, 8192));
  EXPECT_EQ(a.GetRingLength(), 192000);
  // 44100.9 is truncated to 44100 before doubling, giving 88200.
  ASSERT_TRUE(a.Init(44100.9, 16384, 32768));
  EXPECT_EQ(a.GetRingLength(), 88200);
  EXPECT_EQ(a.GetHop(), 4096);
}

TEST(CSpectrumAnalyzer, RefusesAbsurdRatesAndSizesAndKeepsItsState)
{
  CSpectrumAnalyzer a;
  // NaN, infinite, zero, negative and implausibly high rates are all refused, and the analyser
  // stays uninitialised.
  for (double fs : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0, -48000.0,
                    1e12})
    EXPECT_FALSE(a.Init(fs, 4096, 8192)) << fs;
  EXPECT_FALSE(a.IsInitialised());
  EXPECT_FALSE(a.SetSampleRate(48000.0)); // nothing to re-size yet

  // Once set up, each failing call must leave the rate, ring length and bin count as they were.
  ASSERT_TRUE(a.Init(48000.0, 4096, 8192));
  EXPECT_FALSE(a.Init(48000.0, 4096, 4096)); // length must be twice the bins
  EXPECT_FALSE(a.Init(48000.0, 3000, 6000)); // not a power of two
  EXPECT_FALSE(a.Init(48000.0, 0, 0));
  EXPECT_FALSE(a.SetSampleRate(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(a.SetSampleRate(1e12));
  EXPECT_EQ(a.GetSampleRate(), 48000.0);
  EXPECT_EQ(a.GetRingLength(), 96000);
  EXPECT_EQ(a.GetNumBins(), 4096);
}

TEST_F(Analyzer48k, SetSampleRateResizesResetsAndKeepsSpeed)
{
  // The speed set before the rate change must survive it exactly, while the 5000 fed samples must
  // be dropped.
  a.SetSpeed(0.25, 60.0);
  const double coef = a.GetFallCoef();
  FeedConstant(a, 5000, 1.0);
  ASSERT_TRUE(a.SetSampleRate(96000.0));
  EXPECT_EQ(a.GetRingLength(), 192000);
  EXPECT_EQ(a.GetRingCount(), 0);
  EXPECT_EQ(a.GetFallCoef(), coef);
  EXPECT_EQ(a.GetSpectrumSet().count, 134);
}

// One row of the speed table: bins for Init, seconds and fps for SetSpeed, and k the expected
// exponent numerator.
struct SpeedCase
{
  int32_t bins;
  double seconds;
  double fps;
  double k;
};

TEST(CSpectrumAnalyzer, SpeedCoefficientFollowsTheFrameRate)
{
  // k is trunc(bins / (4 fps)): 4096 / 240 gives 17, 16384 / 240 gives 68, and 4096 / 24 gives 170
  // at 6 fps; the 0.1 s case changes only the denominator.
  const SpeedCase cases[] = {{4096, 1.0, 60.0, 17}, {16384, 1.0, 60.0, 68}, {4096, 0.1, 60.0, 17},
                             {4096, 2.0, 6.0, 170}};
  for (const SpeedCase& c : cases)
  {
    CSpectrumAnalyzer a;
    ASSERT_TRUE(a.Init(48000.0, c.bins, 2 * c.bins));
    a.SetSpeed(c.seconds, c.fps);
    // The exponent's denominator is seconds * fs / 100: 480 for 1 s at 48 kHz, 960 for 2 s.
    const double expected = std::pow(10.0, -c.k / (c.seconds * 48000.0 / 100.0));
    EXPECT_NEAR(a.GetFallCoef(), expected, 1e-15) << c.bins << " " << c.seconds;
    EXPECT_EQ(a.GetRiseCoef(), a.GetFallCoef());
    EXPECT_EQ(a.GetRiseTime(), c.seconds);
  }
}

TEST_F(Analyzer48k, SpeedZeroMeansNoSmoothingAndBadFrameRateIsIgnored)
{
  a.SetSpeed(0.0, 60.0);
  EXPECT_EQ(a.GetFallCoef(), 0.0);
  EXPECT_EQ(a.GetRiseCoef(), 0.0);
  // A zero or NaN frame rate is ignored, so the coefficients and the time stay zero from the call
  // above.
  a.SetSpeed(1.0, 0.0);
  a.SetSpeed(1.0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(a.GetFallCoef(), 0.0);
  EXPECT_EQ(a.GetFallTime(), 0.0);

  // 8 * 1024 + 1 samples give eight frames.
  const auto x = Sine(8 * 1024 + 1, 3000.0, 48000.0);
  FeedMono(a, x);
  a.ProcessFrames();
  // With zero coefficients the smoothed spectrum must equal the magnitude bit for bit.
  for (int k = 0; k < 4096; ++k)
    ASSERT_EQ(a.GetSmoothed()[k], a.GetMagnitude()[k]) << k;
}

TEST_F(Analyzer48k, AFrameNeedsMoreThanOneHopAndTheRemainderStays)
{
  // Exactly one hop is not enough: frames are made only while more than 1024 samples are unread.
  FeedConstant(a, 1024, 0.5);
  EXPECT_EQ(a.ProcessFrames(), 0);
  EXPECT_FALSE(a.HasNewFrame());
  EXPECT_EQ(a.GetRingCount(), 1024);

  FeedConstant(a, 1536, 0.5); // 2560 unread
  // 2560 is more than one hop, so its two whole hops become frames and 512 samples stay.
  EXPECT_EQ(a.ProcessFrames(), 2);
  EXPECT_TRUE(a.HasNewFrame());
  EXPECT_EQ(a.GetRingCount(), 512);
  // The count rises by one per frame from its starting 1.
  EXPECT_EQ(a.GetAverageCount(), 3u);
}

// Hops that were due but found the pending store full are not held back by
// the more-than-one-hop rule once room is made.
TEST_F(Analyzer48k, HopsLeftForWantOfRoomAreTakenNextTime)
{
  const int hop = a.GetHop();
  // 92 hops plus one sample give 92 frames and leave one sample in the ring.
  FeedConstant(a, 92 * hop + 1, 0.1);
  ASSERT_EQ(a.CollectFrames(), 92);
  FeedConstant(a, 2 * hop - 1, 0.1);  // two hops due, room for one
  // The pending store holds 93 frames, so only one more fits and the ring keeps exactly one hop.
  ASSERT_EQ(a.CollectFrames(), 1);
  ASSERT_EQ(a.GetRingCount(), hop);
  // Transforming empties the pending store of all 93 frames.
  ASSERT_EQ(a.TransformFrames(), 93);
  // The leftover hop is taken now although it is not more than one hop.
  EXPECT_EQ(a.CollectFrames(), 1);
  EXPECT_EQ(a.GetRingCount(), 0);
}

TEST_F(Analyzer48k, UpdateDisplayOnlyAfterAStepThatComputedFrames)
{
  // 2049 samples give two frames and leave one sample, collected and transformed by hand.
  FeedMono(a, Sine(2049, 1000.0, 48000.0));
  ASSERT_EQ(a.CollectFrames(), 2);
  ASSERT_EQ(a.TransformFrames(), 2);
  // A step without frames clears the flag; the display must keep its zeros.
  EXPECT_EQ(a.ProcessFrames(), 0);
  a.UpdateDisplay();
  for (int i = 0; i < a.GetNumPoints(); ++i)
    ASSERT_EQ(a.GetDisplayMax()[i], 0.0);

  // 1024 more samples bring the ring to 1025, so one frame is made and the new-frame flag set; the
  // sine fed earlier still lies in the transformed span.
  FeedConstant(a, 1024, 0.0);
  ASSERT_EQ(a.ProcessFrames(), 1);
  a.UpdateDisplay();
  double peak = 0.0;
  for (int i = 0; i < a.GetNumPoints(); ++i)
    peak = std::max(peak, a.GetDisplayMax()[i]);
  EXPECT_GT(peak, 0.01);
}

class AnalyzerSineReading : public ::testing::TestWithParam<int32_t>
{
};

// A unit sine at a bin centre: the unit-sum window halves it, the gain restores it.
TEST_P(AnalyzerSineReading, UnitSineAtBinCentreReadsHalfTheWindowGain)
{
  const int32_t bins = GetParam();
  const int32_t n = 2 * bins;
  const double fs = 48000.0;
  // bin is 100 for the 8192-point transform and 400 for 32768; the sine's frequency bin * fs / n
  // puts it exactly on that bin.
  const int bin = 100 * (n / 8192);
  CSpectrumAnalyzer a;
  ASSERT_TRUE(a.Init(fs, bins, n));
  const int32_t hop = a.GetHop();
  // Nine hops fed at once give nine frames, enough for the window to be filled with the tone.
  FeedMono(a, Sine(9 * hop, bin * fs / n, fs));
  ASSERT_EQ(a.ProcessFrames(), 9);

  const double gain = n == 8192 ? std::pow(10.0, 0.3) : std::pow(10.0, 0.6);
  // Half of 10^0.3 ≈ 1.995262 is 0.997631; half of 10^0.6 ≈ 3.981072 is 1.990536.
  EXPECT_NEAR(a.GetMagnitude()[bin], gain / 2.0, 1e-6);
  EXPECT_NEAR(a.GetMagnitude()[bin], n == 8192 ? 0.997631 : 1.990536, 1e-6);
  // The flat-top window keeps the tone within a few bins.
  for (int k = 0; k < bins; ++k)
  {
    if (std::abs(k - bin) > 8)
    {
      ASSERT_LT(a.GetMagnitude()[k], 1e-4) << k;
    }
  }
}

// Runs the reading test for the 8192- and 32768-point transforms.
INSTANTIATE_TEST_SUITE_P(NormalAndHiRes, AnalyzerSineReading, ::testing::Values(4096, 16384));

TEST_F(Analyzer48k, AverageMaximumAndSmoothingStartFromReset)
{
  // Rise and fall both come from this speed, so c is also the fall coefficient.
  a.SetSpeed(0.5, 60.0);
  const double c = a.GetRiseCoef();
  FeedMono(a, Sine(1025, 2000.0, 48000.0));
  ASSERT_EQ(a.ProcessFrames(), 1);
  std::vector<double> m1(a.GetMagnitude(), a.GetMagnitude() + 4096);
  for (int k = 0; k < 4096; ++k)
  {
    ASSERT_EQ(a.GetAverage()[k], m1[k]);
    ASSERT_EQ(a.GetMax()[k], m1[k]);
    // Smoothing starts from zero, so the first frame gives m1 - (m1 - 0) c = m1 (1 - c).
    ASSERT_NEAR(a.GetSmoothed()[k], m1[k] * (1.0 - c), 1e-15);
  }

  FeedConstant(a, 1024, 0.0); // one more frame, falling everywhere the tone fades
  ASSERT_EQ(a.ProcessFrames(), 1);
  const double* m2 = a.GetMagnitude();
  for (int k = 0; k < 4096; ++k)
  {
    // After two frames the average is their mean and the maximum the larger reading.
    ASSERT_NEAR(a.GetAverage()[k], (m1[k] + m2[k]) / 2.0, 1e-15);
    ASSERT_EQ(a.GetMax()[k], std::max(m1[k], m2[k]));
    const double s1 = m1[k] * (1.0 - c);
    // The rise coefficient applies where the new reading exceeds the smoothed value, the fall
    // coefficient elsewhere; here both are equal.
    const double coef = m2[k] > s1 ? c : a.GetFallCoef();
    ASSERT_NEAR(a.GetSmoothed()[k], m2[k] - (m2[k] - s1) * coef, 1e-15);
  }

  // Reset empties the ring, zeroes every spectrum and puts the average count back to 1.
  a.Reset();
  EXPECT_EQ(a.GetAverageCount(), 1u);
  EXPECT_EQ(a.GetRingCount(), 0);
  for (int k = 0; k < 4096; ++k)
    ASSERT_EQ(a.GetMax()[k] + a.GetAverage()[k] + a.GetSmoothed()[k] + a.GetMagnitude()[k], 0.0);
}

// Constant input (left 0.7, right 0.1): the DC bin reads |x| times the window gain.
TEST_F(Analyzer48k, FeedChannelSelection)
{
  struct Case
  {
    int32_t nChannels;
    int32_t channel;
    bool midSide;
    double expected;
  };
  // Both channels sum: 0.7 + 0.1 = 0.8; mid/side gives (0.7 + 0.1) / 2 = 0.4 on channel 0 and (0.7
  // - 0.1) / 2 = 0.3 on channel 1; one channel ignores mid/side; zero channels still add nine hops
  // of samples, which read as zero.
  const Case cases[] = {
    {2, -1, false, 0.8}, {2, 0, false, 0.7}, {2, 1, false, 0.1}, {2, 0, true, 0.4},
    {2, 1, true, 0.3},   {1, 0, true, 0.7},  {1, -1, false, 0.7}, {0, -1, false, 0.0},
  };
  const int n = 9 * 1024;
  const std::vector<double> left(n, 0.7), right(n, 0.1);
  const double* ch[2] = {left.data(), right.data()};
  for (const Case& c : cases)
  {
    // Each case starts from an empty ring, so its nine frames hold only its own samples.
    a.Reset();
    a.Feed(ch, n, c.nChannels, c.channel, c.midSide);
    ASSERT_EQ(a.ProcessFrames(), 9);
    EXPECT_NEAR(a.GetMagnitude()[0], c.expected * std::pow(10.0, 0.3), 1e-9)
        << c.nChannels << " " << c.channel << " " << c.midSide;
  }
}

TEST_F(Analyzer48k, IgnoredFeedsTouchNothing)
{
  const std::vector<double> x(256, 1.0);
  const double* ch[3] = {x.data(), x.data(), x.data()};
  a.Feed(ch, 256, 3, 0, false);  // more channels than the analyser takes
  a.Feed(ch, 256, 2, 2, false);  // channel not fed
  a.Feed(ch, 256, 2, -2, false); // no such channel
  a.Feed(ch, 0, 2, 0, false);
  a.Feed(ch, -5, 2, 0, false);
  a.Feed(nullptr, 256, 2, 0, false);
  // None of the six calls may add a sample.
  EXPECT_EQ(a.GetRingCount(), 0);
}

TEST_F(Analyzer48k, FullRingDropsSamples)
{
  // Only 96000 samples fit; the 100 beyond are dropped, and so are the next 10.
  FeedConstant(a, 96000 + 100, 1.0);
  EXPECT_EQ(a.GetRingCount(), 96000);
  FeedConstant(a, 10, 1.0);
  EXPECT_EQ(a.GetRingCount(), 96000);
  // 96000 / 1024 gives 93 whole hops, leaving 768 samples.
  EXPECT_EQ(a.ProcessFrames(), 93);
  EXPECT_EQ(a.GetRingCount(), 96000 - 93 * 1024);
}

TEST_F(Analyzer48k, DelayHoldsBackTheFedSamples)
{
  a.SetDelay(2048);
  EXPECT_EQ(a.GetDelay(), 2048);
  // The first 2048 samples out of the delay line are its zeros; the 2049th is the first fed value.
  FeedConstant(a, 2049, 1.0);
  // The two frames use only the delayed zeros, and the first real sample stays unread.
  ASSERT_EQ(a.ProcessFrames(), 2);
  EXPECT_EQ(a.GetMax()[0], 0.0); // only the delay line's zeros came out

  // The next frame takes in the fed constant, so the DC maximum rises.
  FeedConstant(a, 1024, 1.0);
  ASSERT_EQ(a.ProcessFrames(), 1);
  EXPECT_GT(a.GetMax()[0], 0.0);

  // Out-of-range delays are limited to [0, capacity].
  a.Reset();
  // -5 becomes 0, so the first frame already holds the signal.
  a.SetDelay(-5);
  FeedConstant(a, 1025, 1.0);
  ASSERT_EQ(a.ProcessFrames(), 1);
  EXPECT_GT(a.GetMax()[0], 0.0);
  a.Reset();
  // Limited to the 96000-sample capacity, all 96000 fed samples come out as zeros in the 93
  // frames.
  a.SetDelay(1 << 20);
  FeedConstant(a, 96000, 1.0);
  ASSERT_EQ(a.ProcessFrames(), 93);
  EXPECT_EQ(a.GetMax()[0], 0.0);
}

// The lock-side copy and the transform may be split and repeated in any way:
// the spectra are those of processing everything in one go.
TEST(CSpectrumAnalyzer, SplitCollectAndTransformMatchOneGo)
{
  const double fs = 48000.0;
  const auto x = Sine(200000, 1234.5, fs, 0.8);
  CSpectrumAnalyzer one, split, stopped;
  ASSERT_TRUE(one.Init(fs, 4096, 8192));
  ASSERT_TRUE(split.Init(fs, 4096, 8192));
  ASSERT_TRUE(stopped.Init(fs, 4096, 8192));
  // A waiting set-up stops the transform after each frame; the rest waits.
  const std::atomic<bool> stop{true};
  int framesStopped = 0;

  int fed = 0, framesOne = 0, framesSplit = 0;
  // Uneven block sizes, from below one hop to most of the ring, vary where each split falls.
  const int blocks[] = {300, 5000, 1024, 90000, 777, 40000, 12345};
  int round = 0;
  while (fed < static_cast<int>(x.size()))
  {
    const int n = std::min<int>(blocks[round % 7], static_cast<int>(x.size()) - fed);
    const double* ch[1] = {x.data() + fed};
    one.Feed(ch, n, 1, 0, false);
    split.Feed(ch, n, 1, 0, false);
    stopped.Feed(ch, n, 1, 0, false);
    fed += n;
    stopped.CollectFrames();
    // One frame per call until the pending store is empty.
    for (int got = 1; got > 0;)
    {
      got = stopped.TransformFrames(&stop);
      ASSERT_LE(got, 1);
      framesStopped += got;
    }
    framesOne += one.ProcessFrames();
    split.CollectFrames();
    if (round % 3 != 1) // sometimes collect twice before transforming
      framesSplit += split.TransformFrames();
    ++round;
  }
  // Drain: split transforms what it collected last, then both it and one finish any whole hops
  // left.
  framesSplit += split.TransformFrames();
  framesOne += one.ProcessFrames();
  framesSplit += split.ProcessFrames();
  // The stopped analyser alternates collecting and single-frame transforms until nothing more
  // comes.
  for (int got = 1; got > 0;)
  {
    stopped.CollectFrames();
    got = stopped.TransformFrames(&stop);
    framesStopped += got;
  }

  EXPECT_EQ(framesOne, framesSplit);
  EXPECT_EQ(framesOne, framesStopped);
  // Equal ring counts show the split analyser took exactly the same hops.
  EXPECT_EQ(one.GetRingCount(), split.GetRingCount());
  for (int k = 0; k < 4096; ++k)
  {
    ASSERT_EQ(one.GetSmoothed()[k], split.GetSmoothed()[k]) << k;
    ASSERT_EQ(one.GetAverage()[k], split.GetAverage()[k]) << k;
    ASSERT_EQ(one.GetMax()[k], split.GetMax()[k]) << k;
    ASSERT_EQ(one.GetSmoothed()[k], stopped.GetSmoothed()[k]) << k;
    ASSERT_EQ(one.GetMax()[k], stopped.GetMax()[k]) << k;
  }
}

// Feed on one thread while the other collects and transforms: nothing lost or counted twice.
TEST(CSpectrumAnalyzer, ConcurrentFeedAndCollectLoseNoSamples)
{
  CSpectrumAnalyzer a;
  ASSERT_TRUE(a.Init(48000.0, 4096, 8192));
  // Four seconds at 48 kHz, fed in 480-sample blocks.
  const int total = 48000 * 4;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    std::vector<double> block(480, 0.25);
    const double* ch[1] = {block.data()};
    for (int fed = 0; fed < total; fed += 480)
    {
      // Waiting while more than half of the 96000-sample ring is full means a 480-sample block
      // always fits, so Feed drops nothing.
      while (a.GetRingCount() > 48000)
        std::this_thread::yield();
      a.Feed(ch, 480, 1, 0, false);
    }
    done = true;
  });
  int frames = 0;
  // Only CollectFrames is counted here; TransformFrames empties the pending store so collecting
  // can go on.
  while (!done.load())
  {
    frames += a.CollectFrames();
    a.TransformFrames();
  }
  producer.join();
  // The last ProcessFrames takes whole hops left after the producer finished.
  frames += a.ProcessFrames();
  // Every fed sample is either in a counted frame or still in the ring.
  EXPECT_EQ(frames * 1024 + a.GetRingCount(), total);
  // At most one hop remains, since more than one would have made another frame.
  EXPECT_LE(a.GetRingCount(), 1024);
}

TEST(CSpectrumAnalyzer, GridResolutionsFollowTheRenardSeries)
{
  // R10 and R20 preferred numbers: every 8th and every 4th R80 entry.
  const double r10[] = {1.00, 1.25, 1.60, 2.00, 2.50, 3.15, 4.00, 5.00, 6.30, 8.00};
  const double r20[] = {1.00, 1.12, 1.25, 1.40, 1.60, 1.80, 2.00, 2.24, 2.50, 2.80,
                        3.15, 3.55, 4.00, 4.50, 5.00, 5.60, 6.30, 7.10, 8.00, 9.00};
  CSpectrumAnalyzer a;
  ASSERT_TRUE(a.Init(44100.0, 4096, 8192));

  struct Case
  {
    int32_t resolution;
    int32_t points;
    const double* series;
    int perDecade;
  };
  // Resolution 0 walks R10 and 1 walks R20 from 10 Hz; the last point is the Nyquist frequency,
  // 22050 Hz at 44.1 kHz.
  for (const Case& c : {Case{0, 34, r10, 10}, Case{1, 67, r20, 20}})
  {
    a.BuildFrequencyGrid(c.resolution);
    ASSERT_EQ(a.GetNumPoints(), c.points);
    const double* f = a.GetGridFreqs();
    for (int i = 0; i + 1 < c.points; ++i)
    {
      // Point i is series[i mod perDecade] times 10^(1 + i div perDecade): i = 12 at R10 gives
      // 1.60 * 100 = 160 Hz.
      const double expected = c.series[i % c.perDecade] * std::pow(10.0, 1 + i / c.perDecade);
      ASSERT_NEAR(f[i], expected, 1e-9 * expected) << c.resolution << " " << i;
    }
    EXPECT_EQ(f[c.points - 1], 22050.0);
  }

  // Resolution 3 gives 268 points, the second last 21200 Hz, entry 346 of the R80 table; 7 gives
  // the same count.
  a.BuildFrequencyGrid(3);
  EXPECT_EQ(a.GetNumPoints(), 268);
  EXPECT_EQ(a.GetGridFreqs()[266], 21200.0);
  a.BuildFrequencyGrid(7);
  EXPECT_EQ(a.GetNumPoints(), 268);

  a.BuildFrequencyGrid(2);
  const double* f = a.GetGridFreqs();
  ASSERT_EQ(a.GetNumPoints(), 134);
  EXPECT_EQ(f[0], 10.0);
  EXPECT_EQ(f[1], 10.6);
  EXPECT_EQ(f[2], 11.2);
  EXPECT_EQ(f[132], 20000.0);
  EXPECT_EQ(f[133], 22050.0);
  // Each build replaces the grid that GetSpectrumSet reports, so its count and pointer follow the
  // last build.
  EXPECT_EQ(a.GetSpectrumSet().count, 134);
  EXPECT_EQ(a.GetSpectrumSet().freqs, f);
}

// Bin k stands for k (fs/2) / (nBins - 1); x^2 bins tell the line's end points apart.
TEST(CSpectrumAnalyzerMapping, InterpolatesLowAndAveragesHigh)
{
  const int32_t nBins = 4096;
  const double fs = 48000.0;
  // Bins per hertz: 4095 / 24000 = 0.170625, so 10.6 Hz sits at bin 1.81 and 11.8 Hz at 2.01.
  const double bph = (nBins - 1) / (fs / 2.0);
  std::vector<double> bins(nBins);
  for (int k = 0; k < nBins; ++k)
    bins[k] = double(k) * k;
  const std::vector<double> grid = {10.0, 10.6, 11.2, 11.8, 12.5, 1000.0, 2000.0, 22050.0};
  std::vector<double> out(grid.size(), -1.0);
  CSpectrumAnalyzer::MapSpectrumToDisplay(bins.data(), nBins, grid.data(), 8, out.data(), fs);

  // Points 1 and 3: neighbours less than two bins apart; the line through bins
  // 1 and 2 (lo from the previous point) at the point's own frequency.
  for (int i : {1, 3})
  {
    const double pos = grid[i] * bph;
    EXPECT_NEAR(out[i], 1.0 + 3.0 * (pos - 1.0), 1e-9) << i;
  }
  ASSERT_GT(grid[3] * bph, 2.0); // point 3 lies past bin 2: extrapolated on the 1-2 line
  // Point 6: mean of bins trunc(1000 bph) .. trunc(22050 bph), both ends included.
  const int a = int(1000.0 * bph), b = int(22050.0 * bph);
  double sum = 0.0;
  for (int k = a; k <= b; ++k)
    sum += double(k) * k;
  EXPECT_NEAR(out[6], sum / (b - a + 1), 1e-6);
  // Last point: from 2000 Hz to itself.
  const int a7 = int(2000.0 * bph), b7 = int(22050.0 * bph);
  sum = 0.0;
  for (int k = a7; k <= b7; ++k)
    sum += double(k) * k;
  EXPECT_NEAR(out[7], sum / (b7 - a7 + 1), 1e-6);
}

TEST(CSpectrumAnalyzerMapping, TopPointBeyondTheLastBinTakesIt)
{
  // Here bins per hertz is 3 / 16000, so 20000 Hz falls at bin 3.75 and 22050 Hz beyond; both take
  // the last bin's 4.0.
  const double bins[4] = {1.0, 2.0, 3.0, 4.0};
  const double grid[2] = {20000.0, 22050.0};
  double out[2] = {0.0, 0.0};
  // At 32 kHz both points lie above the Nyquist frequency (bin 3).
  CSpectrumAnalyzer::MapSpectrumToDisplay(bins, 4, grid, 2, out, 32000.0);
  EXPECT_EQ(out[0], 4.0);
  EXPECT_EQ(out[1], 4.0);
}

TEST(CSpectrumAnalyzerMapping, DegenerateArgumentsLeaveTheOutputAlone)
{
  const double bins[4] = {1.0, 2.0, 3.0, 4.0};
  const double grid[2] = {100.0, 200.0};
  double out[2] = {-7.0, -7.0};
  // No points, no bins, a zero or a NaN sample rate: each call must write nothing.
  CSpectrumAnalyzer::MapSpectrumToDisplay(bins, 4, grid, 0, out, 48000.0);
  CSpectrumAnalyzer::MapSpectrumToDisplay(bins, 0, grid, 2, out, 48000.0);
  CSpectrumAnalyzer::MapSpectrumToDisplay(bins, 4, grid, 2, out, 0.0);
  CSpectrumAnalyzer::MapSpectrumToDisplay(bins, 4, grid, 2, out, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(out[0], -7.0);
  EXPECT_EQ(out[1], -7.0);

  // A negative and a NaN frequency must still give finite readings, not index outside the bins.
  const double odd[3] = {-50.0, std::numeric_limits<double>::quiet_NaN(), 1e300};
  double out3[3];
  CSpectrumAnalyzer::MapSpectrumToDisplay(bins, 4, odd, 3, out3, 48000.0); // must stay in range
  EXPECT_TRUE(std::isfinite(out3[0]) && std::isfinite(out3[1]));
  // (1 + 2 + 3 + 4) / 4 = 2.5.
  EXPECT_EQ(out3[2], 2.5); // from the NaN point (bin 0) to beyond the top: every bin
}

// A set-up again at the sizes held (and after a detour through other sizes,
// larger and smaller) leaves nothing of what was fed before: the analyser then reads like a
// fresh one, delay included.
TEST(CSpectrumAnalyzer, SetUpAgainReadsLikeAFreshAnalyser)
{
  // Each history lists the bin counts Init is called with after the loud start, always ending at
  // the fresh analyser's 4096.
  const double fs = 48000.0;
  const auto loud = Sine(60000, 300.0, fs, 0.9);
  const auto x = Sine(50000, 2500.0, fs, 0.3);
  const std::vector<std::pair<const char*, std::vector<int32_t>>> histories = {
      {"same sizes", {4096}},
      {"other sizes first", {16384, 4096}},
      {"a smaller size, then back", {1024, 4096}},
      {"three sizes, the first one's window no longer kept", {16384, 1024, 256, 4096}},
  };
  for (const auto& [name, bins] : histories)
  {
    CSpectrumAnalyzer fresh, reused;
    ASSERT_TRUE(fresh.Init(fs, 4096, 8192));
    ASSERT_TRUE(reused.Init(fs, 4096, 8192));
    // reused first runs with a 3000-sample delay and a loud 300 Hz tone.
    reused.SetDelay(3000);
    FeedMono(reused, loud);
    reused.ProcessFrames();
    FeedMono(reused, loud); // left in the ring and the delay line
    for (size_t i = 0; i < bins.size(); ++i)
    {
      // Each re-Init must succeed, whatever size it comes from.
      ASSERT_TRUE(reused.Init(fs, bins[i], 2 * bins[i]));
      // Every size on the way is used, so that its arrays hold what it read.
      if (i + 1 < bins.size())
      {
        FeedMono(reused, loud);
        reused.ProcessFrames();
      }
    }
    // The window must be rebuilt to match the fresh one, whatever sizes came between.
    for (int k = 0; k < 8192; ++k)
      ASSERT_EQ(reused.GetWindow()[k], fresh.GetWindow()[k]) << name << ", window sample " << k;
    for (CSpectrumAnalyzer* a : {&fresh, &reused})
    {
      // Both get the same delay and quiet 2500 Hz input, so any leftover of the loud tone would
      // show in the spectra.
      a->SetDelay(3000);
      FeedMono(*a, x);
    }
    EXPECT_EQ(reused.GetRingCount(), fresh.GetRingCount()) << name;
    // Both ProcessFrames calls run; their frame counts must match.
    EXPECT_EQ(reused.ProcessFrames(), fresh.ProcessFrames()) << name;
    for (int k = 0; k < 4096; ++k)
    {
      ASSERT_EQ(reused.GetSmoothed()[k], fresh.GetSmoothed()[k]) << name << ", bin " << k;
      ASSERT_EQ(reused.GetAverage()[k], fresh.GetAverage()[k]) << name << ", bin " << k;
      ASSERT_EQ(reused.GetMax()[k], fresh.GetMax()[k]) << name << ", bin " << k;
    }
    // The display points are compared too, so the grid and display arrays must also restart.
    for (int i = 0; i < reused.GetNumPoints(); ++i)
      ASSERT_EQ(reused.GetDisplaySmoothed()[i], fresh.GetDisplaySmoothed()[i]) << name << ", point " << i;
  }
}
