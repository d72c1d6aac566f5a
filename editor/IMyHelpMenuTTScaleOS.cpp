/*
 * Implements the Info-button control: a press clears the editor's mouse-down flag, then rebuilds
 * the main popup menu from scratch. While building, it records where each optional item landed in
 * the m...Idx fields and shows the menu at the control's rectangle. The pointer the popup call
 * returns says which menu the choice was made in. A main-menu index is matched against the
 * recorded indices; a pick in the scale or oversampling submenu is written into that parameter.
 * The About text is assembled from the plug-in's current state, counting connected channels
 * against the channel totals.
 */
#include "editor/IMyHelpMenuTTScaleOS.h"

#include "editor/EditorControlLayout.h"
#include "editor/MenuParams.h"
#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

namespace
{
// The longest line the About box holds.
constexpr int kAboutLineLen = 256;
}  // namespace

// The control binds no parameter (-1) and takes its layout from the rectangle passed through
// ScaledLayout. The stored indices decide later which optional items ShowInfoMenu adds.
IMyHelpMenuTTScaleOS::IMyHelpMenuTTScaleOS(IPlugBase* plug, const IRECT& rect, const char* manualURL,
                                           const char* versionCheckURL, int tooltipParam,
                                           int oversamplingParam, int guiScaleParam, int guiScaleResetCmd,
                                           int toleranceParam)
  : IControl(plug, -1, IChannelBlend(), ScaledLayout(rect.L, rect.T, rect.W(), rect.H())),
    mManualURL(manualURL),
    mVersionCheckURL(versionCheckURL),
    mTooltipParam(tooltipParam),
    mScaleParam(guiScaleParam),
    mOversamplingParam(oversamplingParam),
    mScaleResetCmd(guiScaleResetCmd),
    mToleranceParam(toleranceParam)
{
}

void IMyHelpMenuTTScaleOS::OnMouseDown(int, int, IMouseMod*)
{
  // The editor's mouse-down flag is cleared before the menu takes over the press.
  if (IGraphics* gui = EditorOf(mPlug))
    gui->mMouseDown = false;
  ShowInfoMenu();
}

// Left empty, so a double click neither opens the menu again nor changes anything.
void IMyHelpMenuTTScaleOS::OnMouseDblClick(int, int, IMouseMod*) {}

bool IMyHelpMenuTTScaleOS::Draw(IGraphics*)
{
  return true;
}

// GetNItems is read after the item is added, so the count minus one is the item's own position,
// whatever the separator before it counts for.
int IMyHelpMenuTTScaleOS::AddSeparatedItem(const char* text, IPopupMenu* submenu)
{
  mMenu.AddSeparator();
  if (submenu)
    mMenu.AddItem(text, submenu);
  else
    mMenu.AddItem(text);
  return mMenu.GetNItems() - 1;
}

void IMyHelpMenuTTScaleOS::FillChoiceMenu(IPopupMenu* menu, int paramIdx)
{
  // Cleared first because the same submenu object is refilled on every showing. Without the
  // parameter the menu stays empty, but the check is still applied.
  menu->Clear();
  if (const IParam* param = mPlug->GetParam(paramIdx))
    for (int v = 0; v < param->GetNDisplayTexts(); ++v)
      menu->AddItem(param->GetDisplayText(v));
  menu->CheckItemAlone(MenuParamIndex(mPlug, paramIdx));
}

void IMyHelpMenuTTScaleOS::ShowInfoMenu()
{
  IGraphics* gui = EditorOf(mPlug);
  // Without an editor nothing is built or shown.
  if (!gui)
    return;

  mMenu.Clear();
  // All indices go back to kNotShown before rebuilding, so an item left out this time cannot match
  // a choice through an index kept from an earlier showing.
  mAboutIdx = mManualIdx = mVersionIdx = mTooltipIdx = mToleranceIdx = mScaleResetIdx = kNotShown;
  mMenu.AddItem("Info", -1, IPopupMenuItem::kTitle);
  mMenu.AddSeparator();
  // Each index is taken from the item count just before its AddItem, which is the position that
  // item then gets.
  mAboutIdx = mMenu.GetNItems();
  mMenu.AddItem("About ...");
  mManualIdx = mMenu.GetNItems();
  mMenu.AddItem("Open Manual ...");
  mVersionIdx = mMenu.GetNItems();
  mMenu.AddItem("Check Version ...");
  if (mTooltipParam >= 0)
  {
    mTooltipIdx = AddSeparatedItem("Enable Tooltips");
    // Checked when the parameter's menu index is 1, the same test ToggleParam uses to flip it.
    mMenu.SetItemChecked(mTooltipIdx, MenuParamIndex(mPlug, mTooltipParam) == 1);
  }
  if (mToleranceParam >= 0)
  {
    mToleranceIdx = AddSeparatedItem("Enable EQ Component Tolerances");
    mMenu.SetItemChecked(mToleranceIdx, MenuParamIndex(mPlug, mToleranceParam) == 1);
  }
  if (mScaleResetCmd >= 0)
    mScaleResetIdx = AddSeparatedItem("GUI Scale Reset");
  if (mScaleParam >= 0)
  {
    // Refilled on each showing so the checked item follows the parameter's current value.
    FillChoiceMenu(&mScaleMenu, mScaleParam);
    AddSeparatedItem("GUI Scale", &mScaleMenu);
  }
  if (mOversamplingParam >= 0)
  {
    FillChoiceMenu(&mOversamplingMenu, mOversamplingParam);
    AddSeparatedItem("Oversampling", &mOversamplingMenu);
  }

  IRECT r = mRECT;
  // A copy of mRECT is passed, so nothing the popup call does to the rectangle reaches the
  // control.
  IPopupMenu* chosenIn = gui->CreateIPopupMenu(&mMenu, &r);
  // A cancelled menu, with no menu returned or no chosen index, does nothing.
  if (!chosenIn || chosenIn->GetChosenItemIdx() < 0)
    return;
  // Submenu picks pass the chosen item index to SetMenuParam with false as the last argument,
  // while the switches pass true.
  if (chosenIn == &mMenu)
    ApplyMainMenuChoice(mMenu.GetChosenItemIdx());
  else if (chosenIn == &mScaleMenu && mScaleParam >= 0)
    SetMenuParam(mPlug, mScaleParam, chosenIn->GetChosenItemIdx(), false);
  else if (chosenIn == &mOversamplingMenu && mOversamplingParam >= 0)
    SetMenuParam(mPlug, mOversamplingParam, chosenIn->GetChosenItemIdx(), false);
}

void IMyHelpMenuTTScaleOS::ApplyMainMenuChoice(int idx)
{
  // gui is not checked here; the only caller returns early when there is no editor.
  IGraphics* gui = EditorOf(mPlug);
  // Items absent this time hold kNotShown (-2), which no chosen index can equal, since
  // ShowInfoMenu only calls this with an index of 0 or more.
  if (idx == mAboutIdx)
    gui->ShowMessageBox(AboutText(mPlug).Get(), "About", 0);
  else if (idx == mManualIdx)
    gui->OpenURL(mManualURL.Get());
  else if (idx == mVersionIdx)
    gui->OpenURL(mVersionCheckURL.Get());
  else if (idx == mTooltipIdx)
    ToggleParam(mTooltipParam);
  else if (idx == mToleranceIdx)
    ToggleParam(mToleranceParam);
  else if (idx == mScaleResetIdx)
    SendCommand(mPlug, mScaleResetCmd);
}

void IMyHelpMenuTTScaleOS::ToggleParam(int paramIdx)
{
  // A menu index of 1 becomes 0.0 and anything else becomes 1.0, so a switch in any other state is
  // turned on.
  SetMenuParam(mPlug, paramIdx, MenuParamIndex(mPlug, paramIdx) == 1 ? 0.0 : 1.0, true);
}

WDL_String IMyHelpMenuTTScaleOS::AboutText(IPlugBase* plug)
{
  WDL_String text;
  if (!plug)
    return text;
  // Connected channels are counted next to the totals: with 2 of 2 inputs and 1 of 2 outputs
  // connected, the line reads "Channels: 2-1 (2-2)".
  int connectedIn = 0;
  int connectedOut = 0;
  for (int i = 0; i < plug->NInChannels(); ++i)
    connectedIn += plug->IsInChannelConnected(i) ? 1 : 0;
  for (int i = 0; i < plug->NOutChannels(); ++i)
    connectedOut += plug->IsOutChannelConnected(i) ? 1 : 0;

  // Each line is formatted with a cap of kAboutLineLen characters.
  text.AppendFormatted(kAboutLineLen, "Manufacturer: %s\n", plug->GetPluginVendor().Get());
  text.AppendFormatted(kAboutLineLen, "Plugin name: %s\n", plug->GetPluginName().Get());
  text.AppendFormatted(kAboutLineLen, "Version: %s\n", plug->GetPluginVersion().Get());
  // __DATE__ is the date this file was compiled, not the current date.
  text.AppendFormatted(kAboutLineLen, "Build date: %s\n", __DATE__);
  text.AppendFormatted(kAboutLineLen, "Format: %s %s\n", plug->GetAPIStr(), plug->GetArchStr());
  text.AppendFormatted(kAboutLineLen, "Host: %s\n", plug->GetHostName());
  text.AppendFormatted(kAboutLineLen, "Channels: %d-%d (%d-%d)\n", connectedIn, connectedOut,
                       plug->NInChannels(), plug->NOutChannels());
  // The latency is printed as "<n> smp", with the space passed in as an argument.
  text.AppendFormatted(kAboutLineLen, "Plugin delay: %d%ssmp\n", plug->GetLatency(), " ");
  text.AppendFormatted(kAboutLineLen, "Sample Rate: %.2lf Hz\n", plug->GetSampleRate());
  return text;
}
