#include "dsp/CDelayLine.h"

#include <benchmark/benchmark.h>

static void BM_DelayLine(benchmark::State& state)
{
  CDelayLine d;
  d.Init(32768);
  d.SetLength(static_cast<int32_t>(state.range(0)));
  double x = 0.0;
  for (auto _ : state)
  {
    x = d.Process(x + 1e-3);
    benchmark::DoNotOptimize(x);
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rt@48k"] = benchmark::Counter(static_cast<double>(state.iterations()) / 48000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DelayLine)->Arg(3093);
