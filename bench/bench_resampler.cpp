#include "dsp/CRealFFTPlan.h"
#include "dsp/CResampler.h"

#include "bench/BenchCounters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// One channel through the plug-in's up- and down-sampler (block buffers of
// max(8192, host block)), fed host blocks of state.range(1) frames at 48 kHz.
static void BM_ResamplerUpDown(benchmark::State& state)
{
  const int factor = int(state.range(0));
  const int hostBlock = int(state.range(1));
  const int block = 8192;
  CResampler up(block, 0, true, 48000.0, 48000.0 * factor, 0.5, 64.08);
  CResampler down(block * factor, 0, true, 48000.0 * factor, 48000.0, 0.5, 64.08);
  up.Reset();
  down.Reset();
  // The signal is made once: only the resampling is timed. Process may
  // overwrite its input, so every block is copied in afresh.
  std::vector<double> signal(static_cast<size_t>(block));
  for (size_t i = 0; i < signal.size(); ++i)
    signal[i] = std::sin(0.1 * double(i));
  std::vector<double> in(static_cast<size_t>(block));
  std::vector<double> mid(static_cast<size_t>(block) * size_t(factor));
  for (auto _ : state)
  {
    std::copy(signal.begin(), signal.begin() + hostBlock, in.begin());
    const CResampler::Output u = up.Process(in.data(), hostBlock);
    std::copy(u.samples, u.samples + u.count, mid.begin());
    const CResampler::Output d = down.Process(mid.data(), u.count);
    benchmark::DoNotOptimize(d.samples);
    benchmark::ClobberMemory();
  }
  const double samples = double(state.iterations()) * hostBlock;
  SetSampleCounters(state, samples);
}
BENCHMARK(BM_ResamplerUpDown)->ArgNames({"factor", "block"})->Args({2, 512})->Args({4, 512})->Args({2, 8192})->Args({4, 8192});

static void BM_RealFFT(benchmark::State& state)
{
  const int order = int(state.range(0));
  CRealFFTPlan plan(order);
  std::vector<double> data(size_t(1) << order);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = std::sin(0.01 * double(i));
  for (auto _ : state)
  {
    plan.Transform(1, data.data());
    plan.Transform(-1, data.data());
    for (double& v : data)
      v *= plan.Scale();
    benchmark::DoNotOptimize(data.data());
  }
  state.counters["points/s"] =
      benchmark::Counter(double(state.iterations()) * double(data.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RealFFT)->Arg(6)->Arg(12);

// One block of a convolver stage: forward FFT, product with a spectrum,
// inverse FFT (order 12 is the sharp stage's 4096 points).
static void BM_RealFFTConvolve(benchmark::State& state)
{
  const int order = int(state.range(0));
  CRealFFTPlan plan(order);
  const size_t n = size_t(1) << order;
  std::vector<double> spectrum(n);
  for (size_t i = 0; i < n / 2; ++i)
    spectrum[i] = 2.0 / double(n) * std::exp(-0.001 * double(i));
  plan.Transform(1, spectrum.data());
  std::vector<double> split(n + 2);
  plan.SplitSpectrum(spectrum.data(), split.data());
  std::vector<double> data(n);
  for (size_t i = 0; i < n; ++i)
    data[i] = std::sin(0.01 * double(i));
  for (auto _ : state)
  {
    plan.Convolve(data.data(), split.data());
    benchmark::DoNotOptimize(data.data());
  }
  state.counters["points/s"] =
      benchmark::Counter(double(state.iterations()) * double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RealFFTConvolve)->Arg(6)->Arg(12);
