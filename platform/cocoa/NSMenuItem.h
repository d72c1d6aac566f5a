#pragma once

#include "platform/cocoa/NSString.h"

#include <functional>
#include <memory>

class NSMenu;

typedef NSInteger NSCellStateValue;
enum : NSCellStateValue
{
  NSMixedState = -1,
  NSOffState = 0,
  NSOnState = 1,
};

// One entry of a menu: a titled command (its action is sent the item when it
// is chosen), an entry that opens a submenu, or a separator line.
class NSMenuItem
{
public:
  using Action = std::function<void(NSMenuItem* sender)>;

  NSMenuItem(const NSString& title, Action action, const NSString& keyEquivalent);
  static std::shared_ptr<NSMenuItem> separatorItem();

  const NSString& title() const { return mTitle; }
  void setTitle(const NSString& title) { mTitle = title; }
  const Action& action() const { return mAction; }
  void setAction(Action action) { mAction = std::move(action); }
  const NSString& keyEquivalent() const { return mKeyEquivalent; }

  NSMenu* submenu() const { return mSubmenu.get(); }
  void setSubmenu(std::shared_ptr<NSMenu> submenu) { mSubmenu = std::move(submenu); }
  bool hasSubmenu() const { return mSubmenu != nullptr; }
  bool isSeparatorItem() const { return mSeparator; }

  NSCellStateValue state() const { return mState; }
  void setState(NSCellStateValue state) { mState = state; }
  // As set; the menu decides what counts (NSMenu::autoenablesItems).
  bool isEnabled() const { return mEnabled; }
  void setEnabled(bool enabled) { mEnabled = enabled; }
  // 0 to 15.
  NSInteger indentationLevel() const { return mIndentation; }
  void setIndentationLevel(NSInteger level) { mIndentation = level < 0 ? 0 : (level > 15 ? 15 : level); }

  // The menu that holds it; null while in none.
  NSMenu* menu() const { return mMenu; }

private:
  friend class NSMenu;
  NSString mTitle;
  Action mAction;
  NSString mKeyEquivalent;
  std::shared_ptr<NSMenu> mSubmenu;
  bool mSeparator = false;
  NSCellStateValue mState = NSOffState;
  bool mEnabled = true;
  NSInteger mIndentation = 0;
  NSMenu* mMenu = nullptr;
};
