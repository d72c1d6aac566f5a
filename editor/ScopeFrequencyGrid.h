#pragma once

#include "editor/ScopeAxes.h"

#include <vector>

// The scope's frequency grid: 0..9, 0..90, 0..900, 0..9000 Hz in whole
// steps, then 10 kHz and 20 kHz; labels only at 1, 2 and 5 of each decade.
// The zero entries never fall inside a view.
constexpr int kScopeGridFreqs = 42;
constexpr int kScopeGridLabelChars = 20;

void BuildFrequencyGrid(double (&freqs)[kScopeGridFreqs], char (&labels)[kScopeGridFreqs][kScopeGridLabelChars]);

// Horizontal shift of a grid label from its line (unscaled pixels), by the
// label's decade: -7, -4, -2, -3, and -1 for 10K and 20K.
int GridLabelOffset(int index);

// Columns of the vertical grid lines: L + (int) p(f) for every grid
// frequency inside the view, in grid order.
void GridLineColumns(const double (&freqs)[kScopeGridFreqs], const ScopeAxes& axes, std::vector<int>& out);

struct ScopeFrequencyLabel
{
  int index;   // into the grid
  IRECT rect;  // the label is drawn right-aligned in it
};

// Label rectangles of the grid frequencies inside the view that have a label.
void FrequencyLabelRects(const double (&freqs)[kScopeGridFreqs],
                         const char (&labels)[kScopeGridFreqs][kScopeGridLabelChars], const ScopeAxes& axes,
                         int fontSize, std::vector<ScopeFrequencyLabel>& out);

// Where any frequency label of a plot can draw, whatever the view: labels
// no wider than widestLabel pixels, right-aligned in the label rectangles of
// grid lines anywhere from the plot's left to its right edge, with a pixel
// or two of glyph overhang. It reaches past the plot's sides.
IRECT FrequencyLabelReach(const IRECT& plot, int fontSize, int widestLabel);
