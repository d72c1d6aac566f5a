/*
 * Paints one spectrum as a horizontal strip of one-pixel columns. For each column, the column's
 * frequency picks an analyser bin. The bin map turns that bin into a point index, and the level is
 * interpolated linearly between that point and its neighbour. The level is scaled to [0, 1],
 * either over the level range or, in heat-map mode, relative to the peak. That value then goes
 * through a four-segment colour ramp. The strip sits above the plot's bottom, at the pre- or
 * post-filter offset.
 */
#include "editor/ScopeSpectrogram.h"

#include "editor/ScopeSpectrumRenderer.h"

#include <algorithm>

namespace
{
// Below this peak the heat map shows absolute levels.
constexpr double kHeatMapFloor = -90.0;

int Mix(int from, int to, double u)
{
  // Truncates toward zero: Mix(0, 255, 0.5) gives 127.
  return static_cast<int>(from + (to - from) * u);
}

IColor Blend(const int from[4], const int to[4], double u)
{
  return IColor(Mix(from[0], to[0], u), Mix(from[1], to[1], u), Mix(from[2], to[2], u), Mix(from[3], to[3], u));
}
}  // namespace

IColor SpectrogramColor(double t)
{
  // A, R, G, B at t = 0, 0.25, 0.5, 0.75 and 1.
  static const int kStops[5][4] = {
      {0, 0, 0, 0}, {128, 0, 0, 255}, {128, 255, 255, 0}, {128, 0, 255, 0}, {128, 255, 0, 0}};
  // The band is the quarter t falls in, and u rescales t within it to [0, 1]. For t = 0.6, band is
  // 2 and u = 4 × 0.1 = 0.4. For t = 1, band is 3 and u = 1, which is exactly the last stop.
  const int band = t < 0.25 ? 0 : (t < 0.5 ? 1 : (t < 0.75 ? 2 : 3));
  const double u = 4.0 * (t - 0.25 * band);
  return Blend(kStops[band], kStops[band + 1], u);
}

double SpectrogramLevel(const ScopeCurvePoint* points, int count, int i, double freq)
{
  i = ScopeClamp(i, 0, count - 1);
  const double li = points[i].value + points[i].slope;
  if (count == 1)
    return li;
  // At the last point the pair is shifted back one, so frequencies past it are extrapolated along
  // the last two points.
  const int a = i + 1 < count ? i : i - 1;
  const ScopeCurvePoint& p = points[a];
  const ScopeCurvePoint& q = points[a + 1];
  // Points clamped to the same frequency (ISO styles at the Nyquist
  // frequency) give no slope to follow.
  if (q.freq == p.freq)
    return li;
  const double lp = p.value + p.slope;
  const double lq = q.value + q.slope;
  return lp + (freq - p.freq) / (q.freq - p.freq) * (lq - lp);
}

double SpectrogramScale(double level, double levelMin, double levelMax, bool heatMap, double peakLevel)
{
  const double span = levelMax - levelMin;
  if (!heatMap)
    return (ScopeClamp(level, levelMin, levelMax) - levelMin) / span;
  // The clamp puts the peak at 1 and anything a full span below it at 0. With a span of 90, a peak
  // of -20 and a level of -65: v = -45, giving (-45 + 90) / 90 = 0.5.
  const double v = peakLevel > kHeatMapFloor ? level - peakLevel : level;
  return (ScopeClamp(v, -span, 0.0) + span) / span;
}

void DrawSpectrogram(ScopeCanvas& canvas, const ScopeRenderContext& ctx, const ScopeCurvePoint* points, int count,
                     const int* binMap, int binCount, double peakLevel, bool heatMap, int analyzer)
{
  if ((analyzer != 0 && analyzer != 1) || count < 1 || binCount < 1)
    return;
  const ScopeAxes& axes = ctx.axes;
  const IRECT& plot = axes.mPlot;
  const double nyquist = ctx.sampleRate / 2.0;
  // With a single bin, binsPerHz is 0 and every column reads bin 0.
  const double binsPerHz = binCount > 1 ? (binCount - 1) / nyquist : 0.0;
  const int top = plot.B - (analyzer == 0 ? ctx.preStripOffset : ctx.postStripOffset);
  const int w = plot.W();
  for (int c = 0; c < w; ++c)
  {
    const double f = axes.ColumnFreq(c);
    // The loop ends at the first column above the Nyquist frequency, so columns after it are left
    // undrawn.
    if (f > nyquist)
      break;
    const int bin = ScopeClamp(static_cast<int>(f * binsPerHz), 0, binCount - 1);
    const double level = SpectrogramLevel(points, count, binMap[bin], f);
    const double t = SpectrogramScale(level, axes.mLevelMin, axes.mLevelMax, heatMap, peakLevel);
    const float x = float(plot.L + c);
    canvas.Line(x, float(top), x, float(top + ctx.stripHeight), SpectrogramColor(t), ScopeLineKind::kBlended);
  }
}
