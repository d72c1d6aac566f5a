#include "dsp/CSpectrumAnalyzer.h"
#include "editor/ScopeModel.h"
#include "editor/ScopePainter.h"
#include "editor/ScopeSpectrumRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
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
  void FillCircle(int, int, float, const IColor&) override { ++calls; }
  void Arc(float, float, float, float, float, const IColor&) override { ++calls; }
  void FillTriangle(int, int, int, int, int, int, const IColor&) override { ++calls; }
  void Text(const char*, const IRECT&, const ScopeTextStyle&) override { ++calls; }
  int TextWidth(const char*, int fontSize) override { return 3 * fontSize; }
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

// The scope model with six bands and every curve the plug-in's callbacks
// would give it, a peak of 6 dB per band in closed form.
class BenchScope : public ScopeModel
{
public:
  BenchScope() : ScopeModel(IRECT(98, 54, 962, 404), 122, 10.0, 30000.0, kFs)
  {
    for (int b = 0; b < 6; ++b)
    {
      active[b] = b % 2 ? 2 : 1;
      freq[b] = 60.0 * std::pow(3.0, b);
      gain[b] = b % 2 ? -6.0 : 6.0;
      channel[b] = b % 5;
    }
    mNumBands = 6;
    mBandActive = active;
    mBandType = type;
    mBandGain = gain;
    mBandFreq = freq;
    mBandQ = q;
    mBandChannel = channel;
    mBandSolo = solo;
    mBandLevelDb = meter;
    mBandThreshold = meter;
    mBandGainReductionDb = meter;
    mBandMaxGainReductionDb = meter;
    mClickedBand = 1;
    SetGainZoom(1.0);
    mCurveResponse = {Response, this};
    mHoldBandDisplay = {[](void*) {}, nullptr};
    mReleaseBandDisplay = {[](void*) {}, nullptr};
  }

  static double Response(void* ctx, int, int band, int, double f)
  {
    const BenchScope& s = *static_cast<BenchScope*>(ctx);
    double sum = 0.0;
    for (int b = (band < 0 ? 0 : band); b < (band < 0 ? 6 : band + 1); ++b)
    {
      const double x = std::log2(f / s.freq[b]);
      sum += s.gain[b] * std::exp(-x * x);
    }
    return sum;
  }

  int active[6] = {}, type[6] = {1, 1, 1, 1, 1, 1}, channel[6] = {}, solo[6] = {};
  double gain[6] = {}, freq[6] = {}, q[6] = {1, 1, 1, 1, 1, 1}, meter[6] = {-20, -20, -20, -20, -20, -20};

protected:
  void ReportGesture() override {}
  bool OpenBandMenu(int, const IMouseMod&, ScopeMenuId&, int&) override { return false; }
};
}  // namespace

// One whole scope frame as the editor draws it at the largest FFT: the three
// analysers' arrays copied in, their three spectra and heat-map strips, the
// grid, five summed EQ curves with the dynamic bands' detector curves, the
// scales, the read-out and the handles. The canvas only counts.
static void BM_ScopeWholeFrame(benchmark::State& state)
{
  static const Analysers analysers;
  BenchScope scope;
  ScopePainter painter(scope);
  CountingCanvas canvas;
  scope.mShowSideChain = 1;
  scope.mSpectrogramMode = 2;
  scope.mFrequencyTracking = 1;
  scope.mCurveKind = int(state.range(0));
  for (int i = 0; i < 5; ++i)
    scope.mShowCurve[i] = 1;
  scope.mMouseX = 500;
  scope.mMouseY = 200;
  const CSpectrumAnalyzer* a = analysers.a;
  for (auto _ : state)
  {
    scope.CopySpectra(a[0].GetSpectrumSet(), a[0].GetBinSet(), a[1].GetSpectrumSet(), a[1].GetBinSet(),
                      a[2].GetSpectrumSet(), a[2].GetBinSet());
    painter.Draw(canvas, nullptr);
    benchmark::DoNotOptimize(canvas.calls);
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw calls"] = double(canvas.calls) / double(state.iterations());
}
BENCHMARK(BM_ScopeWholeFrame)->Arg(kSpectrumSmoothed)->Arg(kSpectrumRawData)->Arg(kSpectrumISOBar12)->Unit(benchmark::kMicrosecond);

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
