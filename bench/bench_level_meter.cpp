/*
 * Runs each meter kind over the same 4800-sample stereo block of two sines each iteration, one
 * Process call per sample pair.
 */
#include "dsp/CLevelMeter.h"

#include "bench/BenchCounters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// One stereo sample per item: ns per stereo sample and real-time factor at 48 kHz.
static void BM_LevelMeter(benchmark::State& state)
{
  constexpr double kFs = 48000.0;
  constexpr int kBlock = 4800;
  const uint32_t kind = static_cast<uint32_t>(state.range(0));
  // Window seconds chosen per kind: short-term loudness 3 s, VU 0.27 s, RMS 0.6 s, every other
  // kind 0.3 s.
  const double windowS = kind == kMeterLoudnessShortTerm ? 3.0 : kind == kMeterVu ? 0.27 : kind == kMeterRms ? 0.6 : 0.3;
  // Only the peak kind gets a hold (0.1 s) and a release (0.3 s); every other kind passes zero for
  // both.
  const double holdS = kind == kMeterPeak ? 0.1 : 0.0;
  const double releaseS = kind == kMeterPeak ? 0.3 : 0.0;

  CLevelMeter m;
  m.Init(kind, windowS, 0.0, holdS, releaseS, 0.0, kFs, 0.0);
  std::vector<double> l(kBlock), r(kBlock);
  for (int n = 0; n < kBlock; ++n)
  {
    l[n] = 0.5 * std::sin(0.13 * n);
    r[n] = 0.4 * std::sin(0.071 * n + 1.0);
  }
  for (auto _ : state)
  {
    for (int n = 0; n < kBlock; ++n)
      m.Process(0, l[n], r[n]);
    benchmark::DoNotOptimize(m.GetValue());
  }
  const double samples = static_cast<double>(state.iterations()) * kBlock;
  SetSampleCounters(state, samples);
}
BENCHMARK(BM_LevelMeter)
    ->ArgName("kind")
    ->Arg(kMeterRmsSum)
    ->Arg(kMeterRms)
    ->Arg(kMeterLoudnessMomentary)
    ->Arg(kMeterLoudnessShortTerm)
    ->Arg(kMeterVu)
    ->Arg(kMeterAverage)
    ->Arg(kMeterPeak)
    ->Arg(kMeterFastBallistic);
