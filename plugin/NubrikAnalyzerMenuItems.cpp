/*
 * Fills the analyser's context menu from one static table, in table order. The table holds switch
 * and submenu rows bound to analyser parameters, separators, and a closing plain command that
 * resets the view.
 */
#include "plugin/NubrikAnalyzerMenuItems.h"

#include "editor/IAnalyzerMenu.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikParams.h"

namespace
{
// The kind field is the menu's item type. The commandKind field is kNoCommand on every row except
// the command row.
struct Entry
{
  const char* text;
  int paramIdx;  // -1 for a separator
  int kind;
  int commandKind;
};

constexpr int kSeparator = -1;
constexpr int kNoCommand = IAnalyzerMenuItem::kNotACommand;

// Separators have empty text and index -1. The last row puts a command id, kCmdResetAnalyzerView,
// in the paramIdx slot. Reordering the rows reorders the menu.
const Entry kEntries[] = {
  {"Pre Filter Spectrum", kPreFilterSpectrum, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Sidechain Spectrum", kSidechainSpectrum, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Post Filter Spectrum", kPostFilterSpectrum, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Post Predictive Spectrum", kPredictivePostSpectrum, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Delta Spectrum", kDeltaInOutSpectrum, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Spectrum Type", kSmoothSpectrumCurve, IAnalyzerMenu::kItemSubmenu3, kNoCommand},
  {"Max Spectrum", kShowMax, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"HiRes Spectrum", kHiResAnalyzer, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Spectrogram", kSpectrogramMode, IAnalyzerMenu::kItemSubmenu2, kNoCommand},
  {"", kSeparator, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Frequency Tracker", kFrequencyTracking, IAnalyzerMenu::kItemSubmenu4, kNoCommand},
  {"", kSeparator, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Show Grid", kAnalyzerShowGrid, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Show Pre-Filter Curves", kShowPreFilterCurves, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Show Musical Note", kShowMusicalNote, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Show only selected curve", kShowOnlySelectedCurve, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"EQ Cheat Sheet", kEQCheatSheet, IAnalyzerMenu::kItemSubmenu1, kNoCommand},
  {"", kSeparator, IAnalyzerMenu::kItemSwitch, kNoCommand},
  {"Reset Analyzer View", kCmdResetAnalyzerView, IAnalyzerMenu::kItemCommand, IAnalyzerMenuItem::kCommandPlain},
};
}  // namespace

void AddNubrikAnalyzerMenuItems(IAnalyzerMenu* menu)
{
  // A null menu adds nothing.
  if (!menu)
    return;
  // Each row goes to AddItem unchanged, separators included, so the menu receives every row of the
  // table.
  for (const Entry& e : kEntries)
    menu->AddItem(e.text, e.paramIdx, e.kind, e.commandKind);
}
