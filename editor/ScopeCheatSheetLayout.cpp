/*
 * Turns a cheat sheet's entries into boxes along the plot's top edge and places the hovered note's
 * read-out. LayOutCheatSheet maps each entry's range through ScopeAxes, drops entries lying wholly
 * outside the plot and clamps the rest. ChooseSheetName picks, from a box's extent, which name
 * fits. ReadoutLeft keeps a centred read-out within the margins.
 */
#include "editor/ScopeCheatSheetLayout.h"

#include "editor/ScopeColors.h"

#include <algorithm>

namespace
{
const IColor kHoveredKey(128, 255, 0, 0);
const IColor kBlackKey(192, 0, 0, 0);
const IColor kWhiteKey(192, 255, 255, 255);
constexpr int kBandAlpha = 128;
}  // namespace

bool LayOutCheatSheet(const ScopeCheatSheet& sheet, const ScopeAxes& axes, const ScopeTextMetrics& metrics, bool hover,
                      double freq, std::vector<ScopeSheetBox>& out)
{
  out.clear();
  const IRECT& plot = axes.mPlot;
  bool found = false;
  for (size_t i = 0; i < sheet.entries.size(); ++i)
  {
    const ScopeSheetEntry& e = sheet.entries[i];
    if (hover)
    {
      // Hover mode keeps only entries whose closed range holds freq. With hover off, every entry
      // is laid out and found stays false.
      if (!(e.low <= freq && freq <= e.high))
        continue;
      found = true;
    }
    // In double until limited to the plot: a band from 0 Hz starts at -inf.
    double a, b;
    if (e.pianoKey)
    {
      // Piano keys are inset from their drawn extent by 1 px on each side for white keys and 2 px
      // for black keys.
      const int w = e.black ? 0 : 1;
      a = plot.L + 2 - w + ScopeNearest(axes.FreqPos(e.drawnFrom));
      b = plot.L - 2 + w + ScopeNearest(axes.FreqPos(e.drawnTo));
    }
    else
    {
      a = plot.L + ScopeNearest(axes.FreqPos(e.low));
      b = plot.L + ScopeNearest(axes.FreqPos(e.high));
    }
    // An entry is dropped only when both edges lie outside the plot on the same side. An entry
    // straddling an edge is clamped, including a band from 0 Hz whose left edge is -inf.
    if ((a < plot.L && b < plot.L) || (a > plot.R && b > plot.R))
      continue;

    ScopeSheetBox s;
    s.entry = static_cast<int>(i);
    s.xa = static_cast<int>(ScopeClamp(a, double(plot.L), double(plot.R)));
    s.xb = static_cast<int>(ScopeClamp(b, double(plot.L), double(plot.R)));
    // Black keys take the black-key height. White keys and bands take the band label height.
    const int h = e.pianoKey && e.black ? metrics.mBlackKeyHeight : metrics.mBandLabelHeight;
    s.box = IRECT(s.xa, plot.T, s.xb, plot.T + h);
    s.edgeLines = !e.pianoKey;
    if (e.pianoKey)
    {
      s.fill = hover ? kHoveredKey : (e.black ? kBlackKey : kWhiteKey);
      s.nameRect = IRECT();
    }
    else
    {
      // A band's fill comes from its low edge on the palette, drawn at half alpha (128).
      s.fill = FrequencyPaletteColor(e.low);
      s.fill.A = kBandAlpha;
      s.nameRect = IRECT(s.xa + 2, plot.T, s.xa + metrics.mSheetLabelW, plot.T + metrics.mSheetLabelH);
    }
    out.push_back(s);
  }
  return found;
}

ScopeSheetName ChooseSheetName(int xa, int xb, int longNameW, int sheetFontSize)
{
  // Example with xa 100, xb 160 and font 12: a 50 px long name fits (152 < 160). A 60 px one does
  // not, so the short name is tried with 24 px (126 < 160).
  if (xa + 2 + longNameW < xb)
    return ScopeSheetName::kLong;
  if (xa + 2 + 2 * sheetFontSize < xb)
    return ScopeSheetName::kShort;
  return ScopeSheetName::kNone;
}

int ReadoutLeft(int x, int w, const IRECT& plot, int m)
{
  // A text starting too close to the left edge is pushed to L + m. Otherwise its left edge is
  // capped so that the text ends m inside R.
  if (x < plot.L + m)
    return plot.L + m;
  return std::min(plot.R - w - m, x);
}

ScopeTextBox PianoNoteBox(const ScopeAxes& axes, const ScopeTextMetrics& metrics, double freq, int w)
{
  const IRECT& plot = axes.mPlot;
  const int m = metrics.mBoxMargin;
  // The cast truncates the key's position and w / 2 truncates, so the text is centred to within a
  // pixel of the key's column.
  const int x = plot.L - w / 2 + static_cast<int>(axes.FreqPos(freq));
  const int left = ReadoutLeft(x, w, plot, m);
  const int top = plot.T + metrics.mSheetLabelW;
  ScopeTextBox r;
  // The filled box extends the text rectangle by the margin m on both sides.
  r.box = IRECT(left - m, top, left + w + m, top + metrics.mFontSize);
  r.text = IRECT(left, top, left + w, top + metrics.mFontSize);
  return r;
}
