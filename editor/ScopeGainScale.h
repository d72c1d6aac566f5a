#pragma once

#include "editor/ScopeAxes.h"

#include <vector>

// The scope's horizontal grid and its two scale columns. The EQ gain range
// alone places the grid lines; the level scale has labels only.

struct ScopeGridLine
{
  int y;
  int colour;  // index into the scope's colour table: 3 grid line, 4 major EQ line
};

// The plot's bottom and top edges (colour 3), then for every whole dB v from
// nearest(gmin) to nearest(gmax): a line at multiples of the minor step
// (gainSteps[1]) and, over it, one at multiples of the major step
// (gainSteps[2]).
void GainGridLines(const ScopeAxes& axes, const double gainSteps[4], std::vector<ScopeGridLine>& out);

struct ScopeScaleLabel
{
  int value;   // dB, printed "%d"
  IRECT rect;  // the label is drawn right-aligned in it
};

// Gain labels at multiples of the label step (gainSteps[3]) but at the
// range's ends, in the column of the given width at the plot's right edge.
void GainLabelRects(const ScopeAxes& axes, const double gainSteps[4], int fontSize, int labelW,
                    std::vector<ScopeScaleLabel>& out);
// Level labels at multiples of levelSteps[3], at the plot's left edge.
void LevelLabelRects(const ScopeAxes& axes, const double levelSteps[4], int fontSize, int labelW,
                     std::vector<ScopeScaleLabel>& out);
