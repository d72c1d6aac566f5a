/*
 * Builds a popup menu's item list and reads it back. Every add goes through Insert, which places
 * the item by the index rule and owns it from then on. Display text puts the chosen numbering
 * before each item, and check marks are set per item or on one item alone.
 */
#include "gui/IPopupMenu.h"

IPopupMenu::~IPopupMenu()
{
  // Deletes the owned items; submenus stay with whoever made them.
  Clear();
}

IPopupMenuItem* IPopupMenu::Insert(IPopupMenuItem* item, int index)
{
  const int n = GetNItems();
  IPopupMenuItem* added = nullptr;
  // Past the end appends: with 3 items, index 7 appends as the fourth, and index -5 inserts at 0.
  if (index == -1 || index >= n)
    added = mMenuItems.Add(item);
  else
    added = mMenuItems.Insert(index < 0 ? 0 : index, item);
  // The new item would otherwise leak when the list cannot take it, so it is deleted and null is
  // returned.
  if (!added)
    delete item;
  return added;
}

void IPopupMenu::AddItem(IPopupMenuItem* item, int index)
{
  if (item)
    Insert(item, index);
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, int index, int flags)
{
  return Insert(new IPopupMenuItem(text, flags), index);
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, int index, IPopupMenu* submenu)
{
  return Insert(new IPopupMenuItem(text, IPopupMenuItem::kNoFlags, submenu), index);
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, IPopupMenu* submenu)
{
  return AddItem(text, -1, submenu);
}

IPopupMenuItem* IPopupMenu::AddSeparator(int index)
{
  return Insert(new IPopupMenuItem("", IPopupMenuItem::kSeparator), index);
}

void IPopupMenu::Clear()
{
  mMenuItems.Empty(true);
}

const char* IPopupMenu::GetItemText(int idx) const
{
  const IPopupMenuItem* item = GetItem(idx);
  return item ? item->GetText() : "";
}

void IPopupMenu::GetItemDisplayText(int idx, WDL_String* out) const
{
  static const char* const kFormats[] = {"", "%1d: ", "%02d: ", "%03d: "};
  out->Set("");
  if (mPrefix != kPrefixNone)
    out->SetFormatted(0, kFormats[mPrefix], idx + 1);
  out->Append(GetItemText(idx));
}

void IPopupMenu::SetPrefix(int prefix)
{
  if (prefix >= kPrefixNone && prefix <= kPrefixThreeDigits)
    mPrefix = prefix;
}

bool IPopupMenu::SetItemChecked(int idx, bool checked)
{
  IPopupMenuItem* item = GetItem(idx);
  if (!item)
    return false;
  item->SetChecked(checked);
  return true;
}

void IPopupMenu::CheckItemAlone(int idx)
{
  for (int i = 0; i < GetNItems(); ++i)
    GetItem(i)->SetChecked(i == idx);
}

bool IPopupMenu::IsItemChecked(int idx) const
{
  const IPopupMenuItem* item = GetItem(idx);
  return item && item->GetChecked();
}
