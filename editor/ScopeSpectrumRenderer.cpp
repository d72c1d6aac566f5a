#include "editor/ScopeSpectrumRenderer.h"

#include "editor/ScopeSpectrogram.h"
#include "editor/ScopeSpectrumCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kDbPerLn = 8.685889638065037;  // 20 / ln 10
constexpr double kLog2Of1000 = 9.965784284662087;
constexpr double kDeltaFloor = -144.0;
// The ISO styles end here whatever the sample rate.
constexpr double kISOTopFreq = 22050.0;
// Columns between the points of Smoothed (and half its window) and of ISO Smoothed.
constexpr int kSmoothedStep = 4;
constexpr int kISOSmoothedStep = 2;

double ToDb(double magnitude)
{
  const double a = std::fabs(magnitude);
  return a > 1e-30 ? kDbPerLn * std::log(a) : -360.0;
}

// Magnitude at f from the bins under the window fLo..fHi: their mean when it
// spans at least two bins, else the linear interpolation at f.
double SmoothedMagnitude(const double* bins, int n, double binsPerHz, double fLo, double f, double fHi)
{
  const int lo = ScopeClamp(static_cast<int>(binsPerHz * fLo), 0, n - 1);
  const int hi = ScopeClamp(static_cast<int>(binsPerHz * fHi), 0, n - 1);
  if (hi - lo < 2)
  {
    if (lo == n - 1)
      return bins[lo];
    return bins[lo] + (binsPerHz * f - lo) * (bins[lo + 1] - bins[lo]);
  }
  double sum = 0.0;
  for (int b = lo; b <= hi; ++b)
    sum += bins[b];
  return sum / (hi - lo + 1);
}

// Level at fc on the display grid, linear in dB between the last point at or
// below fc and the first above it; the end points' levels beyond the grid.
// cursor walks the grid as fc rises from call to call.
double DisplayLevel(const ScopeSpectrumArrays& a, double fc, int& cursor)
{
  if (a.count <= 0)
    return ToDb(0.0);
  while (cursor + 1 < a.count && a.freqs[cursor + 1] <= fc)
    ++cursor;
  if (a.freqs[cursor] > fc)
    return ToDb(a.values[0]);
  if (cursor + 1 >= a.count)
    return ToDb(a.values[a.count - 1]);
  const double lo = ToDb(a.values[cursor]);
  const double hi = ToDb(a.values[cursor + 1]);
  return lo + (fc - a.freqs[cursor]) / (a.freqs[cursor + 1] - a.freqs[cursor]) * (hi - lo);
}

double BinsPerHz(int binCount, double nyquist)
{
  return binCount > 1 ? (binCount - 1) / nyquist : 0.0;
}
}  // namespace

int ScopeSpectrumRenderer::BarStep(int style, int plotW)
{
  static const int kBandsPerOctave[5] = {6, 12, 24, 36, 48};
  if (style < kSpectrumISOBar6 || style > kSpectrumISOBar48)
    return 1;
  return std::max(1, plotW / (3 * kBandsPerOctave[style - kSpectrumISOBar6]));
}

void ScopeSpectrumRenderer::AddPoint(const ScopeSpectrumCall& call, const ScopeRenderContext& ctx, double f,
                                     double level, double level2, double fc, int column)
{
  const ScopeAxes& axes = ctx.axes;
  const IRECT& plot = axes.mPlot;

  level += call.dbOffset;
  if (call.predicted && ctx.curveResponse)
    level += ctx.curveResponse.fn(ctx.curveResponse.ctx, ctx.analyzerMode, -1, 0, f);
  double value = level;
  if (call.delta)
    value = std::max(level, kDeltaFloor) - std::max(level2 + call.deltaOffset, kDeltaFloor);

  // Tilt pivoting at 1 kHz.
  const double slope = (std::log2(std::max(fc, 1.0)) - kLog2Of1000) * call.slope;
  const int x = call.style <= kSpectrumRawData ? axes.FreqX(fc)
                                               : plot.L + ScopeClamp(column, 0, plot.W() - 1);
  const double levelSpan = axes.mLevelMax - axes.mLevelMin;
  // A delta is a gain: it is drawn on the EQ range, untilted.
  const double t = call.delta ? (value - axes.mGainMin) / (axes.mGainMax - axes.mGainMin)
                              : (value + slope - axes.mLevelMin) / levelSpan;
  const int y = plot.B - static_cast<int>(axes.PlotH() * t);
  const int levelY = plot.B - static_cast<int>(axes.PlotH() * ((level + slope - axes.mLevelMin) / levelSpan));

  if (fc >= axes.mViewFreqMin && fc <= axes.mViewFreqMax && level + slope > mPeak.level)
    mPeak = {fc, level + slope};

  mPoints[static_cast<size_t>(mCount++)] = {fc, value, level, slope, double(x), double(y), double(levelY)};
}

int ScopeSpectrumRenderer::BuildPoints(const ScopeSpectrumCall& call, const ScopeRenderContext& ctx)
{
  mCount = 0;
  mPeak = ScopePeak();
  const ScopeAxes& axes = ctx.axes;
  const int w = axes.mPlot.W();
  const double nyquist = ctx.sampleRate / 2.0;
  const ScopeSpectrumArrays& a = call.spectrum;
  const ScopeSpectrumArrays& b = call.second;
  const int n = a.binCount;
  const double k = BinsPerHz(n, nyquist);

  const size_t capacity = static_cast<size_t>(std::max(call.style == kSpectrumRawData ? n : w, 0));
  if (mPoints.size() < capacity)
    mPoints.resize(capacity);

  switch (call.style)
  {
    case kSpectrumSmoothed:
    {
      if (n < 1 || (call.delta && b.binCount < 1))
        break;
      const double k2 = BinsPerHz(b.binCount, nyquist);
      for (int c = 0; c < w; c += kSmoothedStep)
      {
        const double f = axes.ColumnFreq(c);
        if (f > nyquist)
          break;
        const double lo = axes.ColumnFreq(std::max(c - kSmoothedStep, 0));
        const double hi = axes.ColumnFreq(std::min(c + kSmoothedStep, w - 1));
        const double level = ToDb(SmoothedMagnitude(a.bins, n, k, lo, f, hi));
        const double level2 = call.delta ? ToDb(SmoothedMagnitude(b.bins, b.binCount, k2, lo, f, hi)) : 0.0;
        AddPoint(call, ctx, f, level, level2, std::max(f, 1.0), c);
      }
      break;
    }
    case kSpectrumRawData:
    {
      if (n < 2 || (call.delta && b.binCount < 1))
        break;
      for (int bin = 0; bin < n; ++bin)
      {
        const double f = bin * nyquist / (n - 1);
        if (f > axes.mViewFreqMax)
          break;
        const double level2 = call.delta ? ToDb(b.bins[std::min(bin, b.binCount - 1)]) : 0.0;
        AddPoint(call, ctx, f, ToDb(a.bins[bin]), level2, f, bin);
      }
      break;
    }
    default:
    {
      if (call.style >= kNumSpectrumStyles || a.count < 1)
        break;
      const int step = call.style == kSpectrumISOSmoothed ? kISOSmoothedStep : BarStep(call.style, w);
      int cursor = 0, cursor2 = 0;
      for (int c = 0; c < w; c += step)
      {
        const double f = axes.ColumnFreq(c);
        if (f > kISOTopFreq)
          break;
        const double fc = ScopeClamp(f, 1.0, nyquist);
        const double level2 = call.delta ? DisplayLevel(b, fc, cursor2) : 0.0;
        AddPoint(call, ctx, f, DisplayLevel(a, fc, cursor), level2, fc, c);
      }
      break;
    }
  }
  BuildBinMap(call, k);
  return mCount;
}

void ScopeSpectrumRenderer::BuildBinMap(const ScopeSpectrumCall& call, double binsPerHz)
{
  const int n = std::max(call.spectrum.binCount, 0);
  mBinMap.assign(static_cast<size_t>(n), -1);
  if (n == 0)
    return;
  const int last = std::max(mCount - 1, 0);
  if (call.style == kSpectrumRawData)
  {
    // Each bin is its own point; bins above the view have none and take the last.
    for (int b = 0; b < n; ++b)
      mBinMap[static_cast<size_t>(b)] = std::min(b, last);
    return;
  }
  // Mark the first bin of each point, then carry the last mark upwards: each
  // bin ends up with the last point at or below it.
  for (int i = 0; i < mCount; ++i)
  {
    const int b = ScopeClamp(static_cast<int>(binsPerHz * mPoints[static_cast<size_t>(i)].freq), 0, n - 1);
    mBinMap[static_cast<size_t>(b)] = i;
  }
  int run = 0;
  for (int& m : mBinMap)
  {
    run = std::max(run, m);
    m = run;
  }
}

bool ScopeSpectrumRenderer::DrawSpectrum(const ScopeSpectrumCall& call, const ScopeRenderContext& ctx,
                                         ScopeCanvas& canvas, ScopePeak& prePeak, ScopePeak& postPeak)
{
  if (call.style < 0 || call.style >= kNumSpectrumStyles)
    return true;
  BuildPoints(call, ctx);
  if (call.analyzer == 0)
    prePeak = mPeak;
  else if (call.analyzer == 1)
    postPeak = mPeak;

  if (call.pass == 0)
  {
    ScopeCurveStyle style;
    style.line = call.line;
    style.fill = call.fill;
    style.maxCurve = call.maxCurve;
    style.outline = call.outline;
    style.fillArea = call.fillArea;
    style.straight = call.style == kSpectrumRawData;
    style.barStep = call.style >= kSpectrumISOBar6 ? BarStep(call.style, ctx.axes.mPlot.W()) : 0;
    DrawSpectrumCurve(canvas, ctx.axes, mPoints.data(), mCount, style);
  }
  else
  {
    DrawSpectrogram(canvas, ctx, mPoints.data(), mCount, mBinMap.data(), BinCount(), mPeak.level, call.pass == 2,
                    call.analyzer);
  }
  return true;
}
