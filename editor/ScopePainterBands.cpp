// The bands: their response curves, and their handles with the ring and
// needles of the last clicked dynamic band and the channel triangles.
#include "editor/ScopePainter.h"

#include "dsp/DspMath.h"
#include "editor/ScopeColors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
using dspmath::kPi;

// Summed curves, in drawing order: channel mode and colour.
struct SummedCurve
{
  // Draws the bands: their response curves and their handles. Curves are sampled once per plot
  // column through the model's curve-response callback, using a column cache that UpdateColumns
  // rebuilds only when the plot or view changes. The dynamic bands' detector curves come first,
  // then the summed curve of each shown channel mode, filled between its static and full-range
  // responses. Off bands are drawn as plain discs before the others so that active handles sit
  // over them. An active handle also gets the dynamic ring when it is the clicked dynamic band,
  // and channel triangles for its channel.
  int channel;
  int colour;
};
// Left, right, mid and side are drawn first and the all-channel curve last, so it lies on top;
// each colour is an index into mColors.
constexpr SummedCurve kSummedCurves[] = {{1, 15}, {2, 14}, {3, 17}, {4, 16}, {0, 8}};
constexpr int kDetectorCurveAlpha = 128;
constexpr int kSummedFillAlpha = 32;

constexpr int kInactiveRimColour = 26;
constexpr int kInactiveDiscColour = 25;
constexpr int kStaticRimColour = 23;
constexpr int kDynamicRimColour = 24;
constexpr int kMinHandleAlpha = 128;
constexpr int kMinTriangleAlpha = 64;

const IColor kRingDisc(128, 64, 64, 64);
const IColor kLevelRing(255, 128, 128, 128);
const IColor kGainReductionRing(255, 171, 71, 71);
const IColor kThresholdNeedle(192, 255, 255, 127);
const IColor kMaxGainReductionNeedle(255, 171, 71, 71);

enum EChannel
{
  kChannelAll = 0,
  kChannelLeft = 1,
  kChannelRight = 2,
  kChannelMid = 3,
  kChannelSide = 4
};
// Indexed by channel number 0 .. 4, and it matches the colours used for the summed curves.
constexpr int kChannelColour[5] = {8, 15, 14, 17, 16};

enum EActive
{
  kBandOff = 0,
  // Any other non-zero value is drawn as a static band with the static rim colour.
  kBandDynamic = 2
};

// A pixel coordinate from a double; values far off the plot (or not a
// number) stay far off it rather than overflowing the conversion.
int Pixel(double v)
{
  constexpr double kFar = 1e6;
  // Written as !(v > -kFar) so that NaN lands here and becomes -1e6. A value of 3e9 becomes 1e6,
  // and anything in range is truncated.
  if (!(v > -kFar))
    return -static_cast<int>(kFar);
  if (v > kFar)
    return static_cast<int>(kFar);
  return static_cast<int>(v);
}

double Radians(double degrees)
{
  return degrees * kPi / 180.0;
}

// Degrees (clockwise from 12 o'clock) of a dB value on the ring: -60 dB at
// 60 degrees, +12 dB at 420 degrees.
double RingAngle(double db)
{
  // The -60 .. +12 dB range spans 72 dB over 360 degrees, which is 5 degrees per dB. So -60 dB
  // gives 60, 0 dB gives 360 (12 o'clock) and +12 dB gives 420.
  return (std::min(std::max(db, -60.0), 12.0) + 60.0) / 72.0 * 360.0 + 60.0;
}

IColor WithAlpha(IColor c, int alpha)
{
  c.A = alpha;
  return c;
}
}  // namespace

void ScopePainter::DrawBandCurves(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  // Nothing is drawn with filters off or while auditioning, and DrawBandHandles skips in the same
  // cases.
  if (!s.mFiltersOn || s.mAuditionActive)
    return;
  if (s.mShowPreFilterCurves)
  {
    const int n = Bands();
    for (int k = 0; k < n; ++k)
    {
      if (s.mBandActive[k] != kBandDynamic)
        continue;
      const IColor c = WithAlpha(FrequencyPaletteColor(s.mBandFreq[k]), kDetectorCurveAlpha);
      // A detector curve is a one-pixel line in the band's frequency colour at half alpha, with no
      // fill.
      DrawBandCurve(canvas, c, c, kChannelAll, k, false, true, 1, 1);
    }
  }
  for (const SummedCurve& curve : kSummedCurves)
  {
    if (!s.mShowCurve[curve.channel])
      continue;
    const IColor line = s.mColors[curve.colour];
    // The live display filters stay as they are while the curve is evaluated.
    s.mHoldBandDisplay.fn(s.mHoldBandDisplay.ctx);
    DrawBandCurve(canvas, line, WithAlpha(line, kSummedFillAlpha), curve.channel, -1, true, true,
                  s.mMetrics.mCurveThickness, 1);
    s.mReleaseBandDisplay.fn(s.mReleaseBandDisplay.ctx);
  }
}

void ScopePainter::UpdateColumns(const ScopeAxes& axes)
{
  const IRECT& p = axes.mPlot;
  const int w = std::max(p.W(), 0);
  // The cache key is the plot rectangle, the log view minimum, the decade count and a size of w +
  // 1. A negative width is treated as 0, giving a single column.
  if (p == mColumnsPlot && axes.LogViewMin() == mColumnsLogMin && axes.Decades() == mColumnsDecades &&
      mColumnFreqs.size() == size_t(w) + 1)
    return;
  mColumnsPlot = p;
  mColumnsLogMin = axes.LogViewMin();
  mColumnsDecades = axes.Decades();
  mColumnFreqs.resize(size_t(w) + 1);
  mColumnXs.resize(size_t(w) + 1);
  for (int c = 0; c <= w; ++c)
  {
    mColumnFreqs[size_t(c)] = axes.ColumnFreq(c);
    // Each column's x is its frequency's position rounded and converted to a pixel, offset by the
    // plot's left edge.
    mColumnXs[size_t(c)] = p.L + Pixel(ScopeNearest(axes.FreqPos(mColumnFreqs[size_t(c)])));
  }
}

void ScopePainter::DrawBandCurve(ScopeCanvas& canvas, const IColor& lineColor, const IColor& fillColor, int channel,
                                 int band, bool fill, bool line, int thickness, int step)
{
  const ScopeModel& s = mScope;
  const ScopeAxes axes = s.Axes();
  const IRECT& p = axes.mPlot;
  const int w = p.W();
  // Kind 0 is used as the live response drawn as a line, 1 as the static response and 2 as the
  // full-range response.
  const auto response = [&](int kind, double f) {
    return s.mCurveResponse.fn(s.mCurveResponse.ctx, channel, band, kind, f);
  };
  const auto xOf = [&](double f) { return p.L + Pixel(ScopeNearest(axes.FreqPos(f))); };
  UpdateColumns(axes);
  const auto yOf = [&](double db) {
    // Maps dB linearly over the gain range. For example, with a range of -24 .. +24, PlotH 480 and
    // 0 dB, the result is p.B - 240. Values outside the range land off the plot and are clamped or
    // skipped by the callers.
    return p.B - Pixel(ScopeNearest(axes.PlotH() * (db - axes.mGainMin) / (axes.mGainMax - axes.mGainMin)));
  };
  const double vmin = axes.mViewFreqMin;

  if (fill)
  {
    // Between the static curve (one column back) and the full-range curve.
    int prevX = p.L;
    int staticY = yOf(response(1, vmin));
    // The rectangle for column c spans prevX .. x and runs between the previous column's static y
    // and this column's full-range y. The static value is then advanced, which is why the static
    // curve lags one column behind. A step below 1 is treated as 1.
    for (int c = std::max(step, 1); c <= w; c += std::max(step, 1))
    {
      const double f = mColumnFreqs[size_t(c)];
      const int x = mColumnXs[size_t(c)];
      const int fullY = yOf(response(2, f));
      const int a = ScopeClamp(staticY, p.T, p.B);
      const int b = ScopeClamp(fullY, p.T, p.B);
      // Where both clamped ends coincide there is nothing to fill, so no rectangle is drawn.
      if (a != b)
        canvas.FillRect(IRECT(prevX, std::min(a, b), x, std::max(a, b)), fillColor);
      prevX = x;
      staticY = yOf(response(1, f));
    }
  }

  if (line)
  {
    int lastX = xOf(vmin);
    int lastY = yOf(response(0, vmin));
    // Column 0 is covered by the starting point at vmin, so the loop begins at 1.
    for (int c = 1; c <= w; ++c)
    {
      const double f = mColumnFreqs[size_t(c)];
      const int x = mColumnXs[size_t(c)];
      const int y = yOf(response(0, f));
      // Only pieces that move by a pixel, and always the last.
      if (std::abs(x - lastX) < 1 && std::abs(y - lastY) < 1 && c != w)
        continue;
      // A segment is dropped only when both ends are off the same edge. A segment crossing into
      // the plot is kept, with its ends clamped to the plot.
      const bool above = lastY < p.T + 1 && y < p.T + 1;
      const bool below = lastY > p.B - 1 && y > p.B - 1;
      if (!above && !below)
      {
        const float x1 = ScopeClamp(lastX, p.L + 1, p.R + 1);
        const float x2 = ScopeClamp(x, p.L + 1, p.R + 1);
        const float y1 = ScopeClamp(lastY, p.T, p.B);
        const float y2 = ScopeClamp(y, p.T, p.B);
        canvas.Line(x1, y1, x2, y2, lineColor, ScopeLineKind::kBlended);
        // Each extra unit of thickness adds four copies offset by j up, right, down and left;
        // thickness 3 gives 1 + 8 = 9 lines, and thickness 1 gives only the base line.
        for (int j = 1; j < thickness; ++j)
        {
          canvas.Line(x1, y1 + j, x2, y2 + j, lineColor, ScopeLineKind::kBlended);
          canvas.Line(x1 + j, y1, x2 + j, y2, lineColor, ScopeLineKind::kBlended);
          canvas.Line(x1, y1 - j, x2, y2 - j, lineColor, ScopeLineKind::kBlended);
          canvas.Line(x1 - j, y1, x2 - j, y2, lineColor, ScopeLineKind::kBlended);
        }
      }
      // These update even when the segment was off the plot, so a curve returning from outside
      // starts at its true last point.
      lastX = x;
      lastY = y;
    }
  }
}

void ScopePainter::DrawBandHandles(ScopeCanvas& canvas)
{
  ScopeModel& s = mScope;
  const int n = Bands();
  if (!s.mFiltersOn || n == 0 || s.mAuditionActive)
    return;
  const ScopeAxes axes = s.Axes();
  const IRECT& p = axes.mPlot;
  const int r = s.mMetrics.mHandleRadius;
  // d is how far the ring and the triangles reach from the centre; a handle radius of 8 gives d =
  // 24.
  const int d = 4 * (r - 2);

  for (int k = 0; k < n; ++k)
  {
    if (s.mBandActive[k] != kBandOff)
      continue;
    const int x = axes.FreqX(s.mBandFreq[k]);
    const int y = axes.GainY(s.mBandGain[k]);
    // An off band is drawn only if its whole handle square lies inside the plot.
    if (!p.Contains(x - r, y - r) || !p.Contains(x + r, y + r))
      continue;
    canvas.FillCircle(x, y, r, s.mColors[kInactiveRimColour]);
    canvas.FillCircle(x, y, r - 2, s.mColors[kInactiveDiscColour]);
  }

  for (int k = 0; k < n; ++k)
  {
    const int active = s.mBandActive[k];
    if (active == kBandOff)
      continue;
    const int x = axes.FreqX(s.mBandFreq[k]);
    const int y = axes.GainY(s.mBandGain[k]);
    // Active handles need d pixels of room sideways and r vertically, because the ring and the
    // side triangles reach out to d.
    if (!p.Contains(x - d, y - r) || !p.Contains(x + d, y + r))
      continue;
    if (s.mClickedBand == k && active == kBandDynamic)
      DrawDynamicRing(canvas, k, x, y, d);

    // A highlight of 0 .. 1 is scaled to 0 .. 255, and the handle alpha is never below 128. The
    // alpha is written into the model's shared rim colours 23 and 24, so they keep the last band's
    // value.
    const int lit = static_cast<int>(s.mHighlight[k] * 255.0);
    const int h = std::max(kMinHandleAlpha, lit);
    s.mColors[kStaticRimColour].A = h;
    s.mColors[kDynamicRimColour].A = h;
    canvas.FillCircle(x, y, r, s.mColors[active == kBandDynamic ? kDynamicRimColour : kStaticRimColour]);
    canvas.FillCircle(x, y, r - 2, WithAlpha(FrequencyPaletteColor(s.mBandFreq[k]), h));

    // Without a channel array every band counts as all channels, and DrawChannelTriangles then
    // draws nothing.
    const int channel = s.mBandChannel ? s.mBandChannel[k] : kChannelAll;
    DrawChannelTriangles(canvas, channel, x, y, d, std::max(kMinTriangleAlpha, lit));
  }
}

void ScopePainter::DrawDynamicRing(ScopeCanvas& canvas, int band, int x, int y, int d)
{
  const ScopeModel& s = mScope;
  canvas.FillCircle(x, y, d, kRingDisc);
  const float from = static_cast<float>(Radians(60.0));
  const float full = static_cast<float>(Radians(360.0));
  // Arcs at every half pixel of radius fill the ring.
  const auto arcs = [&](double a0, double a1, const IColor& c) {
    // With d = 24 this draws 45 arcs per colour, at radii 2, 2.5 .. 24.
    for (double rr = 2.0; rr <= d; rr += 0.5)
      canvas.Arc(x, y, static_cast<float>(rr), static_cast<float>(a0), static_cast<float>(a1), c);
  };
  if (s.mBandLevelDb)
    arcs(from, Radians(RingAngle(s.mBandLevelDb[band])), kLevelRing);
  if (s.mBandGainReductionDb)
  {
    // A reduction runs back from 360 degrees, a boost on beyond it.
    const double g = s.mBandGainReductionDb[band];
    const double a = Radians(RingAngle(g));
    // A value of -6 gives 330 degrees and an arc from 330 to 360; +6 gives 390 and an arc from 360
    // to 390. A value of exactly 0.1 draws no arc.
    if (g < 0.1)
      arcs(a, full, kGainReductionRing);
    else if (g > 0.1)
      arcs(full, a, kGainReductionRing);
  }
  const auto needle = [&](double db, const IColor& c) {
    // Subtracting 90 turns the clockwise-from-12 angle into one measured from 3 o'clock, which cos
    // and sin expect with y pointing down. At 0 dB, 270 degrees gives a needle straight up of
    // length d; the second line, offset by one pixel, thickens it.
    const double b = Radians(RingAngle(db) - 90.0);
    const float x2 = static_cast<float>(x + d * std::cos(b));
    const float y2 = static_cast<float>(y + d * std::sin(b));
    canvas.Line(x, y, x2, y2, c, ScopeLineKind::kBlended);
    canvas.Line(x + 1, y + 1, x2 + 1, y2 + 1, c, ScopeLineKind::kBlended);
  };
  if (s.mBandThreshold)
    needle(s.mBandThreshold[band], kThresholdNeedle);
  if (s.mBandMaxGainReductionDb)
    needle(s.mBandMaxGainReductionDb[band], kMaxGainReductionNeedle);
}

void ScopePainter::DrawChannelTriangles(ScopeCanvas& canvas, int channel, int x, int y, int d, int alpha)
{
  const ScopeModel& s = mScope;
  // Channel 0 (all channels) and any value outside 1 .. 4 get no triangles.
  if (channel < kChannelLeft || channel > kChannelSide)
    return;
  const int t = s.mMetrics.mTriangleSize;
  // The left triangle's tip sits at x - d and its base t pixels inside; the right one mirrors it.
  // The mid triangle points down to y + d, and side uses both the left and right triangles.
  const auto left = [&](const IColor& c) { canvas.FillTriangle(x - d, y, x - d + t, y - t, x - d + t, y + t, c); };
  const auto right = [&](const IColor& c) { canvas.FillTriangle(x + d, y, x + d - t, y - t, x + d - t, y + t, c); };
  const IColor c = WithAlpha(s.mColors[kChannelColour[channel]], alpha);
  switch (channel)
  {
    case kChannelLeft:
      left(c);
      break;
    case kChannelRight:
      right(c);
      break;
    case kChannelMid:
      canvas.FillTriangle(x - t, y + d - t, x + t, y + d - t, x, y + d, c);
      break;
    case kChannelSide:
      right(c);
      left(c);
      break;
  }
}
