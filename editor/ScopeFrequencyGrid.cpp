/*
 * Builds the grid's frequencies and short labels in decade blocks, then turns them into pixel
 * columns and label rectangles for the current view. The blocks are indices 0-9 for 0-9 Hz, 10-19
 * for tens, 20-29 for hundreds and 30-39 for thousands, then 10 kHz and 20 kHz at 40 and 41.
 * GridLabelOffset uses the same blocks, so the array layout and the offsets must change together.
 */
#include "editor/ScopeFrequencyGrid.h"

#include <cstdio>

void BuildFrequencyGrid(double (&freqs)[kScopeGridFreqs], char (&labels)[kScopeGridFreqs][kScopeGridLabelChars])
{
  for (int i = 0; i < 10; ++i)
  {
    // Index 0 of every block is 0 Hz. InView drops these entries for any view starting above 0 Hz.
    freqs[i] = i;
    freqs[10 + i] = 10.0 * i;
    freqs[20 + i] = 100.0 * i;
    freqs[30 + i] = 1000.0 * i;
  }
  freqs[40] = 10000.0;
  freqs[41] = 20000.0;

  // All labels start empty. Only 1, 2 and 5 of each decade get text, plus 10K and 20K; for example
  // labels[25] becomes "500" and labels[32] "2K". FrequencyLabelRects skips the empty labels.
  for (auto& label : labels)
    label[0] = '\0';
  for (int i : {1, 2, 5})
  {
    std::snprintf(labels[i], kScopeGridLabelChars, "%d", i);
    std::snprintf(labels[10 + i], kScopeGridLabelChars, "%d", 10 * i);
    std::snprintf(labels[20 + i], kScopeGridLabelChars, "%d", 100 * i);
    std::snprintf(labels[30 + i], kScopeGridLabelChars, "%dK", i);
  }
  std::snprintf(labels[40], kScopeGridLabelChars, "%dK", 10);
  std::snprintf(labels[41], kScopeGridLabelChars, "%dK", 20);
}

int GridLabelOffset(int index)
{
  // Each block shifts its labels left by a fixed amount. For example, index 25 (500 Hz) moves left
  // 2 px from its grid column.
  if (index < 10)
    return -7;
  if (index < 20)
    return -4;
  if (index < 30)
    return -2;
  if (index < 40)
    return -3;
  return -1;
}

namespace
{
bool InView(double f, const ScopeAxes& axes)
{
  // Both ends are inclusive, so a line at exactly a view edge is still drawn.
  return f >= axes.mViewFreqMin && f <= axes.mViewFreqMax;
}
}  // namespace

void GridLineColumns(const double (&freqs)[kScopeGridFreqs], const ScopeAxes& axes, std::vector<int>& out)
{
  out.clear();
  // Columns come out in array order, one per frequency in view.
  for (double f : freqs)
    if (InView(f, axes))
      out.push_back(axes.FreqX(f));
}

namespace
{
constexpr int kLabelBoxSize = 10;
// The extremes of GridLabelOffset.
constexpr int kMinLabelOffset = -7;
constexpr int kMaxLabelOffset = -1;
constexpr int kGlyphOverhang = 2;
}  // namespace

IRECT FrequencyLabelReach(const IRECT& plot, int fontSize, int widestLabel)
{
  const int top = plot.B - fontSize;
  // This is the area any label can touch. Horizontally it runs from the leftmost box (L - 7 + 10),
  // less the widest label and a 2 px overhang, to the rightmost box end (R - 1 + 10) plus the
  // overhang. Vertically it runs from 2 px above the label top to two font heights and 2 px below
  // it.
  return IRECT(plot.L + kMinLabelOffset + kLabelBoxSize - widestLabel - kGlyphOverhang, top - kGlyphOverhang,
               plot.R + kMaxLabelOffset + kLabelBoxSize + kGlyphOverhang, top + 2 * fontSize + kGlyphOverhang);
}

void FrequencyLabelRects(const double (&freqs)[kScopeGridFreqs],
                         const char (&labels)[kScopeGridFreqs][kScopeGridLabelChars], const ScopeAxes& axes,
                         int fontSize, std::vector<ScopeFrequencyLabel>& out)
{
  out.clear();
  const int top = axes.mPlot.B - fontSize;
  for (int i = 0; i < kScopeGridFreqs; ++i)
  {
    if (!InView(freqs[i], axes) || labels[i][0] == '\0')
      continue;
    const int x = axes.FreqX(freqs[i]) + GridLabelOffset(i);
    // The box is a 10 px square whatever the font size. For index 35 at column 200 it spans 197 to
    // 207.
    out.push_back({i, IRECT(x, top, x + kLabelBoxSize, top + kLabelBoxSize)});
  }
}
