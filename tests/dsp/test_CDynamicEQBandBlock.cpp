// The block path of a band (ProcessBlock and the fixed stereo chain) against
// the plain per-sample reference and against Process, bit for bit.
#include "dsp/CDynamicEQBand.h"
#include "tests/support/Noise.h"
#include "tests/support/ReferenceBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
// Sample rate for every band in this file.
constexpr double kFs = 48000.0;

// SetParams arguments in the order it takes them.
struct Settings
{
  uint32_t type;
  double thresholdDb, ratio, attackMs, releaseMs, rangeDb, freq, Q, gainDb;
};

std::unique_ptr<CDynamicEQBand> MakeBand(const Settings& s)
{
  auto band = std::make_unique<CDynamicEQBand>();
  band->SetSampleRate(kFs);
  band->SetParams(s.type, s.thresholdDb, s.ratio, s.attackMs, s.releaseMs, s.rangeDb, s.freq, s.Q, s.gainDb);
  return band;
}

// SetParams alone on a running band, without resetting the rate.
void Apply(CDynamicEQBand& band, const Settings& s)
{
  band.SetParams(s.type, s.thresholdDb, s.ratio, s.attackMs, s.releaseMs, s.rangeDb, s.freq, s.Q, s.gainDb);
}

// A tone with a slow swell plus noise: levels cross any threshold between -30 and -6 dB.
std::vector<double> Signal(size_t n, double freq, double amp, unsigned seed)
{
  // The swell runs at 3 Hz between 0.1 and 1.0 of amp; for amp 0.4 the tone's peak moves between
  // 0.04 and 0.4 before the noise is added.
  std::vector<double> v(n);
  NoiseGenerator gen(seed);
  for (size_t i = 0; i < n; ++i)
  {
    const double noise = 0.05 * gen.Next();
    const double swell = 0.55 + 0.45 * std::sin(2.0 * M_PI * 3.0 * i / kFs);
    v[i] = amp * swell * std::sin(2.0 * M_PI * freq * i / kFs) + noise;
  }
  return v;
}

::testing::AssertionResult SameState(const CDynamicEQBand& a, const CDynamicEQBand& b)
{
  // Gain computer state, smoothed gain, outputs, filter histories and some coefficients of the two
  // bands, compared with SameBits so that any difference in the last bit fails.
  const CGainComputer& g = a.gainComputer;
  const CGainComputer& h = b.gainComputer;
  const double pairs[][2] = {
      {g.state, h.state},
      {g.output, h.output},
      {g.envelope, h.envelope},
      {g.peak, h.peak},
      {g.grHold, h.grHold},
      {g.grValue, h.grValue},
      {a.smoothedGain, b.smoothedGain},
      {a.outL, b.outL},
      {a.outR, b.outR},
      {a.audioFilter.x1, b.audioFilter.x1},
      {a.audioFilter.x2, b.audioFilter.x2},
      {a.audioFilter.y1, b.audioFilter.y1},
      {a.audioFilter.y2, b.audioFilter.y2},
      {a.audioFilter.lastOut, b.audioFilter.lastOut},
      {a.audioFilter.cur.b0, b.audioFilter.cur.b0},
      {a.audioFilter.cur.a0, b.audioFilter.cur.a0},
      {a.secondChannel.x1, b.secondChannel.x1},
      {a.secondChannel.y1, b.secondChannel.y1},
      {a.secondChannel.y2, b.secondChannel.y2},
      {a.liveDisplay.cur.b0, b.liveDisplay.cur.b0},
      {a.liveDisplay.cur.a2, b.liveDisplay.cur.a2},
      {a.detector1.x0, b.detector1.x0},
      {a.detector1.y1, b.detector1.y1},
      {a.detector2.y2, b.detector2.y2},
      {a.detector2.y0, b.detector2.y0},
      {a.listen1.x1, b.listen1.x1},
      {a.listen1.y0, b.listen1.y0},
      {a.listen2.y1, b.listen2.y1},
  };
  // The failure names the row of pairs, so the index identifies which value differs.
  for (size_t i = 0; i < sizeof pairs / sizeof pairs[0]; ++i)
    if (!SameBits(pairs[i][0], pairs[i][1]))
      return ::testing::AssertionFailure() << "state value " << i << ": " << pairs[i][0] << " vs " << pairs[i][1];
  return ::testing::AssertionSuccess();
}

// detectorFilter and listen are the fourth and third arguments of Process; external feeds the
// detectors from a separate side-chain.
struct Variant
{
  bool detectorFilter;
  bool external;
  double ratio;
  bool listen;
};

// Detector filtered or not, own input or side-chain, compressor or expander,
// listen filter on or off.
const Variant kVariants[] = {
    {true, false, 4.0, false},
    {false, false, 0.5, true},
    {true, true, 2.5, false},
    {false, true, 0.7, true},
};
}  // namespace

// type, channel mode, dynamic
class BandBlock : public ::testing::TestWithParam<std::tuple<int, int, bool>>
{
};

// Each block is checked against ReferenceBand and against Process on a twin band at every frame,
// so all three paths must agree bit for bit.
TEST_P(BandBlock, MatchesThePerSampleReferenceBitForBit)
{
  const auto [type, mode, dynamic] = GetParam();
  // 4000 frames; the parameter change falls at frame 2000.
  const size_t n = 4000;
  const std::vector<double> L = Signal(n, 900.0, 0.4, 1), R = Signal(n, 1300.0, 0.3, 2);
  const std::vector<double> scL = Signal(n, 400.0, 0.5, 3), scR = Signal(n, 2500.0, 0.2, 4);
  // Block lengths around the loops' chunk and tile sizes.
  const int blocks[] = {1, 3, 128, 129, 256, 500, 7, 255, 1000};

  for (const Variant& v : kVariants)
  {
    SCOPED_TRACE(::testing::Message() << "detector filter " << v.detectorFilter << ", external " << v.external
                                      << ", ratio " << v.ratio << ", listen " << v.listen);
    // The first settings have a 2 ms attack. The second have zero attack and move threshold,
    // range, frequency, Q and gain, so the change reaches every part of the design.
    const Settings first{static_cast<uint32_t>(type), -24.0, v.ratio, 2.0, 60.0, -9.0, 1100.0, 1.4, 5.0};
    const Settings second{static_cast<uint32_t>(type), -14.0, v.ratio, 0.0, 20.0, -15.0, 600.0, 0.7, -4.0};
    // block runs ProcessBlock, perSample runs Process, and ref is built from perSample's state.
    auto block = MakeBand(first);
    auto perSample = MakeBand(first);
    ReferenceBand ref(*perSample);

    std::vector<double> bL = L, bR = R;
    size_t pos = 0;
    bool changed = false;
    for (int k = 0; pos < n; ++k)
    {
      // Only once, at the first block boundary at or past the midpoint.
      if (!changed && pos >= n / 2)
      {
        changed = true;
        // A parameter change keeps every history; the reference takes the new design.
        Apply(*block, second);
        Apply(*perSample, second);
        ref = ReferenceBand(*perSample);
      }
      // Block lengths cycle through the nine sizes, cut to what is left; from pos 0 the lengths go
      // 1, 3, 128, 129 and onward.
      const size_t count = std::min(n - pos, static_cast<size_t>(blocks[k % 9]));
      // ProcessBlock writes its result into bL/bR in place.
      double* const l = bL.data() + pos;
      double* const r = bR.data() + pos;
      // Internal detectors hear the band's own input: the very buffers it filters.
      const double* dL = v.external ? scL.data() + pos : l;
      const double* dR = v.external ? scR.data() + pos : r;
      // The static flag is the inverse of the dynamic parameter.
      block->ProcessBlock(mode, !dynamic, v.listen, v.detectorFilter, l, r, dL, dR, static_cast<int>(count));
      for (size_t i = pos; i < pos + count; ++i)
      {
        // The reference detectors read the original input, so for internal detectors ProcessBlock
        // must give the same result even though it reads the detector signal from the buffer it
        // overwrites.
        const double detL = v.external ? scL[i] : L[i];
        const double detR = v.external ? scR[i] : R[i];
        ref.Process(mode, !dynamic, v.listen, v.detectorFilter, L[i], R[i], detL, detR);
        perSample->Process(mode, !dynamic, v.listen, v.detectorFilter, L[i], R[i], detL, detR);
        ASSERT_TRUE(SameBits(bL[i], ref.outL) && SameBits(bR[i], ref.outR))
            << "frame " << i << ": " << bL[i] << ", " << bR[i] << " vs " << ref.outL << ", " << ref.outR;
        ASSERT_TRUE(SameBits(perSample->outL, ref.outL) && SameBits(perSample->outR, ref.outR)) << "frame " << i;
      }
      pos += count;
    }
    // Beyond the outputs, all compared state must also match after the last block.
    EXPECT_TRUE(SameState(*block, *perSample));
  }
}

// 3 types × 5 channel modes × static or dynamic, each run over all four variants.
INSTANTIATE_TEST_SUITE_P(CDynamicEQBand, BandBlock,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 1, 2, 3, 4),
                                            ::testing::Bool()));

TEST(CDynamicEQBand, BlockWithDisplayHoldLeavesTheLiveDisplayAlone)
{
  // Type 1, threshold -30 dB, ratio 4, +3 dB: the detector signal crosses the threshold, so the
  // live gain moves during the block.
  const Settings s{1, -30.0, 4.0, 1.0, 50.0, -12.0, 1000.0, 1.0, 3.0};
  auto band = MakeBand(s);
  std::vector<double> L = Signal(600, 1000.0, 0.5, 5), R = Signal(600, 700.0, 0.5, 6);
  const CShelfPeakFilter::Coeffs before = band->liveDisplay.cur;
  band->displayHold.store(1);
  // 300 frames with the hold set must leave the live display coefficients bit for bit as they
  // were.
  band->ProcessBlock(0, false, false, true, L.data(), R.data(), L.data(), R.data(), 300);
  EXPECT_TRUE(SameBits(band->liveDisplay.cur.b0, before.b0) && SameBits(band->liveDisplay.cur.a0, before.a0));
  band->displayHold.store(0);
  // The next 300 frames without the hold must change them.
  band->ProcessBlock(0, false, false, true, L.data() + 300, R.data() + 300, L.data() + 300, R.data() + 300, 300);
  EXPECT_FALSE(SameBits(band->liveDisplay.cur.b0, before.b0));
}

TEST(CDynamicEQBand, UnknownChannelModeBlockPassesThrough)
{
  // Mode 7 with +6 dB: a block must leave both buffers exactly as they were.
  auto band = MakeBand({1, -30.0, 4.0, 1.0, 50.0, -12.0, 1000.0, 1.0, 6.0});
  std::vector<double> L = Signal(200, 1000.0, 0.5, 7), R = Signal(200, 700.0, 0.5, 8);
  const std::vector<double> inL = L, inR = R;
  band->ProcessBlock(7, false, false, true, L.data(), R.data(), L.data(), R.data(), 200);
  EXPECT_EQ(L, inL);
  EXPECT_EQ(R, inR);
}

// Static stereo bands whose smoothed gain has come to rest run as one fixed
// chain, frame by frame through all bands; more than six take two rounds.
// Blocks of every length around the chain's start-up and wind-down (a band
// starts two frames after the one before it) and chains of one to six bands,
// split at different places.
TEST(CDynamicEQBand, SettledStaticStereoBandsRunAsOneFixedChain)
{
  // Threshold 0, ratio 1, zero attack, release and range make the dynamic part neutral; only type,
  // frequency, Q and static gain differ.
  const Settings settings[] = {
      {0, 0, 1, 0, 0, 0, 150.0, 0.8, 4.5},   {1, 0, 1, 0, 0, 0, 420.0, 2.0, -6.0},
      {1, 0, 1, 0, 0, 0, 1500.0, 0.5, 3.0},  {2, 0, 1, 0, 0, 0, 6000.0, 1.1, -2.5},
      {1, 0, 1, 0, 0, 0, 9000.0, 4.0, 8.0},  {0, 0, 1, 0, 0, 0, 300.0, 0.3, -9.0},
      {2, 0, 1, 0, 0, 0, 12000.0, 0.7, 1.5},
  };
  constexpr int kBands = 7;
  // twins follow the same input through Process and are compared with bands for state at the end.
  std::unique_ptr<CDynamicEQBand> bands[kBands], twins[kBands];
  for (int b = 0; b < kBands; ++b)
  {
    bands[b] = MakeBand(settings[b]);
    twins[b] = MakeBand(settings[b]);
    // Still fading in from a gain of 0.
    EXPECT_FALSE(bands[b]->PrepareFixedStereo());
  }

  // Let the gains come to rest (the slowest band needs about 16 fs / 150 samples).
  const size_t settle = 8000;
  // 16 × 48000 / 150 ≈ 5120 samples for the slowest band, so 8000 covers it.
  std::vector<double> L = Signal(settle, 500.0, 0.3, 9), R = Signal(settle, 3000.0, 0.3, 10);
  std::vector<double> tL = L, tR = R;
  // Bands run one after another on the same buffer, the block path in place and the twins frame by
  // frame; the two results must be exactly equal.
  for (int b = 0; b < kBands; ++b)
  {
    bands[b]->ProcessBlock(0, true, false, true, L.data(), R.data(), L.data(), R.data(), static_cast<int>(settle));
    for (size_t i = 0; i < settle; ++i)
    {
      twins[b]->Process(0, true, false, true, tL[i], tR[i], tL[i], tR[i]);
      tL[i] = twins[b]->outL;
      tR[i] = twins[b]->outR;
    }
  }
  ASSERT_EQ(L, tL);
  ASSERT_EQ(R, tR);

  // Once settled, every band must accept the fixed chain, and each ReferenceBand is built from the
  // settled band.
  CDynamicEQBand* chain[kBands];
  std::vector<ReferenceBand> refs;
  for (int b = 0; b < kBands; ++b)
  {
    ASSERT_TRUE(bands[b]->PrepareFixedStereo()) << "band " << b;
    chain[b] = bands[b].get();
    refs.emplace_back(*bands[b]);
  }

  const size_t n = 3001;
  const std::vector<double> inL = Signal(n, 250.0, 0.5, 11), inR = Signal(n, 5000.0, 0.4, 12);
  std::vector<double> cL = inL, cR = inR;
  // Lengths 1 to 13 cover the start-up and wind-down of chains up to seven bands; 333 fills the
  // rest.
  const int lengths[] = {333, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 64, 333};
  // Band counts of the successive chains that make up the seven bands.
  const std::vector<int> splits[] = {{7}, {3, 4}, {5, 2}, {1, 6}, {2, 2, 3}, {4, 1, 1, 1}};
  size_t block = 0;
  // Each block runs the bands as successive chains on the same samples, so splitting the seven
  // bands at different places must not change the result.
  for (size_t pos = 0; pos < n; ++block)
  {
    const int count = static_cast<int>(std::min<size_t>(size_t(lengths[block % std::size(lengths)]), n - pos));
    int first = 0;
    for (const int k : splits[block % std::size(splits)])
    {
      CDynamicEQBand::ProcessFixedStereoChain(chain + first, k, cL.data() + pos, cR.data() + pos, count);
      first += k;
    }
    pos += size_t(count);
  }
  // The reference runs every frame through all seven bands in order, and the twins are stepped
  // alongside so their state can be compared with the chained bands.
  for (size_t i = 0; i < n; ++i)
  {
    double l = inL[i], r = inR[i];
    for (int b = 0; b < kBands; ++b)
    {
      refs[size_t(b)].Process(0, true, false, true, l, r, l, r);
      twins[b]->Process(0, true, false, true, l, r, l, r);
      l = refs[size_t(b)].outL;
      r = refs[size_t(b)].outR;
    }
    ASSERT_TRUE(SameBits(cL[i], l) && SameBits(cR[i], r)) << "frame " << i;
  }
  for (int b = 0; b < kBands; ++b)
    EXPECT_TRUE(SameState(*bands[b], *twins[b])) << "band " << b;
}
