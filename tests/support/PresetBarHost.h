#pragma once

// The editor's preset bar where the layout puts it, on a Nubrik's scripted
// test editor, listing the user's files of a folder of the test's choosing;
// menu choices and panel answers as the user gives them.

#include "editor/IExtPresetMenuNew1.h"
#include "gui/IBitmap.h"
#include "gui/IText.h"
#include "plugin/NubrikCommands.h"
#include "tests/support/GuiEvents.h"
#include "plugin/Nubrik.h"
#include "tests/support/TestGraphics.h"

#include <string>
#include <vector>

namespace PresetBarLayout
{
// Button images: two stacked frames, drawn at twice the editor's resolution.
inline const IBitmap kPresetsButton(52, 92, nullptr, 2, false, 132, 2.0, 2.0);  // 26 x 23
inline const IBitmap kPrevButton(48, 92, nullptr, 2, false, 133, 2.0, 2.0);     // 24 x 23
inline const IBitmap kNextButton(48, 92, nullptr, 2, false, 134, 2.0, 2.0);
inline const IRECT kBar(199, 14, 467, 37);
inline const IRECT kName(225, 14, 409, 37);
constexpr int kNameChars = 17;
}  // namespace PresetBarLayout

// Attaches the bar to gui, the editor of plug, which owns it; "Reset to
// Default" applies factoryDefault.
inline IExtPresetMenuNew1* AttachPresetBar(IPlugBase& plug, IPreset* factoryDefault, TestGraphics& gui,
                                           const std::string& folder)
{
  using namespace PresetBarLayout;
  IText style;
  style.mSize = 23;
  auto* bar = new IExtPresetMenuNew1(&plug, kBar, 199, 14, &kPresetsButton, kName, 416, 14, &kPrevButton,
                                     444, 14, &kNextButton, style, kCmdSaveDefaultPreset, -1, folder.c_str(), "nvx",
                                     kNameChars, factoryDefault);
  gui.AttachControl(bar);
  return bar;
}

inline IExtPresetMenuNew1* AttachPresetBar(Nubrik& plug, TestGraphics& gui, const std::string& folder)
{
  return AttachPresetBar(plug, &plug.mFactoryDefault, gui, folder);
}

// A click on the preset button whose menu chooses the item at path; the open
// or save panel, when one opens, answers file.
inline void ChoosePresetMenu(TestGraphics& gui, std::vector<std::string> path, const std::string& file = "")
{
  gui.mChooseFile = [file](const TestGraphics::FilePrompt&) { return file; };
  gui.mChooseInMenu = TestGraphics::ChoosePath(std::move(path));
  GuiEvents::Click(gui, 205, 20);
}
