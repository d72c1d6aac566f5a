#pragma once

#include <benchmark/benchmark.h>

// The counters every per-sample benchmark reports: samples per second, time
// per sample (an inverted rate, printed with an SI prefix, e.g. "53n" for
// 53 ns) and the real-time factor at 48 kHz.
inline void SetSampleCounters(benchmark::State& state, double samples)
{
  state.counters["samples/s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
  state.counters["t/sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["rt@48k"] = benchmark::Counter(samples / 48000.0, benchmark::Counter::kIsRate);
}
