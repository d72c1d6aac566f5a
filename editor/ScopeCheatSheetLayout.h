#pragma once

#include "editor/ScopeAxes.h"
#include "editor/ScopeCheatSheets.h"
#include "editor/ScopeTextMetrics.h"
#include "gui/IColor.h"

#include <vector>

// Where the entries of one cheat sheet lie over the plot: a box along the
// plot's top edge per entry, for band entries with lines down both edges
// and a name.
struct ScopeSheetBox
{
  int entry;         // index in the sheet
  int xa, xb;        // horizontal extent, within [L, R]
  IRECT box;         // (xa, T, xb, T + height), filled with fill
  IColor fill;
  bool edgeLines;    // band entries: lines in the fill colour from T to B at xa and xb
  IRECT nameRect;    // band entries: the name's rectangle
};

// Boxes of the entries in sheet order. In hover mode only the entries whose
// range holds freq; returns whether any did.
bool LayOutCheatSheet(const ScopeCheatSheet& sheet, const ScopeAxes& axes, const ScopeTextMetrics& metrics, bool hover,
                      double freq, std::vector<ScopeSheetBox>& out);

enum class ScopeSheetName
{
  kLong,
  kShort,
  kNone
};

// Which name of a band entry fits between xa and xb, given the long name's
// measured width.
ScopeSheetName ChooseSheetName(int xa, int xb, int longNameW, int sheetFontSize);

// Left edge of a read-out text of width w centred on column x, kept a margin
// m inside the plot.
int ReadoutLeft(int x, int w, const IRECT& plot, int m);

struct ScopeTextBox
{
  IRECT box;   // filled with colour 2
  IRECT text;  // the text right-aligned in it
};

// The note box of the hovered piano key at freq: w is the measured width of
// "A#9" (octave below 10) or "A#10".
ScopeTextBox PianoNoteBox(const ScopeAxes& axes, const ScopeTextMetrics& metrics, double freq, int w);
