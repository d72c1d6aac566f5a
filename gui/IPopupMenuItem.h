#pragma once

#include "platform/wdl/WDL_String.h"

class IPopupMenu;

// One entry of a popup menu: a text (ignored for a separator), its flags and
// an optional submenu, which belongs to whoever made it.
class IPopupMenuItem
{
public:
  enum IPopupMenuItemFlags
  {
    kNoFlags = 0,
    kDisabled = 1,   // shown disabled, cannot be chosen
    kTitle = 2,      // shown indented one level
    kChecked = 4,    // shown with a check mark
    kSeparator = 8   // a separator line
  };

  explicit IPopupMenuItem(const char* text, int flags = kNoFlags, IPopupMenu* submenu = nullptr)
    : mText(text), mSubmenu(submenu), mFlags(flags)
  {
  }

  void SetChecked(bool checked)
  {
    mFlags = checked ? (mFlags | kChecked) : (mFlags & ~kChecked);
  }
  bool GetChecked() const { return (mFlags & kChecked) != 0; }
  bool GetEnabled() const { return (mFlags & kDisabled) == 0; }
  bool GetIsTitle() const { return (mFlags & kTitle) != 0; }
  bool GetIsSeparator() const { return (mFlags & kSeparator) != 0; }
  int GetFlags() const { return mFlags; }
  const char* GetText() const { return mText.Get(); }
  IPopupMenu* GetSubmenu() const { return mSubmenu; }

  WDL_String mText;
  IPopupMenu* mSubmenu;
  int mFlags;
};
