#pragma once

#include "editor/ScopeAxes.h"
#include "editor/ScopeCanvas.h"

struct ScopeCurvePoint;

// How one spectrum's points are drawn.
struct ScopeCurveStyle
{
  IColor line;
  IColor fill;
  bool maxCurve = false;  // bars: a two-pixel line at each bar's top
  bool outline = true;
  bool fillArea = true;
  bool straight = false;  // Raw Data: straight segments, one-pixel fill columns
  int barStep = 0;        // ISO bar styles: columns between bars; 0 draws a curve
};

// Curve mode: a spline piece (or a straight segment) between each pair of
// neighbouring points that reaches into the view, outlined and filled down to
// the plot's bottom. Bar mode: a bar per point in view.
void DrawSpectrumCurve(ScopeCanvas& canvas, const ScopeAxes& axes, const ScopeCurvePoint* points, int count,
                       const ScopeCurveStyle& style);

struct ScopeCurveXY
{
  double x;
  double y;
};

// Half the width of the bars drawn every step columns.
int SpectrumBarHalfWidth(int step);

// The control points of the spline piece between p1 and p2 (tension 0.5):
// c1 = p1 + (p2 - p0) / 4, c2 = p2 - (p3 - p1) / 4.
void SegmentControlPoints(const ScopeCurveXY p[4], ScopeCurveXY& c1, ScopeCurveXY& c2);

// The whole pixels the piece p1..p2 is walked through: the Bezier curve
// evaluated at u = 0, 1/steps ... (steps - 1)/steps, then p2; with steps of
// 1 or less only p1 and p2. Returns the number of points (at most
// kMaxSegmentSteps + 1).
constexpr int kMaxSegmentSteps = 10;
int SegmentPixels(const ScopeCurveXY p[4], int steps, ScopeCurveXY (&out)[kMaxSegmentSteps + 1]);

// One spline piece: in line mode its outline, in fill mode the columns under
// it down to bottom.
void DrawSpectrumSegments(ScopeCanvas& canvas, const IRECT& plot, const ScopeCurveXY p[4], const IColor& line,
                          const IColor& fill, int steps, bool drawLine, int bottom, bool fillMode);
