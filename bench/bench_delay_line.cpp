/*
 * Times one CDelayLine Process call per iteration at length 3093, reporting the shared per-sample
 * counters.
 */
#include "dsp/CDelayLine.h"

#include "bench/BenchCounters.h"

#include <benchmark/benchmark.h>

static void BM_DelayLine(benchmark::State& state)
{
  CDelayLine d;
  d.Init(32768);
  d.SetLength(static_cast<int32_t>(state.range(0)));
  double x = 0.0;
  for (auto _ : state)
  {
    // Each output becomes the next input, chaining the calls.
    x = d.Process(x + 1e-3);
    benchmark::DoNotOptimize(x);
  }
  SetSampleCounters(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DelayLine)->Arg(3093);
