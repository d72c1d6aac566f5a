#include "dsp/CDynamicEQBand.h"

#include "bench/BenchCounters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;
constexpr int kBlock = 4096;

// Threshold well below the signal, so a dynamic band keeps moving its gain.
std::unique_ptr<CDynamicEQBand> MakeBand()
{
  auto band = std::make_unique<CDynamicEQBand>();
  band->SetSampleRate(kFs);
  band->SetParams(1, -40.0, 4.0, 5.0, 80.0, -18.0, 1000.0, 1.2, 4.0);
  return band;
}

// Two tones with noise.
void MakeSignal(std::vector<double>& L, std::vector<double>& R)
{
  L.resize(kBlock);
  R.resize(kBlock);
  unsigned r = 12345;
  for (int i = 0; i < kBlock; ++i)
  {
    r = r * 1103515245u + 12345u;
    const double noise = 0.1 * ((r >> 8) / 8388608.0 - 1.0);
    L[i] = 0.5 * std::sin(2.0 * M_PI * 1000.0 * i / kFs) + noise;
    R[i] = 0.4 * std::sin(2.0 * M_PI * 1300.0 * i / kFs) - noise;
  }
}

// One band per sample: range(0) 0 static / 1 dynamic, range(1) channel mode.
void BM_DynamicBand(benchmark::State& state)
{
  const bool isStatic = state.range(0) == 0;
  const int mode = static_cast<int>(state.range(1));
  auto band = MakeBand();
  std::vector<double> L, R;
  MakeSignal(L, R);

  for (auto _ : state)
  {
    for (int i = 0; i < kBlock; ++i)
    {
      band->Process(mode, isStatic, false, true, L[i], R[i], L[i], R[i]);
      L[i] = band->outL * 0.5 + L[i] * 0.5;  // keep the input moving between runs
    }
    benchmark::DoNotOptimize(band->outL);
    benchmark::DoNotOptimize(band->outR);
  }
  const double samples = static_cast<double>(state.iterations()) * kBlock;
  SetSampleCounters(state, samples);
}

// The block form over the same signal, as the plug-in's band chain runs it
// (its own input as the detector signal).
void BM_DynamicBandBlock(benchmark::State& state)
{
  const bool isStatic = state.range(0) == 0;
  const int mode = static_cast<int>(state.range(1));
  auto band = MakeBand();
  std::vector<double> inL, inR;
  MakeSignal(inL, inR);
  std::vector<double> L, R;

  for (auto _ : state)
  {
    L = inL;
    R = inR;
    band->ProcessBlock(mode, isStatic, false, true, L.data(), R.data(), L.data(), R.data(), kBlock);
    benchmark::DoNotOptimize(L.data());
    benchmark::DoNotOptimize(R.data());
  }
  const double samples = static_cast<double>(state.iterations()) * kBlock;
  SetSampleCounters(state, samples);
}
}  // namespace

BENCHMARK(BM_DynamicBand)
    ->ArgNames({"dynamic", "mode"})
    ->Args({0, 0})
    ->Args({0, 3})
    ->Args({1, 0})
    ->Args({1, 3});

BENCHMARK(BM_DynamicBandBlock)
    ->ArgNames({"dynamic", "mode"})
    ->Args({0, 0})
    ->Args({0, 3})
    ->Args({1, 0})
    ->Args({1, 3});
