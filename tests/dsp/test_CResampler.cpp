/*
 * Checks a multi-stage sample-rate converter built from convolver stages that share low-pass
 * kernels. It covers the stages and latencies of the 2x and 4x up and down chains, how the
 * start-up latency is dropped from the output, how a decimator keeps its phase across calls of any
 * size, and that block sizes and resets leave the stream unchanged. It also checks that silent
 * blocks give what their transforms would. RunBlocks and RoundTrip drive a resampler the way a
 * host feeds it, and the tests compare counts and values of the concatenated output.
 */
#include "dsp/CLowPassKernel.h"
#include "dsp/CResampler.h"
#include "dsp/DspMath.h"
#include "tests/support/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using dspmath::kPi;
const double kTrans = 0.5;
const double kAtten = 64.08;

struct StageSpec
{
  int mode;
  int length;
  int latency;
};

struct ChainCase
{
  const char* name;
  double src, dst;
  std::vector<StageSpec> stages;
};

// A 2045-tap stage has latency (2045 - 1) / 2 + 2048 = 3070 and a 31-tap one 15 + 32 = 47, so
// their blocks are 2048 and 32 long; 4x up runs the long kernel first, and 4x down runs it last.
std::vector<ChainCase> PluginChains()
{
  return {
    {"2x up", 48000, 96000, {{1, 2045, 3070}}},
    {"4x up", 48000, 192000, {{1, 2045, 3070}, {1, 31, 47}}},
    {"2x down", 96000, 48000, {{2, 2045, 3070}}},
    {"4x down", 192000, 48000, {{2, 31, 47}, {2, 2045, 3070}}},
  };
}

std::vector<double> Sine(size_t n, double freq, double rate)
{
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i)
    x[i] = std::sin(2.0 * kPi * freq * double(i) / rate);
  return x;
}

// Runs a whole signal through a resampler in blocks of the given sizes
// (cycled) and returns the concatenated output.
std::vector<double> RunBlocks(CResampler& r, const std::vector<double>& x, const std::vector<int>& sizes)
{
  std::vector<double> out;
  std::vector<double> block;
  size_t pos = 0;
  for (size_t b = 0; pos < x.size(); ++b)
  {
    // The last block is cut to what is left, so the sizes need not divide the signal length.
    const size_t n = std::min(size_t(sizes[b % sizes.size()]), x.size() - pos);
    block.assign(x.begin() + long(pos), x.begin() + long(pos + n));
    const CResampler::Output o = r.Process(block.data(), int32_t(n));
    out.insert(out.end(), o.samples, o.samples + o.count);
    pos += n;
  }
  return out;
}

// Up then down in blocks of the plug-in's size, as the plug-in chains them.
std::vector<double> RoundTrip(int factor, const std::vector<double>& x, int block)
{
  CResampler up(block, 0, true, 48000.0, 48000.0 * factor, kTrans, kAtten);
  // The down-sampler's block is factor times larger, since each up call gives up to factor times
  // its input.
  CResampler down(block * factor, 0, true, 48000.0 * factor, 48000.0, kTrans, kAtten);
  up.Reset();
  down.Reset();
  std::vector<double> out;
  std::vector<double> in(static_cast<size_t>(block));
  std::vector<double> mid(static_cast<size_t>(block) * size_t(factor));
  for (size_t pos = 0; pos < x.size(); pos += size_t(block))
  {
    const size_t n = std::min(size_t(block), x.size() - pos);
    std::copy(x.begin() + long(pos), x.begin() + long(pos + n), in.begin());
    const CResampler::Output u = up.Process(in.data(), int32_t(n));
    std::copy(u.samples, u.samples + u.count, mid.begin());
    // u.count is passed on as it is, so the start-up calls that give fewer samples or none feed
    // the down-sampler short blocks.
    const CResampler::Output d = down.Process(mid.data(), u.count);
    out.insert(out.end(), d.samples, d.samples + d.count);
  }
  return out;
}
}  // namespace

TEST(CResampler, PluginChainsHaveTheirStagesKernelsAndLatencies)
{
  for (const ChainCase& c : PluginChains())
  {
    SCOPED_TRACE(c.name);
    CResampler r(8192, 0, true, c.src, c.dst, kTrans, kAtten);
    ASSERT_EQ(r.StageCount(), int(c.stages.size()));
    EXPECT_FALSE(r.HasInterpolator());
    for (size_t i = 0; i < c.stages.size(); ++i)
    {
      const CConvolverStage& s = r.Stage(int32_t(i));
      EXPECT_EQ(s.Mode(), c.stages[i].mode);
      EXPECT_EQ(s.Kernel()->length, c.stages[i].length);
      EXPECT_EQ(s.Latency(), c.stages[i].latency);
      EXPECT_EQ(s.LatencyFraction(), 0.0);
      // Half the kernel plus one block.
      EXPECT_EQ(s.Latency(), (c.stages[i].length - 1) / 2 + s.BlockLength());
    }
  }
}

TEST(CResampler, EqualRatesPassThrough)
{
  CResampler r(64, 0, true, 44100.0, 44100.0, kTrans, kAtten);
  EXPECT_EQ(r.StageCount(), 0);
  std::vector<double> x(100, 1.0);
  const CResampler::Output o = r.Process(x.data(), 100);
  // With no stages the input pointer itself comes back, and the count is unchanged.
  EXPECT_EQ(o.samples, x.data());
  EXPECT_EQ(o.count, 100);
}

TEST(CResampler, UpsamplerFillsItsLatencyBeforeGivingOutput)
{
  CResampler r(512, 0, true, 48000.0, 96000.0, kTrans, kAtten);
  r.Reset();
  std::vector<double> x(512, 0.25);
  std::vector<int> counts;
  // Three calls make 3072 samples, all but 2 of them taken by the latency, so the first two calls
  // give none and the third gives 2.
  for (int i = 0; i < 5; ++i)
    counts.push_back(r.Process(x.data(), 512).count);
  // 1024 outputs per call, 3070 of them dropped.
  EXPECT_EQ(counts, (std::vector<int>{0, 0, 2, 1024, 1024}));
}

TEST(CResampler, DecimatorCarriesItsPhaseAcrossCalls)
{
  const std::vector<double> x = Noise(3070 + 4001, 1.0, 5);
  CResampler whole(int32_t(x.size()), 0, true, 96000.0, 48000.0, kTrans, kAtten);
  const std::vector<double> ref = RunBlocks(whole, x, {int(x.size())});
  ASSERT_EQ(ref.size(), 2001u);  // 4001 valid samples, every second one from the first

  CResampler split(4096, 0, true, 96000.0, 48000.0, kTrans, kAtten);
  std::vector<double> out;
  std::vector<double> block;
  const int sizes[] = {3075, 4, 7, 1, 2000, 1984};  // 5 valid, then odd counts
  std::vector<int> counts;
  size_t pos = 0;
  for (int n : sizes)
  {
    block.assign(x.begin() + long(pos), x.begin() + long(pos + size_t(n)));
    const CResampler::Output o = split.Process(block.data(), n);
    counts.push_back(o.count);
    out.insert(out.end(), o.samples, o.samples + o.count);
    pos += size_t(n);
  }
  // After the 3070 dropped inputs, the first block holds valid samples 0 to 4, giving 0, 2 and 4;
  // the later blocks hold 5 to 8, 9 to 15, 16, 17 to 2016 and 2017 to 4000, giving 2, 3, 1, 1000
  // and 992 even positions.
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 3, 1, 1000, 992}));
  ASSERT_EQ(out.size(), ref.size());
  for (size_t i = 0; i < out.size(); ++i)
    ASSERT_DOUBLE_EQ(out[i], ref[i]) << i;
}

TEST(CResampler, OutputStreamDoesNotDependOnBlockSizes)
{
  const std::vector<double> x = Noise(20000, 1.0, 11);
  for (const ChainCase& c : PluginChains())
  {
    SCOPED_TRACE(c.name);
    // One resampler takes the whole signal in one call, and the other gets blocks cycling through
    // sizes from 1 up to its block length of 700; counts must match and values agree within 1e-12.
    CResampler a(int32_t(x.size()), 0, true, c.src, c.dst, kTrans, kAtten);
    CResampler b(700, 0, true, c.src, c.dst, kTrans, kAtten);
    const std::vector<double> ra = RunBlocks(a, x, {int(x.size())});
    const std::vector<double> rb = RunBlocks(b, x, {700, 1, 33, 512, 64, 3});
    ASSERT_EQ(ra.size(), rb.size());
    ASSERT_FALSE(ra.empty());
    for (size_t i = 0; i < ra.size(); ++i)
      ASSERT_NEAR(ra[i], rb[i], 1e-12) << i;
  }
}

TEST(CResampler, UpThenDownLinesUpWithTheInput)
{
  struct Case
  {
    int factor;
    size_t shortfall;
    double tolerance;
  };
  const size_t n = 8192 * 6;
  const std::vector<double> x = Sine(n, 1000.0, 48000.0);
  // For 2x, the up-sampler drops 3070 of its 96 kHz outputs (1535 input samples) and the
  // down-sampler drops 3070 of its 96 kHz inputs (1535 outputs): 3070 in all.
  for (const Case& c : {Case{2, 3070, 1e-5}, Case{4, 3093, 1e-4}})
  {
    SCOPED_TRACE(c.factor);
    const std::vector<double> y = RoundTrip(c.factor, x, 8192);
    ASSERT_EQ(y.size(), n - c.shortfall);
    double worst = 0.0;
    // y[k] is compared with x[k] at the same index, so the dropped latency must line the output up
    // with the input; the first 1100 samples are skipped.
    for (size_t k = 1100; k < y.size(); ++k)
      worst = std::max(worst, std::fabs(y[k] - x[k]));
    EXPECT_LT(worst, c.tolerance);
  }
}

TEST(CResampler, UpsampledSineFollowsTheContinuousSignal)
{
  // The 2x stream of a base-band sine is the same sine at the doubled rate.
  const std::vector<double> x = Sine(16384, 3000.0, 48000.0);
  CResampler up(16384, 0, true, 48000.0, 96000.0, kTrans, kAtten);
  const std::vector<double> y = RunBlocks(up, x, {4096});
  // The output is twice the input less the 3070 dropped samples, and sample k is compared with the
  // 96 kHz sine at k with no shift.
  ASSERT_EQ(y.size(), 2 * x.size() - 3070);
  const std::vector<double> ref = Sine(y.size(), 3000.0, 96000.0);
  double worst = 0.0;
  for (size_t k = 2200; k < y.size(); ++k)
    worst = std::max(worst, std::fabs(y[k] - ref[k]));
  EXPECT_LT(worst, 1e-5);
}

TEST(CResampler, ResetRestartsTheStream)
{
  const std::vector<double> x = Sine(9000, 440.0, 48000.0);
  CResampler r(1024, 0, true, 48000.0, 192000.0, kTrans, kAtten);
  const std::vector<double> first = RunBlocks(r, x, {1000});
  r.Reset();
  const std::vector<double> second = RunBlocks(r, x, {1000});
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i)
    ASSERT_NEAR(first[i], second[i], 1e-12) << i;
}

// A reset resampler, stopped anywhere in a stream (mid-block, on an odd
// decimation phase, with a full interpolator ring), renders the next stream
// bit for bit as one built for it: the plug-in keeps its resamplers across
// oversampling switches on this.
TEST(CResampler, AResetResamplerRendersAsANewOne)
{
  std::vector<ChainCase> chains = PluginChains();
  // Its stage list is empty and unused here; this test reads only the name and rates.
  chains.push_back({"44.1 to 48 kHz", 44100, 48000, {}});
  NoiseGenerator noise(11);
  std::vector<double> before(7777);
  std::vector<double> after(30000);
  for (double& v : before)
    v = noise.Next();
  for (double& v : after)
    v = noise.Next();
  for (const ChainCase& c : chains)
  {
    SCOPED_TRACE(c.name);
    CResampler used(1024, 0, true, c.src, c.dst, kTrans, kAtten);
    used.Reset();
    RunBlocks(used, before, {333, 1000, 1});
    used.Reset();
    CResampler fresh(1024, 0, true, c.src, c.dst, kTrans, kAtten);
    fresh.Reset();
    const std::vector<double> a = RunBlocks(used, after, {512, 77});
    const std::vector<double> b = RunBlocks(fresh, after, {512, 77});
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 4000u);
    // memcmp demands identical bits, which is stricter than ==, since == lets -0 and +0 pass as
    // equal.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
  }
}

TEST(CResampler, CountsAboveTheMaximumAreCut)
{
  CResampler r(256, 0, true, 48000.0, 96000.0, kTrans, kAtten);
  std::vector<double> x(1000, 0.5);
  int total = 0;
  for (int i = 0; i < 20; ++i)
    total += r.Process(x.data(), 1000).count;
  // Each call takes 256 of its 1000 inputs and gives 512 outputs, so 20 calls make 10240, less the
  // 3070 of latency: 7170.
  EXPECT_EQ(total, 20 * 512 - 3070);
}

// A stage skips the transforms of a block whose samples are all +0 (an idle
// side-chain). -0 is never taken for silence, so the same stream with -0 in
// the quiet stretches runs every transform: both give the same values, the
// bursts after the silence included.
TEST(CResampler, SilentBlocksGiveWhatTheirTransformsGive)
{
  NoiseGenerator noise(5);
  std::vector<double> plus(60000, 0.0);
  for (size_t i = 0; i < plus.size(); ++i)
    if ((i / 10000) % 2 == 1)
      plus[i] = noise.Next();  // bursts between stretches of silence
  std::vector<double> minus = plus;
  // Every +0 becomes -0, so no stretch of minus is taken for silence.
  for (double& v : minus)
    if (v == 0.0)
      v = -0.0;

  for (const ChainCase& c : PluginChains())
  {
    SCOPED_TRACE(c.name);
    CResampler a(512, 0, true, c.src, c.dst, kTrans, kAtten);
    CResampler b(512, 0, true, c.src, c.dst, kTrans, kAtten);
    const std::vector<double> ra = RunBlocks(a, plus, {512, 100, 333});
    const std::vector<double> rb = RunBlocks(b, minus, {512, 100, 333});
    ASSERT_EQ(ra.size(), rb.size());
    size_t silent = 0;
    for (size_t i = 0; i < ra.size(); ++i)
    {
      // ASSERT_EQ treats -0 and +0 as equal, so the signbit test counts only the +0 samples of ra.
      ASSERT_EQ(ra[i], rb[i]) << i;
      silent += ra[i] == 0.0 && !std::signbit(ra[i]);
    }
    // Long stretches came out as silence.
    EXPECT_GT(silent, ra.size() / 4);
  }
}
