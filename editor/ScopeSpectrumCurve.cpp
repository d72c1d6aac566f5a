/*
 * Draws one spectrum's points, either as a bar per point (when barStep is above 0) or as a piece
 * between each pair of neighbouring points. A curve piece takes four points: the one before, the
 * two ends and the one after, repeated at the array's ends, each clamped into the plot. The piece
 * is either a straight line or a Bezier built by SegmentControlPoints. SegmentPixels walks the
 * Bezier into at most kMaxSegmentSteps + 1 whole pixels, and DrawSpectrumSegments strokes them as
 * an outline or fills the columns under them.
 */
#include "editor/ScopeSpectrumCurve.h"

#include "editor/ScopeSpectrumRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kBarAlpha = 192;

ScopeCurveXY ClampToPlot(const ScopeCurveXY& p, const IRECT& plot)
{
  return {ScopeClamp(p.x, double(plot.L), double(plot.R)), ScopeClamp(p.y, double(plot.T), double(plot.B))};
}

ScopeCurveXY PointXY(const ScopeCurvePoint& p, const IRECT& plot)
{
  return ClampToPlot({p.x, p.y}, plot);
}

bool InPlot(const ScopeCurveXY& p, const IRECT& plot)
{
  return plot.Contains(static_cast<int>(p.x), static_cast<int>(p.y));
}

bool InView(double f, const ScopeAxes& axes)
{
  return f >= axes.mViewFreqMin && f <= axes.mViewFreqMax;
}

void DrawBars(ScopeCanvas& canvas, const ScopeAxes& axes, const ScopeCurvePoint* points, int count,
              const ScopeCurveStyle& style)
{
  const IRECT& plot = axes.mPlot;
  const int h = SpectrumBarHalfWidth(style.barStep);
  IColor colour = style.fill;
  // The fill colour is kept, but its alpha is replaced for every bar.
  colour.A = kBarAlpha;
  for (int i = 0; i < count; ++i)
  {
    const ScopeCurvePoint& p = points[i];
    if (!InView(p.freq, axes))
      continue;
    const int x = static_cast<int>(p.x);
    const int left = ScopeClamp(x - h, plot.L, plot.R);
    const int right = ScopeClamp(x + h, plot.L, plot.R);
    const int top = ScopeClamp(static_cast<int>(p.y), plot.T, plot.B);
    // Max-curve bars are two stacked one-pixel lines at the bar's top instead of a column down to
    // the bottom.
    if (style.maxCurve)
    {
      canvas.Line(float(left), float(top), float(right), float(top), colour, ScopeLineKind::kFloat);
      canvas.Line(float(left), float(top + 1), float(right), float(top + 1), colour, ScopeLineKind::kFloat);
    }
    else
    {
      canvas.FillRect(IRECT(left, top, right, plot.B), colour);
    }
  }
}

// Raw Data's fill: one-pixel columns from the segment down to the bottom.
void FillStraight(ScopeCanvas& canvas, const IRECT& plot, const ScopeCurveXY& a, const ScopeCurveXY& b,
                  const IColor& fill)
{
  const int x1 = static_cast<int>(a.x);
  const int x2 = static_cast<int>(b.x);
  for (int x = x1; x < x2; ++x)
  {
    // Linear in x from a to b. The column at x2 is left to the next segment, so neighbouring
    // segments do not fill it twice. The caller guarantees a.x differs from b.x.
    const int y = static_cast<int>(a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x));
    if (y < plot.B)
      canvas.FillRect(IRECT(x, y, x + 1, plot.B), fill);
  }
}
}  // namespace

int SpectrumBarHalfWidth(int step)
{
  // For example, step 5 gives 45 > 19, so 45 / 20 = 2; step 2 gives 18, so 1.
  return 9 * step > 19 ? 9 * step / 20 : 1;
}

void DrawSpectrumCurve(ScopeCanvas& canvas, const ScopeAxes& axes, const ScopeCurvePoint* points, int count,
                       const ScopeCurveStyle& style)
{
  if (style.barStep > 0)
  {
    DrawBars(canvas, axes, points, count, style);
    return;
  }
  const IRECT& plot = axes.mPlot;
  for (int k = 0; k + 1 < count; ++k)
  {
    const double f1 = points[k].freq;
    const double f2 = points[k + 1].freq;
    const double vmin = axes.mViewFreqMin;
    const double vmax = axes.mViewFreqMax;
    // A piece is skipped only when both ends lie below the view or both lie above it, so pieces
    // crossing a view edge are still drawn.
    if (!((vmin <= f1 || vmin <= f2) && (f1 <= vmax || f2 <= vmax)))
      continue;
    const ScopeCurveXY p[4] = {PointXY(points[std::max(k - 1, 0)], plot), PointXY(points[k], plot),
                               PointXY(points[k + 1], plot), PointXY(points[std::min(k + 2, count - 1)], plot)};
    // The step count is the larger pixel distance between the ends, capped. Ends 3 pixels apart
    // across and 25 down give min(25, 10) = 10.
    const int steps = static_cast<int>(std::min(std::max(std::fabs(p[1].x - p[2].x), std::fabs(p[1].y - p[2].y)),
                                                double(kMaxSegmentSteps)));
    if (style.outline)
    {
      if (style.straight)
        canvas.Line(float(p[1].x), float(p[1].y), float(p[2].x), float(p[2].y), style.line, ScopeLineKind::kBlended);
      else
        DrawSpectrumSegments(canvas, plot, p, style.line, style.fill, steps, true, plot.B, false);
    }
    // Max curves get no fill, and a piece with no width has no columns to fill.
    if (style.fillArea && !style.maxCurve && p[1].x != p[2].x)
    {
      if (style.straight)
        FillStraight(canvas, plot, p[1], p[2], style.fill);
      else
        DrawSpectrumSegments(canvas, plot, p, style.line, style.fill, steps, false, plot.B, true);
    }
  }
}

void SegmentControlPoints(const ScopeCurveXY p[4], ScopeCurveXY& c1, ScopeCurveXY& c2)
{
  // At the array's ends p0 equals p1 (or p3 equals p2), so the tangent there uses only the piece
  // itself.
  c1 = {p[1].x + (p[2].x - p[0].x) / 4.0, p[1].y + (p[2].y - p[0].y) / 4.0};
  c2 = {p[2].x - (p[3].x - p[1].x) / 4.0, p[2].y - (p[3].y - p[1].y) / 4.0};
}

int SegmentPixels(const ScopeCurveXY p[4], int steps, ScopeCurveXY (&out)[kMaxSegmentSteps + 1])
{
  if (steps <= 1)
  {
    out[0] = p[1];
    out[1] = p[2];
    return 2;
  }
  steps = std::min(steps, kMaxSegmentSteps);
  ScopeCurveXY c1, c2;
  SegmentControlPoints(p, c1, c2);
  for (int j = 0; j < steps; ++j)
  {
    const double u = double(j) / steps;
    const double v = 1.0 - u;
    const double b0 = v * v * v, b1 = 3.0 * v * v * u, b2 = 3.0 * v * u * u, b3 = u * u * u;
    const double x = b0 * p[1].x + b1 * c1.x + b2 * c2.x + b3 * p[2].x;
    const double y = b0 * p[1].y + b1 * c1.y + b2 * c2.y + b3 * p[2].y;
    // Adding 0.5 before truncating rounds non-negative coordinates to the nearest pixel; the end
    // point p2 is stored unrounded.
    out[j] = {double(static_cast<int>(x + 0.5)), double(static_cast<int>(y + 0.5))};
  }
  out[steps] = p[2];
  return steps + 1;
}

void DrawSpectrumSegments(ScopeCanvas& canvas, const IRECT& plot, const ScopeCurveXY p[4], const IColor& line,
                          const IColor& fill, int steps, bool drawLine, int bottom, bool fillMode)
{
  ScopeCurveXY pixels[kMaxSegmentSteps + 1];
  const int n = SegmentPixels(p, steps, pixels);
  bool haveEnd = false;
  ScopeCurveXY end{0.0, 0.0};
  for (int j = 0; j + 1 < n; ++j)
  {
    ScopeCurveXY a = pixels[j];
    ScopeCurveXY b = pixels[j + 1];
    if (fillMode)
    {
      const IRECT r(static_cast<int>(ScopeClamp(a.x, double(plot.L), double(plot.R))),
                    static_cast<int>(ScopeClamp(a.y, double(plot.T), double(plot.B))),
                    static_cast<int>(ScopeClamp(b.x, double(plot.L), double(plot.R))),
                    ScopeClamp(bottom, plot.T, plot.B));
      // A column block is empty when x does not advance or when the curve is at or below bottom;
      // empty blocks are skipped.
      if (r.R > r.L && r.B > r.T)
        canvas.FillRect(r, fill);
    }
    if (!drawLine || !(InPlot(a, plot) || InPlot(b, plot)))
      continue;
    a = ClampToPlot(a, plot);
    b = ClampToPlot(b, plot);
    // Each line starts where the previous clamped line ended, so the outline stays joined after
    // clamping.
    const ScopeCurveXY from = haveEnd ? end : a;
    if (from.x != b.x || from.y != b.y)
    {
      // Only the last sub-segment of the piece is drawn plain; the others are blended.
      const ScopeLineKind kind = j + 2 == n ? ScopeLineKind::kPlain : ScopeLineKind::kBlended;
      canvas.Line(float(from.x), float(from.y), float(b.x), float(b.y), line, kind);
    }
    end = b;
    haveEnd = true;
  }
}
