#pragma once

class IAnalyzerMenu;

// The analyser-options menu's entries, in menu order: the spectrum switches,
// the spectrum-type, spectrogram and tracker submenus, the view switches,
// the cheat-sheet submenu and "Reset Analyzer View".
void AddNubrikAnalyzerMenuItems(IAnalyzerMenu* menu);
