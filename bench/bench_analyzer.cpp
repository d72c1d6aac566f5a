#include "dsp/CSpectrumAnalyzer.h"

#include "bench/BenchCounters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;

std::vector<double> Noise(int n)
{
  std::vector<double> x(n);
  uint32_t s = 12345u;
  for (double& v : x)
  {
    s = s * 1664525u + 1013904223u;
    v = (s >> 8) / 8388608.0 - 1.0;
  }
  return x;
}
} // namespace

// One frame per iteration (hop samples fed, then the frame step and the
// display mapping). Frames needed in real time at 48 kHz: 48000 / hop.
static void BM_AnalyzerFrame(benchmark::State& state)
{
  const int32_t bins = static_cast<int32_t>(state.range(0));
  CSpectrumAnalyzer a;
  a.Init(kFs, bins, 2 * bins);
  const int32_t hop = a.GetHop();
  const std::vector<double> x = Noise(hop + 1);
  const double* ch[1] = {x.data()};
  a.Feed(ch, hop + 1, 1, 0, false); // one sample stays unread, so every hop makes one frame
  a.ProcessFrames();
  for (auto _ : state)
  {
    a.Feed(ch, hop, 1, 0, false);
    a.CollectFrames();
    a.TransformFrames();
    a.UpdateDisplay();
    benchmark::DoNotOptimize(a.GetDisplaySmoothed()[10]);
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rt@48k"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * hop / kFs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalyzerFrame)->Arg(4096)->Arg(16384)->Unit(benchmark::kMicrosecond);

// The audio-thread cost: stereo blocks of 512 through Feed (sum or mid), with
// and without the latency delay.
static void BM_AnalyzerFeed(benchmark::State& state)
{
  const bool midSide = state.range(0) != 0;
  const int32_t delay = static_cast<int32_t>(state.range(1));
  CSpectrumAnalyzer a;
  a.Init(kFs, 4096, 8192);
  a.SetDelay(delay);
  const int n = 512;
  const std::vector<double> l = Noise(n), r = Noise(n + 7);
  const double* ch[2] = {l.data(), r.data() + 7};
  for (auto _ : state)
  {
    if (a.GetRingCount() > a.GetRingLength() - n)
    {
      state.PauseTiming();
      a.Reset();
      state.ResumeTiming();
    }
    a.Feed(ch, n, 2, midSide ? 0 : -1, midSide);
    benchmark::ClobberMemory();
  }
  const double samples = static_cast<double>(state.iterations()) * n;
  SetSampleCounters(state, samples);
}
BENCHMARK(BM_AnalyzerFeed)->Args({0, 0})->Args({1, 0})->Args({0, 3093});
