// What the scope tells about a point: the frequency tracker's boxes, the
// audition box and the read-out of the mouse position.
#include "editor/ScopePainter.h"

#include "editor/ScopeFrequencyText.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Draws what the scope reports about one point: the frequency tracker's dot and text boxes, the
// audition box and the mouse read-out. The tracker reads the pre- or post-filter peak that the
// renderer stored during the spectrum passes of the same Draw. The read-out shows the frequency
// and note either at the mouse or at the hit band, and the level and gain at the mouse row or the
// band's gain. Text sits in filled boxes through DrawTextBox, and the colour constants index the
// model's colour table.
constexpr int kReadoutTextColour = 1;
constexpr int kGainReadoutColour = 20;
constexpr int kAuditionColour = 46;
// The tracker hides peaks at or below this level.
constexpr double kTrackerFloorDb = -90.0;
constexpr float kTrackerDotRadius = 2.0f;
// Unscaled: half the audition box's width, and the read-out boxes' margin.
constexpr int kAuditionHalfWidth = 32;
constexpr int kReadoutMargin = 5;

IRECT Widened(const IRECT& r, int m)
{
  // Only the horizontal edges grow; the top and bottom stay where they are.
  return IRECT(r.L - m, r.T, r.R + m, r.B);
}

// Top of a read-out box at row y, kept inside the plot.
int ReadoutTop(int y, const IRECT& plot, int fontSize)
{
  // A row above the plot snaps to its top; otherwise the top is held at most fontSize above the
  // bottom. With T 10, B 400 and a font size of 12, a row at 395 becomes 388.
  return y < plot.T ? plot.T : std::min(plot.B - fontSize, y);
}
}  // namespace

void ScopePainter::DrawFrequencyTracker(ScopeCanvas& canvas, int mode)
{
  const ScopeModel& s = mScope;
  // Mode 2 reads the post-filter peak; every other mode reads the pre-filter peak.
  const ScopePeak peak = mode == 2 ? s.mPostPeak : s.mPrePeak;
  if (peak.level <= kTrackerFloorDb)
    return;
  const ScopeAxes axes = s.Axes();
  const IRECT& p = axes.mPlot;
  const int x = axes.FreqX(peak.freq);
  const int y = axes.LevelY(peak.level);
  if (p.Contains(x, y))
    canvas.FillCircle(x, y, kTrackerDotRadius, kColorRed);

  // The boxes show even when the peak lies outside the plot.
  const ScopeTextMetrics& m = s.mMetrics;
  const ScopeTextStyle style{m.mTrackerFontSize, s.mColors[kReadoutTextColour], false};
  char text[64];
  // The width is measured on a fixed sample so the box does not change size as the digits change.
  // The frequency box is set right against the margin at the plot's top.
  const int w1 = canvas.TextWidth("99999Hz", m.mTrackerFontSize);
  std::snprintf(text, sizeof text, "%.0lfHz", peak.freq);
  const int right1 = p.R - m.mTrackerRightMargin;
  const IRECT freqRect(right1 - w1, p.T, right1, p.T + m.mTrackerFontSize);
  DrawTextBox(canvas, Widened(freqRect, m.mBoxMargin), freqRect, text, style);

  const ScopeNote note = FrequencyToNote(peak.freq);
  // Octaves of 10 and above take one more character, so they get a wider sample; the note box sits
  // left of the frequency box, mTrackerGap apart.
  const int w2 = canvas.TextWidth(note.octave < 10 ? "A#9  +99C" : "A#10 +99C", m.mTrackerFontSize);
  std::snprintf(text, sizeof text, "%s %s", note.name, note.cents);
  const int right2 = right1 - w1 - m.mTrackerGap;
  const IRECT noteRect(right2 - w2, p.T, right2, p.T + m.mTrackerFontSize);
  DrawTextBox(canvas, Widened(noteRect, m.mBoxMargin), noteRect, text, style);
}

void ScopePainter::DrawAuditionBox(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  const IRECT& p = s.mPlotRECT;
  // The box spans from the mouse row down to the plot bottom, 64 unscaled pixels wide, with every
  // edge clamped into the plot.
  const IRECT box(ScopeClamp(s.mMouseX - kAuditionHalfWidth, p.L, p.R), ScopeClamp(s.mMouseY, p.T, p.B),
                  ScopeClamp(s.mMouseX + kAuditionHalfWidth, p.L, p.R), p.B);
  canvas.FillRect(box, s.mColors[kAuditionColour]);
}

void ScopePainter::DrawMouseReadout(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  const IRECT& p = s.mPlotRECT;
  if (!p.Contains(s.mMouseX, s.mMouseY))
    return;
  const ScopeAxes axes = s.Axes();
  const ScopeTextMetrics& m = s.mMetrics;
  const int fs = m.mFontSize;
  const int hit = HitBand();

  // With a hit band the frequency and gain come from the band; the level is always taken from the
  // mouse row.
  const double f = hit >= 0 ? s.mBandFreq[hit] : axes.ColumnFreq(s.mMouseX - p.L);
  // t is 0 at the plot bottom and 1 at its top. With PlotH 400 and the mouse 100 pixels above the
  // bottom, t = 0.25, which on a -24 .. +24 gain range gives -12.
  const double t = (p.B - s.mMouseY) / axes.PlotH();
  const double gain = hit >= 0 ? s.mBandGain[hit] : axes.mGainMin + t * (axes.mGainMax - axes.mGainMin);
  const double level = axes.mLevelMin + t * (axes.mLevelMax - axes.mLevelMin);
  const ScopeNote note = FrequencyToNote(f);
  const ScopeTextStyle white{fs, s.mColors[kReadoutTextColour], false};
  // The column belongs to the shown frequency, so with a hit band the boxes centre on the band,
  // not on the mouse.
  const int column = axes.FreqX(f) - p.L;

  // A box of the sample's width centred on the frequency's column, kept
  // inside the plot, at the row top.
  const auto placedBox = [&](const char* sample, int top, const char* text) {
    const int w = canvas.TextWidth(sample, fs);
    const int left = ReadoutLeft(p.L - w / 2 + column, w, p, kReadoutMargin);
    const IRECT textRect(left, top, left + w, top + fs);
    DrawTextBox(canvas, Widened(textRect, kReadoutMargin), textRect, text, white);
  };

  static const char* const kFreqFormats[4] = {"%.0lf", "%.1lf", "%.2lf", "%.3lf"};
  char text[64];
  // FrequencyDecimals picks 0 to 3 decimals, which index the format table.
  std::snprintf(text, sizeof text, kFreqFormats[FrequencyDecimals(f)], f);
  placedBox(FrequencyWidthSample(f), p.B - fs, text);

  if (s.mShowMusicalNote)
  {
    // The note row sits one font height above the frequency row plus a third of a font height of
    // gap.
    const int top = p.B - 2 * fs - fs / 3;
    const bool wide = note.octave >= 10;
    // Over empty plot only the note name is shown; over a hit band the cents are added.
    if (hit < 0)
    {
      placedBox(wide ? "A#10" : "A#9", top, note.name);
    }
    else
    {
      std::snprintf(text, sizeof text, "%s %s", note.name, note.cents);
      placedBox(wide ? "A#10 +99C" : "A#9 +99C", top, text);
    }
  }

  std::snprintf(text, sizeof text, "%.0lf", level);
  // The level box sits at the plot's left and the gain box at its right, each centred on its
  // value's row and kept inside the plot.
  const int levelTop = ReadoutTop(axes.LevelY(level) - fs / 2, p, fs);
  const IRECT levelRect(p.L + 2, levelTop, p.L + 2 + m.mLevelLabelW, levelTop + fs);
  DrawTextBox(canvas, levelRect, levelRect, text, white);

  std::snprintf(text, sizeof text, "%.1lf", gain);
  const int gainTop = ReadoutTop(axes.GainY(gain) - fs / 2, p, fs);
  const IRECT gainRect(p.R - m.mGainReadoutW, gainTop, p.R, gainTop + fs);
  DrawTextBox(canvas, gainRect, gainRect, text, {fs, s.mColors[kGainReadoutColour], false});
}
