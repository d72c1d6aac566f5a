#pragma once

// A menu: items in order, each held by the menu (an item's submenu is held by
// the item). popUpContextMenu shows it modally; on this headless platform the
// next scripted answer (NubrikMenuScript) picks what the user chooses, or a
// windowed presenter lets the user choose.

#include "platform/cocoa/NSEvent.h"
#include "platform/cocoa/NSMenuItem.h"

#include <memory>
#include <vector>

class NSView;

class NSMenu
{
public:
  explicit NSMenu(const NSString& title = NSString());
  virtual ~NSMenu();
  NSMenu(const NSMenu&) = delete;
  NSMenu& operator=(const NSMenu&) = delete;

  const NSString& title() const { return mTitle; }
  // On (the default): an item counts as enabled when it has an action. Off:
  // as each item's enabled flag says.
  bool autoenablesItems() const { return mAutoenables; }
  void setAutoenablesItems(bool flag) { mAutoenables = flag; }

  // An item already in another menu is not added.
  void addItem(std::shared_ptr<NSMenuItem> item);
  NSMenuItem* addItemWithTitle(const NSString& title, NSMenuItem::Action action, const NSString& keyEquivalent);
  void setSubmenu(std::shared_ptr<NSMenu> submenu, NSMenuItem* item);
  NSInteger numberOfItems() const { return NSInteger(mItems.size()); }
  // Null outside the menu.
  NSMenuItem* itemAtIndex(NSInteger index) const;
  // -1 when the item is not in this menu.
  NSInteger indexOfItem(const NSMenuItem* item) const;
  const std::vector<std::shared_ptr<NSMenuItem>>& itemArray() const { return mItems; }

  // Whether item (of this menu) can be chosen: enabled, not a separator, no submenu.
  bool canChoose(const NSMenuItem* item) const;

  // Runs the menu for event (its location, in the window of its window
  // number) over view: takes the next scripted answer, else asks the
  // window's presenter (NubrikModalPresenters), else the user dismisses the
  // menu; records the showing, and sends the chosen item's action the item.
  static void popUpContextMenu(NSMenu* menu, const NSEvent& event, NSView* view);

private:
  NSString mTitle;
  bool mAutoenables = true;
  std::vector<std::shared_ptr<NSMenuItem>> mItems;
};
