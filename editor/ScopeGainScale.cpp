/*
 * Computes, without drawing, the rows of the horizontal grid and the rectangles of the gain and
 * level labels from a ScopeAxes snapshot and the step arrays. Both label columns share one routine
 * and differ only in their column and their value-to-y mapping.
 */
#include "editor/ScopeGainScale.h"

namespace
{
constexpr int kGridColour = 3;
constexpr int kMajorGridColour = 4;
// Labels keep this far (unscaled) from the plot's top and bottom.
constexpr int kLabelEdge = 12;

// Labels of one scale: every whole value from nearest(lo) to nearest(hi)
// that is a multiple of step and not an end of the range.
template <typename PosY>
void ScaleLabels(double lo, double hi, int step, int fontSize, int left, int right, const IRECT& plot, PosY posY,
                 std::vector<ScopeScaleLabel>& out)
{
  out.clear();
  const int first = static_cast<int>(ScopeNearest(lo));
  const int last = static_cast<int>(ScopeNearest(hi));
  for (int v = first; v <= last; ++v)
  {
    // An end of the range only matches when it is a whole number; for example -48..48 with step 24
    // keeps -24, 0 and 24.
    if (v % step != 0 || v == lo || v == hi)
      continue;
    // The label is centred on its value's row; labels within kLabelEdge of the plot's top or
    // bottom are dropped.
    const int y = posY(v) - fontSize / 2;
    if (y < plot.T + kLabelEdge || y > plot.B - kLabelEdge)
      continue;
    out.push_back({v, IRECT(left, y, right, y + fontSize)});
  }
}
}  // namespace

void GainGridLines(const ScopeAxes& axes, const double gainSteps[4], std::vector<ScopeGridLine>& out)
{
  out.clear();
  const IRECT& plot = axes.mPlot;
  out.push_back({plot.B, kGridColour});
  out.push_back({plot.B - plot.H(), kGridColour});

  const double lo = axes.mGainMin;
  const double hi = axes.mGainMax;
  const int minor = static_cast<int>(gainSteps[1]);
  const int major = static_cast<int>(gainSteps[2]);
  const int first = static_cast<int>(ScopeNearest(lo));
  const int last = static_cast<int>(ScopeNearest(hi));
  for (int v = first; v <= last; ++v)
  {
    // Values past the range pin to an edge; y is truncated and counted up from the bottom.
    const double t = ScopeClamp((v - lo) / (hi - lo), 0.0, 1.0);
    const int y = plot.B - static_cast<int>(axes.PlotH() * t);
    if (v % minor == 0)
      out.push_back({y, kGridColour});
    // A value that is a multiple of both steps yields two rows, the major one pushed last so it is
    // drawn over; with steps 6 and 12, 12 dB gives colour 3 then colour 4.
    if (v % major == 0)
      out.push_back({y, kMajorGridColour});
  }
}

void GainLabelRects(const ScopeAxes& axes, const double gainSteps[4], int fontSize, int labelW,
                    std::vector<ScopeScaleLabel>& out)
{
  const IRECT& plot = axes.mPlot;
  ScaleLabels(axes.mGainMin, axes.mGainMax, static_cast<int>(gainSteps[3]), fontSize, plot.R - labelW, plot.R, plot,
              [&](int v) { return axes.GainY(v); }, out);
}

void LevelLabelRects(const ScopeAxes& axes, const double levelSteps[4], int fontSize, int labelW,
                     std::vector<ScopeScaleLabel>& out)
{
  const IRECT& plot = axes.mPlot;
  ScaleLabels(axes.mLevelMin, axes.mLevelMax, static_cast<int>(levelSteps[3]), fontSize, plot.L + 2,
              plot.L + 2 + labelW, plot, [&](int v) { return axes.LevelY(v); }, out);
}
