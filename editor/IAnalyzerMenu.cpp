/*
 * Builds and runs the analyser's options menu. AddItem appends one IAnalyzerMenuItem record to
 * mItems and one item to mMenu in the same step, so an item's position in the menu is also the
 * index of its record. The submenu kinds also bind one of four fixed slots (a submenu plus a
 * parameter index) and fill that submenu with the parameter's display texts. ShowMenu sets the
 * checks from the parameters and shows the popup, and ResolveChoice turns the chosen item back
 * into a parameter and value, or runs a command.
 */
#include "editor/IAnalyzerMenu.h"

#include "editor/EditorControlLayout.h"
#include "editor/MenuParams.h"
#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "gui/EFileAction.h"
#include "gui/IGraphics.h"

IAnalyzerMenu::IAnalyzerMenu(IPlugBase* plug, int x, int y, const IBitmap* bitmap)
  : IBitmapControlExt(plug, x, y, bitmap)
{
}

IAnalyzerMenu::~IAnalyzerMenu()
{
  // mItems owns its records; Empty(true) deletes each one as the list is emptied.
  mItems.Empty(true);
}

int IAnalyzerMenu::SlotOfKind(int kind)
{
  switch (kind)
  {
    case kItemSubmenu1: return 1;
    case kItemSubmenu2: return 2;
    case kItemSubmenu3: return 3;
    case kItemSubmenu4: return 4;
    default: return 0;
  }
}

IAnalyzerMenu::Slot IAnalyzerMenu::GetSlot(int slot)
{
  switch (slot)
  {
    case 1: return {&mSubMenu1, &mSubMenuParam1};
    case 2: return {&mSubMenu2, &mSubMenuParam2};
    case 3: return {&mSubMenu3, &mSubMenuParam3};
    case 4: return {&mSubMenu4, &mSubMenuParam4};
    default: return {nullptr, nullptr};
  }
}

const IPopupMenu* IAnalyzerMenu::GetSubMenu(int slot) const
{
  return const_cast<IAnalyzerMenu*>(this)->GetSlot(slot).menu;
}

int IAnalyzerMenu::GetSubMenuParam(int slot) const
{
  const Slot s = const_cast<IAnalyzerMenu*>(this)->GetSlot(slot);
  // Gives -1 both for an empty slot and for a slot number outside 1 .. 4.
  return s.param ? *s.param : -1;
}

void IAnalyzerMenu::AddItem(const char* text, int paramIdx, int kind, int commandKind)
{
  auto record = [&](bool isSubmenu, bool isCommand, int cmdKind) {
    IAnalyzerMenuItem* item = new IAnalyzerMenuItem;
    item->mText.Set(text);
    item->mParamIdx = paramIdx;
    item->mIsSubmenu = isSubmenu;
    item->mIsCommand = isCommand;
    item->mCommandKind = cmdKind;
    mItems.Add(item);
  };

  // A switch always gets a record, even when it is a separator, so the records stay aligned with
  // the menu items.
  if (kind == kItemSwitch)
  {
    record(false, false, IAnalyzerMenuItem::kNotACommand);
    if (paramIdx < 0)
      mMenu.AddSeparator();
    else
      mMenu.AddItem(text);
    return;
  }
  if (kind == kItemCommand)
  {
    // A command without an id adds neither a record nor an item, which keeps the index pairing.
    if (paramIdx < 0)
      return;
    record(false, true, commandKind);
    mMenu.AddItem(text);
    return;
  }
  const Slot slot = GetSlot(SlotOfKind(kind));
  // A slot binds only once: a later submenu of the same kind is dropped and the first parameter
  // index stays.
  if (!slot.menu || *slot.param >= 0)
    return;
  *slot.param = paramIdx;
  record(true, false, IAnalyzerMenuItem::kNotACommand);
  mMenu.AddItem(text, slot.menu);
  // The submenu lists the display texts in value order, so submenu item v stands for value v;
  // without a plug-in, or when GetParam gives null, the submenu stays empty.
  if (const IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr)
    for (int v = 0; v < param->GetNDisplayTexts(); ++v)
      slot.menu->AddItem(param->GetDisplayText(v));
}

void IAnalyzerMenu::OnMouseDown(int, int, IMouseMod*)
{
  ShowMenu();
}

void IAnalyzerMenu::ShowMenu()
{
  IGraphics* gui = EditorOf(mPlug);
  if (!gui)
    return;

  // Switches and submenu parents are checked when their parameter is 1.
  for (int i = 0; i < mMenu.GetNItems(); ++i)
  {
    // Walks the menu items and reads the record at the same index; command items keep whatever
    // check state they had.
    const IAnalyzerMenuItem* item = mItems.Get(i);
    if (item && item->mParamIdx >= 0 && !item->mIsCommand)
      mMenu.SetItemChecked(i, MenuParamIndex(mPlug, item->mParamIdx) == 1);
  }
  // Each bound submenu checks only the item at its parameter's current index.
  for (int s = 1; s <= kNumSubmenus; ++s)
  {
    const Slot slot = GetSlot(s);
    if (*slot.param >= 0)
      slot.menu->CheckItemAlone(MenuParamIndex(mPlug, *slot.param));
  }

  // mMenuOpen is true only while the popup is up, so a draw during that time shows frame 2.
  mMenuOpen = true;
  IRECT r = mRECT;
  IPopupMenu* chosenIn = gui->CreateIPopupMenu(&mMenu, &r);
  mMenuOpen = false;

  // The menu swallowed the release; the handler takes its commands only
  // while the button counts as down, so it does for the choice, and no
  // longer.
  gui->mMouseDown = true;
  int paramIdx = -1;
  double value = 0.0;
  if (ResolveChoice(chosenIn, &paramIdx, &value))
    SetMenuParam(mPlug, paramIdx, value, false);
  gui->mMouseDown = false;
}

bool IAnalyzerMenu::ResolveChoice(IPopupMenu* chosenIn, int* paramIdx, double* value)
{
  if (!chosenIn)
    return false;
  // In the top menu, a switch that was checked (parameter at 1) resolves to 0 and an unchecked one
  // resolves to 1, so choosing it toggles the switch.
  if (chosenIn == &mMenu)
  {
    const int i = mMenu.GetChosenItemIdx();
    const IPopupMenuItem* menuItem = mMenu.GetItem(i);
    const IAnalyzerMenuItem* item = mItems.Get(i);
    if (!menuItem || menuItem->GetIsSeparator() || !item || item->mParamIdx < 0)
      return false;
    if (item->mIsCommand)
    {
      RunCommand(*item);
      return false;
    }
    if (item->mIsSubmenu)
      return false;  // its submenu makes the choice
    *paramIdx = item->mParamIdx;
    *value = mMenu.IsItemChecked(i) ? 0.0 : 1.0;
    return true;
  }
  for (int s = 1; s <= kNumSubmenus; ++s)
  {
    const Slot slot = GetSlot(s);
    // A submenu choice sets its parameter to the chosen item's index; e.g. picking the third text
    // writes 2.
    if (slot.menu == chosenIn && *slot.param >= 0 && chosenIn->GetChosenItemIdx() >= 0)
    {
      *paramIdx = *slot.param;
      *value = chosenIn->GetChosenItemIdx();
      return true;
    }
  }
  return false;
}

void IAnalyzerMenu::RunCommand(const IAnalyzerMenuItem& item)
{
  IGraphics* gui = EditorOf(mPlug);
  // Plain commands go straight to sending. The two file kinds first prompt, passing the file,
  // directory and extension members. Unknown kinds send nothing.
  switch (item.mCommandKind)
  {
    case IAnalyzerMenuItem::kCommandPlain:
      break;
    case IAnalyzerMenuItem::kCommandSaveFile:
      gui->PromptForFile(&mSaveFile, kFileSave, &mSaveDir, mSaveExt.Get());
      break;
    case IAnalyzerMenuItem::kCommandOpenFile:
      gui->PromptForFile(&mOpenFile, kFileOpen, &mOpenDir, mOpenExt.Get());
      break;
    default:
      return;
  }
  // The command id is the record's mParamIdx, handed to the plug-in's change handler.
  SendCommand(mPlug, item.mParamIdx);
}

bool IAnalyzerMenu::Draw(IGraphics* graphics)
{
  // Shows frame 2 while the popup is up and frame 1 otherwise, whatever the value is.
  return graphics->DrawBitmapState(&mBitmap, &mRECT, mMenuOpen ? 2 : 1, &mBlend);
}
