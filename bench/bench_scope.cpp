#include "dsp/CSpectrumAnalyzer.h"
#include "editor/ScopeSpectrumRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// The scope's spectrum work for one frame: three analysers (pre-filter,
// side-chain, post-filter) at the largest FFT (32768 points, 16384 bins),
// each resampled onto the compact plot and drawn as a curve with its fill,
// or as spectrogram strips. The canvas only counts the calls, so the time is
// the renderer's own. A frame at 60 fps may take 16.7 ms in all.
namespace
{
constexpr double kFs = 48000.0;
constexpr int32_t kBins = 16384;

class CountingCanvas : public ScopeCanvas
{
public:
  int64_t calls = 0;
  void Line(float, float, float, float, const IColor&, ScopeLineKind) override { ++calls; }
  void FillRect(const IRECT&, const IColor&) override { ++calls; }
};

// Three analysers fed with different noise, their frames computed.
struct Analysers
{
  CSpectrumAnalyzer a[3];

  Analysers()
  {
    std::vector<double> x(size_t(2 * kBins));
    uint32_t seed = 12345u;
    for (int i = 0; i < 3; ++i)
    {
      a[i].Init(kFs, kBins, 2 * kBins);
      for (double& v : x)
      {
        seed = seed * 1664525u + 1013904223u;
        v = ((seed >> 8) / 8388608.0 - 1.0) * (i + 1) * 0.2;
      }
      const double* ch[1] = {x.data()};
      a[i].Feed(ch, int32_t(x.size()), 1, 0, false);
      a[i].ProcessFrames();
      a[i].UpdateDisplay();
    }
  }

  ScopeSpectrumArrays Arrays(int i) const
  {
    const ScopeBinSet bins = a[i].GetBinSet();
    const ScopeSpectrumSet display = a[i].GetSpectrumSet();
    ScopeSpectrumArrays s;
    s.binCount = bins.count;
    s.bins = bins.smoothed;
    s.count = display.count;
    s.freqs = display.freqs;
    s.values = display.smoothed;
    return s;
  }
};

ScopeRenderContext CompactPlot()
{
  const double gain[2] = {-60.0, 36.0};
  const double level[2] = {-96.0, 0.0};
  ScopeRenderContext ctx;
  ctx.axes = ScopeAxes(IRECT(106, 59, 954, 399), 10.0, 30000.0, gain, level);
  ctx.sampleRate = kFs;
  return ctx;
}

void RunFrame(benchmark::State& state, int style, int pass)
{
  static const Analysers analysers;
  const ScopeRenderContext ctx = CompactPlot();
  ScopeSpectrumRenderer renderer;
  CountingCanvas canvas;
  ScopePeak pre, post;
  ScopeSpectrumCall calls[3];
  for (int i = 0; i < 3; ++i)
  {
    calls[i].line = IColor(255, 90, 95, 100);
    calls[i].fill = IColor(64, 90, 95, 100);
    calls[i].spectrum = analysers.Arrays(i);
    calls[i].style = style;
    calls[i].pass = pass;
    calls[i].analyzer = i == 2 ? 1 : (i == 0 ? 0 : 2);
    calls[i].slope = 3.0;
  }
  for (auto _ : state)
  {
    for (const ScopeSpectrumCall& call : calls)
      renderer.DrawSpectrum(call, ctx, canvas, pre, post);
    benchmark::DoNotOptimize(canvas.calls);
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw calls"] = double(canvas.calls) / double(state.iterations());
}
}  // namespace

// Curves in each of the eight styles (0 Smoothed .. 7 ISO Bar 1/48).
static void BM_ScopeSpectraFrame(benchmark::State& state)
{
  RunFrame(state, int(state.range(0)), 0);
}
BENCHMARK(BM_ScopeSpectraFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// Spectrogram strips (1 standard, 2 heat map) from Raw Data, the style with
// the most points.
static void BM_ScopeSpectrogramFrame(benchmark::State& state)
{
  RunFrame(state, kSpectrumRawData, int(state.range(0)));
}
BENCHMARK(BM_ScopeSpectrogramFrame)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);
