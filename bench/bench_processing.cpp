// The whole block process at 48 kHz stereo, 512-frame blocks, under the
// plug-in mutex as the render path runs it.
#include "plugin/Nubrik.h"
#include "tests/support/IsolatedDataHome.h"

#include "bench/BenchCounters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;
constexpr int kBlock = 512;
constexpr int kPeriod = 48000;  // one second of input, looped
constexpr int kAnalyzerPeriod = 24000;

enum EBandSetup
{
  kBandsOff = 0,
  kStaticPeaks = 1,
  kDynamicBands = 2
};

// As the host's parameter path: store, then the handler.
void Set(Nubrik& p, int idx, double value)
{
  p.GetParam(idx)->Set(value);
  p.OnParamChange(idx);
}

std::unique_ptr<Nubrik> MakePlug(int bands, int osMode, bool analysers)
{
  auto plug = std::make_unique<Nubrik>(IPlugInstanceInfo());
  Nubrik& p = *plug;
  WDL_MutexLock lock(&p.GetMutex());
  p.SetSampleRate(kFs);
  p.Reset();
  const double freqs[kNumBands] = {80, 250, 700, 2000, 5000, 12000};
  for (int b = 0; b < kNumBands; ++b)
  {
    Set(p, BandParam(kFilter_Active, b), bands == kBandsOff ? 0 : (bands == kStaticPeaks ? 1 : 2));
    Set(p, BandParam(kFilter_Type, b), 1);
    Set(p, BandParam(kFilter_Freq, b), freqs[b]);
    Set(p, BandParam(kFilter_Q, b), 1.5);
    Set(p, BandParam(kFilter_Gain, b), b % 2 ? 3.0 : -3.0);
    // Far below the signal, so every dynamic band keeps working.
    Set(p, BandParam(kFilter_Threshold, b), -50.0);
    Set(p, BandParam(kFilter_Ratio, b), 4.0);
  }
  Set(p, kPreFilterSpectrum, analysers ? 1 : 0);
  Set(p, kSidechainSpectrum, analysers ? 1 : 0);
  Set(p, kPostFilterSpectrum, analysers ? 1 : 0);
  Set(p, kos_mode, osMode);
  return plug;
}

// range(0): bands (0 off, 1 six static peaks, 2 six dynamic); range(1): OS mode
// (0 off, 1 2x, 2 4x); range(2): analysers fed.
void BM_Processing(benchmark::State& state)
{
  const bool analysers = state.range(2) != 0;
  auto plug = MakePlug(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), analysers);
  Nubrik& p = *plug;

  std::vector<double> src[2];
  for (int c = 0; c < 2; ++c)
  {
    src[c].resize(kPeriod);
    unsigned r = 777u + static_cast<unsigned>(c);
    for (int i = 0; i < kPeriod; ++i)
    {
      r = r * 1103515245u + 12345u;
      const double noise = 0.05 * ((r >> 8) / 8388608.0 - 1.0);
      src[c][i] = 0.4 * std::sin(2.0 * M_PI * (440.0 + 110.0 * c) * i / kFs) + noise;
    }
  }
  std::vector<double> in[4], out[2];
  for (auto& v : in)
    v.assign(kBlock, 0.0);
  for (auto& v : out)
    v.assign(kBlock, 0.0);

  int pos = 0;
  long long frames = 0;
  int sinceAnalyzers = 0;
  for (auto _ : state)
  {
    // The looped source in at most two pieces (no per-sample modulo in the timed loop).
    const int first = std::min(kBlock, kPeriod - pos);
    for (int c = 0; c < 2; ++c)
    {
      std::copy_n(src[c].begin() + pos, first, in[c].begin());
      std::copy_n(src[c].begin(), kBlock - first, in[c].begin() + first);
    }
    pos = (pos + kBlock) % kPeriod;
    double* ins[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    double* outs[2] = {out[0].data(), out[1].data()};
    {
      WDL_MutexLock lock(&p.GetMutex());
      p.ProcessDoubleReplacing(ins, outs, kBlock);
    }
    benchmark::DoNotOptimize(out[0].data());
    frames += kBlock;
    // The editor steps the analysers; here twice a second, which keeps their
    // two-second rings from filling and keeps the timer's own cost (paused
    // and resumed around the step) out of the figures.
    if (analysers && (sinceAnalyzers += kBlock) >= kAnalyzerPeriod)
    {
      sinceAnalyzers = 0;
      state.PauseTiming();
      p.RunAnalyzers();
      state.ResumeTiming();
    }
  }
  const double samples = static_cast<double>(frames);
  SetSampleCounters(state, samples);
}
}  // namespace

BENCHMARK(BM_Processing)
    ->ArgNames({"bands", "os", "analysers"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
