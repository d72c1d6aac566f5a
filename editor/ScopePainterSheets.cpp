// The cheat sheet over the plot and the hovered entries with the note box.
#include "editor/ScopePainter.h"

#include "editor/ScopeFrequencyText.h"

namespace
{
constexpr int kNameColour = 0;
constexpr int kHoveredNameColour = 1;
constexpr int kNoteTextColour = 1;
constexpr int kPianoKeySheet = 1;
}  // namespace

// Returns false and draws nothing when the setting has no sheet; otherwise it returns whether
// LayOutCheatSheet found the frequency. The boxes go into the member mSheetBoxes, which is reused
// from call to call. Each box gets its two edge lines across the full plot height if asked, then
// its fill, then a name.
bool ScopePainter::DrawCheatSheet(ScopeCanvas& canvas, bool hover, double freq)
{
  const ScopeModel& s = mScope;
  const ScopeCheatSheet* sheet = s.mCheatSheets.ForSetting(s.mCheatSheet);
  if (!sheet)
    return false;
  const ScopeAxes axes = s.Axes();
  const IRECT& p = axes.mPlot;
  const bool found = LayOutCheatSheet(*sheet, axes, s.mMetrics, hover, freq, mSheetBoxes);
  const int fontSize = s.mMetrics.mSheetFontSize;
  // Only the name colour depends on hover; the box fills come from the layout.
  const ScopeTextStyle style{fontSize, s.mColors[hover ? kHoveredNameColour : kNameColour], true};
  for (const ScopeSheetBox& b : mSheetBoxes)
  {
    if (b.edgeLines)
    {
      canvas.Line(b.xa, p.T, b.xa, p.B, b.fill, ScopeLineKind::kBlended);
      canvas.Line(b.xb, p.T, b.xb, p.B, b.fill, ScopeLineKind::kBlended);
    }
    canvas.FillRect(b.box, b.fill);
    const ScopeSheetEntry& e = sheet->entries[static_cast<size_t>(b.entry)];
    // Piano-key entries are filled but never labelled here.
    if (e.pianoKey)
      continue;
    // ChooseSheetName weighs the box's span from xa to xb against the full name's width, and picks
    // the full name, the short name or no text.
    switch (ChooseSheetName(b.xa, b.xb, canvas.TextWidth(e.name.c_str(), fontSize), fontSize))
    {
      case ScopeSheetName::kLong:
        canvas.Text(e.name.c_str(), b.nameRect, style);
        break;
      case ScopeSheetName::kShort:
        canvas.Text(e.shortName.c_str(), b.nameRect, style);
        break;
      case ScopeSheetName::kNone:
        break;
    }
  }
  return found;
}

void ScopePainter::DrawCheatSheetHover(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  const int sheet = s.mCheatSheet;
  // Sheet 0 draws no hover, and nothing is drawn while the mouse is outside the plot.
  if (sheet == 0 || !s.mPlotRECT.Contains(s.mMouseX, s.mMouseY))
    return;
  const ScopeAxes axes = s.Axes();
  const int hit = HitBand();
  // A hit on a band (index 0 or more) takes that band's frequency; otherwise the frequency comes
  // from the mouse column, counted from the plot's left edge.
  const double f = hit >= 0 ? s.mBandFreq[hit] : axes.ColumnFreq(s.mMouseX - axes.mPlot.L);
  const bool found = DrawCheatSheet(canvas, true, f);
  // The note box is drawn only for the piano-key sheet, and only when the layout found the
  // frequency.
  if (sheet != kPianoKeySheet || !found)
    return;
  const ScopeNote note = FrequencyToNote(f);
  const int fontSize = s.mMetrics.mFontSize;
  // The box is sized from a sample label, so a two-digit octave gets one more character of width.
  const int w = canvas.TextWidth(note.octave < 10 ? "A#9" : "A#10", fontSize);
  const ScopeTextBox box = PianoNoteBox(axes, s.mMetrics, f, w);
  DrawTextBox(canvas, box.box, box.text, note.name, {fontSize, s.mColors[kNoteTextColour], false});
}
