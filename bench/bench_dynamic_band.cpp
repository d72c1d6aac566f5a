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

// One band per sample: range(0) 0 static / 1 dynamic, range(1) channel mode.
void BM_DynamicBand(benchmark::State& state)
{
  const bool isStatic = state.range(0) == 0;
  const int mode = static_cast<int>(state.range(1));
  auto band = std::make_unique<CDynamicEQBand>();
  band->SetSampleRate(kFs);
  // Threshold well below the signal, so a dynamic band keeps moving its gain.
  band->SetParams(1, -40.0, 4.0, 5.0, 80.0, -18.0, 1000.0, 1.2, 4.0);

  std::vector<double> L(kBlock), R(kBlock);
  unsigned r = 12345;
  for (int i = 0; i < kBlock; ++i)
  {
    r = r * 1103515245u + 12345u;
    const double noise = 0.1 * ((r >> 8) / 8388608.0 - 1.0);
    L[i] = 0.5 * std::sin(2.0 * M_PI * 1000.0 * i / kFs) + noise;
    R[i] = 0.4 * std::sin(2.0 * M_PI * 1300.0 * i / kFs) - noise;
  }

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
}  // namespace

BENCHMARK(BM_DynamicBand)
    ->ArgNames({"dynamic", "mode"})
    ->Args({0, 0})
    ->Args({0, 3})
    ->Args({1, 0})
    ->Args({1, 3});
