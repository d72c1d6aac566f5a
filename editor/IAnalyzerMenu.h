#pragma once

#include "editor/IAnalyzerMenuItem.h"
#include "editor/IBitmapControlExt.h"
#include "gui/IBitmap.h"
#include "gui/IPopupMenu.h"
#include "platform/wdl/WDL_PtrList.h"
#include "platform/wdl/WDL_String.h"

#include <cstdint>

// The analyser's set-up button: a press pops up a menu of switches, choice
// submenus and commands for the spectrum display. Each entry is bound to a
// parameter (or a command id); the checks follow the parameters every time
// the menu opens, and a choice is written straight into its parameter
// before the plug-in's handler runs. Bound to no parameter itself; the
// bitmap and its scaled copy are the base's.
class IAnalyzerMenu : public IBitmapControlExt
{
public:
  // The kinds AddItem takes.
  enum EItemKind
  {
    kItemSwitch = 0,  // a separator when paramIdx < 0
    kItemSubmenu1 = 1,
    kItemCommand = 2,
    kItemSubmenu2 = 3,
    kItemSubmenu3 = 4,
    kItemSubmenu4 = 5
  };
  static constexpr int kNumSubmenus = 4;

  // At (x, y) with the size of one frame of the bitmap; no items yet.
  IAnalyzerMenu(IPlugBase* plug, int x, int y, const IBitmap* bitmap);
  ~IAnalyzerMenu() override;

  // A switch (or a separator), a submenu in one of the four slots (nothing
  // when the slot is taken), or a command of a command kind; other kinds add
  // nothing. A command without an id adds nothing either: every entry has
  // its menu item, so entries and items keep the same index.
  void AddItem(const char* text, int paramIdx, int kind,
               int commandKind = IAnalyzerMenuItem::kNotACommand);

  // Any button opens the menu.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  // The pressed frame while the menu is open.
  bool Draw(IGraphics* graphics) override;

  // Checks the items from the parameters, shows the menu and applies the
  // choice.
  void ShowMenu();

  // Test and layout access.
  const IPopupMenu& GetMenu() const { return mMenu; }
  const IPopupMenu* GetSubMenu(int slot) const;  // slot 1 .. 4; null outside
  int GetSubMenuParam(int slot) const;           // -1 for an empty slot
  int NItems() const { return mItems.GetSize(); }
  const IAnalyzerMenuItem* GetItem(int idx) const { return mItems.Get(idx); }
  bool IsMenuOpen() const { return mMenuOpen; }

private:
  struct Slot
  {
    IPopupMenu* menu;
    int32_t* param;
  };
  // Slot 1 .. 4; a null menu outside.
  Slot GetSlot(int slot);
  // The slot of a submenu kind; 0 for any other kind.
  static int SlotOfKind(int kind);
  // The parameter and value a choice in chosenIn stands for; false when the
  // choice changes no parameter (commands run here).
  bool ResolveChoice(IPopupMenu* chosenIn, int* paramIdx, double* value);
  void RunCommand(const IAnalyzerMenuItem& item);

  IPopupMenu mMenu;
  IPopupMenu mSubMenu1;
  int32_t mSubMenuParam1 = -1;
  IPopupMenu mSubMenu2;
  int32_t mSubMenuParam2 = -1;
  IPopupMenu mSubMenu3;
  int32_t mSubMenuParam3 = -1;
  IPopupMenu mSubMenu4;
  int32_t mSubMenuParam4 = -1;
  WDL_PtrList<IAnalyzerMenuItem> mItems;
  bool mMenuOpen = false;
  WDL_String mOpenDir;
  WDL_String mOpenFile;
  WDL_String mOpenExt;
  WDL_String mSaveDir;
  WDL_String mSaveFile;
  WDL_String mSaveExt;
};
