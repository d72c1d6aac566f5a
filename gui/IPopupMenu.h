#pragma once

#include "gui/IPopupMenuItem.h"
#include "platform/wdl/WDL_PtrList.h"
#include "platform/wdl/WDL_String.h"

// The platform-neutral description of a context menu. A menu owns its items,
// never their submenus. After a showing, the menu in which the user chose
// holds the chosen item's index (separators counted).
class IPopupMenu
{
public:
  // Numbering before each text: none, "%1d: ", "%02d: ", "%03d: ".
  enum EPrefix
  {
    kPrefixNone = 0,
    kPrefixOneDigit = 1,
    kPrefixTwoDigits = 2,
    kPrefixThreeDigits = 3
  };

  IPopupMenu() = default;
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;
  ~IPopupMenu();

  // Index rule of every insertion: -1 appends; 0 and up inserts at
  // min(index, count); any other negative index inserts first.
  // Takes ownership of item (deleted at once when the list cannot grow).
  void AddItem(IPopupMenuItem* item, int index = -1);
  IPopupMenuItem* AddItem(const char* text, int index = -1, int flags = IPopupMenuItem::kNoFlags);
  IPopupMenuItem* AddItem(const char* text, int index, IPopupMenu* submenu);
  IPopupMenuItem* AddItem(const char* text, IPopupMenu* submenu);
  IPopupMenuItem* AddSeparator(int index = -1);
  // Deletes every item.
  void Clear();

  // Null outside 0 .. count - 1.
  IPopupMenuItem* GetItem(int idx) const { return mMenuItems.Get(idx); }
  // "" for an empty text or an index outside the list.
  const char* GetItemText(int idx) const;
  // The text as shown: the numbering of the item's 1-based position, then
  // its text.
  void GetItemDisplayText(int idx, WDL_String* out) const;
  int GetNItems() const { return mMenuItems.GetSize(); }

  // Only kPrefixNone .. kPrefixThreeDigits are taken.
  void SetPrefix(int prefix);
  int GetPrefix() const { return mPrefix; }

  // False (and nothing changed) outside the list.
  bool SetItemChecked(int idx, bool checked);
  // Checks the item at idx and clears every other; an index outside the
  // list clears them all.
  void CheckItemAlone(int idx);
  bool IsItemChecked(int idx) const;

  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int idx) { mChosenItemIdx = idx; }

private:
  IPopupMenuItem* Insert(IPopupMenuItem* item, int index);

  int mPrefix = kPrefixNone;
  int mChosenItemIdx = -1;
  WDL_PtrList<IPopupMenuItem> mMenuItems;
};
