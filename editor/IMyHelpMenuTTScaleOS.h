#pragma once

#include "gui/IControl.h"
#include "gui/IPopupMenu.h"
#include "platform/wdl/WDL_String.h"

#include <cstdint>

// The invisible control over the editor's Info button: it opens the info
// menu with the About box, the manual and version-check pages, the tooltip
// switch and the GUI-scale submenu (and, when given, the tolerance switch,
// a GUI-scale reset and an oversampling submenu). Choices are written
// straight into their parameters; the host is not told.
class IMyHelpMenuTTScaleOS : public IControl
{
public:
  // A parameter or command below 0 leaves its item out.
  IMyHelpMenuTTScaleOS(IPlugBase* plug, const IRECT& rect, const char* manualURL,
                       const char* versionCheckURL, int tooltipParam, int oversamplingParam,
                       int guiScaleParam, int guiScaleResetCmd, int toleranceParam);

  // Any button; the mouse-down flag is cleared first.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  // The button is part of the background image.
  bool Draw(IGraphics* graphics) override;

  // Builds the menu anew, shows it and acts on the choice.
  void ShowInfoMenu();

  // The About box's nine lines for this plug-in as it runs now.
  static WDL_String AboutText(IPlugBase* plug);

  // Test access: the menus of the last showing.
  const IPopupMenu& GetMenu() const { return mMenu; }
  const IPopupMenu& GetScaleMenu() const { return mScaleMenu; }
  const IPopupMenu& GetOversamplingMenu() const { return mOversamplingMenu; }

private:
  // "Enable Tooltips" and the other switches: the normalised value flips
  // between 0 and 1.
  void ToggleParam(int paramIdx);
  // A separator, then the item; returns the item's index.
  int AddSeparatedItem(const char* text, IPopupMenu* submenu = nullptr);
  // The parameter's display texts, the current one checked alone.
  void FillChoiceMenu(IPopupMenu* menu, int paramIdx);
  void ApplyMainMenuChoice(int idx);

  IPopupMenu mMenu;
  IPopupMenu mScaleMenu;
  IPopupMenu mOversamplingMenu;
  WDL_String mManualURL;
  WDL_String mVersionCheckURL;
  int32_t mTooltipParam;
  int32_t mScaleParam;
  int32_t mOversamplingParam;
  int32_t mScaleResetCmd;
  int32_t mToleranceParam;
  // Main-menu indices of the items; kNotShown while an item is absent.
  static constexpr int32_t kNotShown = -2;
  int32_t mAboutIdx = kNotShown;
  int32_t mManualIdx = kNotShown;
  int32_t mVersionIdx = kNotShown;
  int32_t mTooltipIdx = kNotShown;
  int32_t mToleranceIdx = kNotShown;
  int32_t mScaleResetIdx = kNotShown;
};
