// The block process's band chain against a plain chain built in the test: the
// per-sample reference bands in series, frame by frame, with the dry/wet mix,
// between resamplers made as the set-up makes them. Every band type and
// channel mode, static and dynamic, at 1x and 4x; bit for bit.
#include "dsp/CResampler.h"
#include "tests/plugin/NubrikTestHost.h"
#include "tests/support/ReferenceBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;
// Odd, and longer than the chain's working tile.
constexpr int kBlock = 333;

enum EChainKind
{
  kAllStatic,
  kAllDynamic,
  kMixedSoloed,  // static and dynamic in turn, two bands soloed, 60 % wet
};

struct ChainCase
{
  int type;  // kFilter_Type of every band; -1: band b gets b % 3
  EChainKind kind;
  int osMode;  // kos_mode: 0 off, 2 4x
};

void SetField(NubrikTestHost& h, int band, int param, double value)
{
  h.SetBand(band, FieldOfParam(param), value);
}

// Six bands over every channel mode (two neighbouring All bands, which a
// static chain runs as one fixed group once their gains rest), every detector
// source, compressors and expanders.
void Configure(NubrikTestHost& h, const ChainCase& c)
{
  const int modes[kNumBands] = {0, 0, 1, 2, 3, 4};
  const double freqs[kNumBands] = {300.0, 700.0, 1500.0, 3000.0, 5000.0, 9000.0};
  for (int b = 0; b < kNumBands; ++b)
  {
    const bool dynamic = c.kind == kAllDynamic || (c.kind == kMixedSoloed && b % 2 == 1);
    SetField(h, b, kFilter_Active, dynamic ? 2 : 1);
    SetField(h, b, kFilter_Type, c.type >= 0 ? c.type : b % 3);
    SetField(h, b, kFilter_Source, modes[b]);
    SetField(h, b, kFilter_Freq, freqs[b]);
    SetField(h, b, kFilter_Q, 0.6 + 0.4 * b);
    SetField(h, b, kFilter_Gain, b % 2 ? 4.0 : -5.0);
    SetField(h, b, kFilter_Threshold, -26.0 + 3.0 * b);
    SetField(h, b, kFilter_Ratio, b % 3 == 2 ? 0.5 : 3.0);
    SetField(h, b, kFilter_Attack, 1.0 + b);
    SetField(h, b, kFilter_Release, 30.0 + 10.0 * b);
    SetField(h, b, kFilter_MaxGR, -12.0);
    SetField(h, b, kFilter_ExtSC, b % 4);
  }
  if (c.kind == kMixedSoloed)
  {
    h.Set(kMix, 60.0);
    SetField(h, 1, kFilter_Solo, 1);
    // A second solo as the scope's band menu sets it (the parameter path
    // would turn band 2's off).
    WDL_MutexLock lock(&h.plug->GetMutex());
    h.plug->mBandSolo[4] = 1;
  }
  h.Set(kLoudnessMatchMode, 0);
  h.Set(kos_mode, c.osMode);
}

// The band chain written out frame by frame, band by band, with the settings
// and starting state of the plug-in's bands and resamplers like its own.
class ReferenceChain
{
public:
  explicit ReferenceChain(Nubrik& p) : mFactor(p.mOversampling), mMix(p.mMix / 100.0)
  {
    WDL_MutexLock lock(&p.GetMutex());
    bool anySolo = false;
    for (int b = 0; b < kNumBands; ++b)
    {
      anySolo = anySolo || p.mBandSolo[b] != 0;
      mSideChain = mSideChain || p.mBandExtSC[b] == 2 || p.mBandExtSC[b] == 3;
    }
    for (int b = 0; b < kNumBands; ++b)
    {
      if (p.mBandActive[b] <= 0 || (anySolo && !p.mBandSolo[b]))
        continue;
      const int ext = p.mBandExtSC[b];
      mSteps.push_back({ReferenceBand(p.mBands[b]), p.mBandSource[b], p.mBandActive[b] == 1,
                        p.mBandSolo[b] != 0 && !p.mMonitor, ext == 0 || ext == 2, ext == 2 || ext == 3});
    }
    if (mFactor > 1)
    {
      const int len = p.mOversamplingConfig[0];
      for (auto& up : mUp)
      {
        up = std::make_unique<CResampler>(len, 0, true, kFs, mFactor * kFs, 0.5, 64.08);
        up->Reset();
      }
      for (auto& down : mDown)
      {
        down = std::make_unique<CResampler>(len * mFactor, 0, true, mFactor * kFs, kFs, 0.5, 64.08);
        down->Reset();
      }
    }
  }

  // The blocks NubrikTestHost::Render gives the plug-in.
  void Render(const std::vector<double>* in, std::vector<double>& outL, std::vector<double>& outR)
  {
    const size_t n = in[0].size();
    outL.assign(n, 0.0);
    outR.assign(n, 0.0);
    for (size_t pos = 0; pos < n; pos += kBlock)
    {
      const int count = static_cast<int>(std::min(n - pos, static_cast<size_t>(kBlock)));
      const double* block[4];
      for (int c = 0; c < 4; ++c)
        block[c] = in[c].data() + pos;
      Block(block, outL.data() + pos, outR.data() + pos, count);
    }
  }

private:
  struct Step
  {
    ReferenceBand band;
    int mode;
    bool isStatic, listen, detectorFilter, external;
  };

  void Block(const double* const* in, double* out0, double* out1, int n)
  {
    if (mFactor == 1)
    {
      Bands(in, out0, out1, n);
      return;
    }
    std::vector<double> copies[4];
    const double* os[4];
    int osCount = 0;
    for (int c = 0; c < 4; ++c)
    {
      copies[c].assign(in[c], in[c] + n);
      const CResampler::Output o = mUp[c]->Process(copies[c].data(), n);
      os[c] = o.samples;
      osCount = o.count;
    }
    std::vector<double> wet[2] = {std::vector<double>(size_t(osCount)), std::vector<double>(size_t(osCount))};
    Bands(os, wet[0].data(), wet[1].data(), osCount);
    double* out[2] = {out0, out1};
    for (int c = 0; c < 2; ++c)
    {
      // Short of a block while the chain fills its latency: silence first.
      const CResampler::Output o = mDown[c]->Process(wet[c].data(), osCount);
      const int silent = n - std::min(std::max(o.count, 0), n);
      for (int i = 0; i < n; ++i)
        out[c][i] = i < silent ? 0.0 : o.samples[i - silent];
    }
  }

  void Bands(const double* const* in, double* out0, double* out1, int n)
  {
    const double* sL = mSideChain ? in[2] : in[0];
    const double* sR = mSideChain ? in[3] : in[1];
    for (int i = 0; i < n; ++i)
    {
      const double L = in[0][i];
      const double R = in[1][i];
      double wL = L, wR = R;
      for (Step& s : mSteps)
      {
        s.band.Process(s.mode, s.isStatic, s.listen, s.detectorFilter, wL, wR, s.external ? sL[i] : wL,
                       s.external ? sR[i] : wR);
        wL = s.band.outL;
        wR = s.band.outR;
      }
      out0[i] = L * (1.0 - mMix) + wL * mMix;
      out1[i] = R * (1.0 - mMix) + wR * mMix;
    }
  }

  int mFactor;
  double mMix;
  bool mSideChain = false;
  std::vector<Step> mSteps;
  std::unique_ptr<CResampler> mUp[4];
  std::unique_ptr<CResampler> mDown[2];
};

// A tone with a slow swell plus noise, so that dynamic bands keep moving.
std::vector<double> Signal(size_t n, double freq, double amp, unsigned seed)
{
  std::vector<double> v = Noise(n, 0.04, seed);
  for (size_t i = 0; i < n; ++i)
    v[i] += amp * (0.55 + 0.45 * std::sin(2.0 * M_PI * 2.5 * i / kFs)) * std::sin(2.0 * M_PI * freq * i / kFs);
  return v;
}
std::string CaseName(const ::testing::TestParamInfo<ChainCase>& info)
{
  static const char* const kTypes[] = {"MixedTypes", "LowShelf", "Peak", "HighShelf"};
  static const char* const kKinds[] = {"Static", "Dynamic", "MixedSoloed"};
  return std::string(kKinds[info.param.kind]) + "_" + kTypes[info.param.type + 1] +
         (info.param.osMode == 2 ? "_4x" : "_1x");
}
}  // namespace

class NubrikBandChain : public ::testing::TestWithParam<ChainCase>
{
};

TEST_P(NubrikBandChain, MatchesThePlainChainBitForBit)
{
  const ChainCase c = GetParam();
  NubrikTestHost h;
  h.plug->SetSampleRate(kFs);
  h.plug->Reset();
  Configure(h, c);
  ReferenceChain ref(*h.plug);

  const size_t n = 19200;  // 0.4 s
  const std::vector<double> in[4] = {Signal(n, 440.0, 0.5, 1), Signal(n, 2200.0, 0.4, 2),
                                     Signal(n, 150.0, 0.6, 3), Signal(n, 6000.0, 0.3, 4)};
  std::vector<double> oL, oR, rL, rR;
  h.Render(in[0], in[1], oL, oR, kBlock, &in[2], &in[3]);
  ref.Render(in, rL, rR);

  for (size_t i = 0; i < n; ++i)
    ASSERT_TRUE(SameBits(oL[i], rL[i]) && SameBits(oR[i], rR[i]))
        << "frame " << i << ": " << oL[i] << ", " << oR[i] << " vs " << rL[i] << ", " << rR[i];
  // The bands did something (the comparison is not one of two dry signals).
  EXPECT_NE(oL[n - 1], in[0][n - 1 - static_cast<size_t>(h.plug->GetLatency())]);

  if (c.kind == kAllStatic)
  {
    // The two stereo bands came to rest, so the fixed chain ran too.
    WDL_MutexLock lock(&h.plug->GetMutex());
    EXPECT_TRUE(h.plug->mBands[0].PrepareFixedStereo());
    EXPECT_TRUE(h.plug->mBands[1].PrepareFixedStereo());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, NubrikBandChain,
    ::testing::Values(ChainCase{0, kAllStatic, 0}, ChainCase{1, kAllStatic, 0}, ChainCase{2, kAllStatic, 0},
                      ChainCase{0, kAllDynamic, 0}, ChainCase{1, kAllDynamic, 0}, ChainCase{2, kAllDynamic, 0},
                      ChainCase{-1, kMixedSoloed, 0}, ChainCase{0, kAllStatic, 2}, ChainCase{1, kAllStatic, 2},
                      ChainCase{2, kAllStatic, 2}, ChainCase{0, kAllDynamic, 2}, ChainCase{1, kAllDynamic, 2},
                      ChainCase{2, kAllDynamic, 2}, ChainCase{-1, kMixedSoloed, 2}),
    CaseName);
