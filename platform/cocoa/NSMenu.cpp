/*
 * Menus own their items through shared pointers, while each item keeps a raw back-pointer to its
 * menu, and the menu clears that pointer when it is destroyed. popUpContextMenu records the
 * top-level titles, takes a scripted answer or else asks the window's presenter, and resolves that
 * answer against the menu tree. NubrikMenuAnswer::Resolve walks an index or title path level by
 * level, or checks a picked item, and reports the route it took and the menu where it stopped.
 * Every showing is recorded. When an answer does not match, the titles that were on offer are
 * recorded too.
 */
#include "platform/cocoa/NSMenu.h"

#include "platform/cocoa/NubrikCocoaShared.h"
#include "platform/cocoa/NubrikMenuScript.h"
#include "platform/cocoa/NubrikModalPresenter.h"
#include "platform/cocoa/NubrikModalPresenters.h"

#include <algorithm>

NubrikMenuScriptType& NubrikMenuScript() { return NubrikCocoaShared<NubrikMenuScriptType>("NubrikMenuScript"); }

NSMenu::NSMenu(const NSString& title) : mTitle(title) {}

NSMenu::~NSMenu()
{
  // Items can outlive the menu through other shared pointers, so their back-pointers are set to
  // null rather than left pointing at a freed menu.
  for (auto& item : mItems)
    item->mMenu = nullptr;
}

void NSMenu::addItem(std::shared_ptr<NSMenuItem> item)
{
  // The back-pointer marks membership. An item already in any menu, this one included, is refused,
  // so no item appears twice.
  if (!item || item->mMenu)
    return;
  item->mMenu = this;
  mItems.push_back(std::move(item));
}

NSMenuItem* NSMenu::addItemWithTitle(const NSString& title, NSMenuItem::Action action, const NSString& keyEquivalent)
{
  auto item = std::make_shared<NSMenuItem>(title, std::move(action), keyEquivalent);
  // The raw pointer is taken before the move, and it stays valid while the menu holds the item.
  NSMenuItem* raw = item.get();
  addItem(std::move(item));
  return raw;
}

void NSMenu::setSubmenu(std::shared_ptr<NSMenu> submenu, NSMenuItem* item)
{
  // Only an item of this menu gets the submenu; a null or foreign item leaves everything
  // untouched.
  if (item && indexOfItem(item) >= 0)
    item->setSubmenu(std::move(submenu));
}

NSMenuItem* NSMenu::itemAtIndex(NSInteger index) const
{
  return index >= 0 && index < numberOfItems() ? mItems[size_t(index)].get() : nullptr;
}

NSInteger NSMenu::indexOfItem(const NSMenuItem* item) const
{
  for (size_t i = 0; i < mItems.size(); ++i)
    if (mItems[i].get() == item)
      return NSInteger(i);
  return -1;
}

bool NSMenu::canChoose(const NSMenuItem* item) const
{
  if (!item || indexOfItem(item) < 0 || item->isSeparatorItem() || item->hasSubmenu())
    return false;
  // With autoenable on, an empty action means the item is disabled whatever its own flag says.
  return mAutoenables ? bool(item->action()) : item->isEnabled();
}

void NSMenu::popUpContextMenu(NSMenu* menu, const NSEvent& event, NSView*)
{
  if (!menu)
    return;
  // Only the top-level titles are listed here, not the titles inside submenus.
  NubrikMenuShown shown{event.locationInWindow(), event.windowNumber(), {}, false, true, {}, {}};
  for (const auto& item : menu->mItems)
    shown.titles.push_back(item->title());
  NubrikMenuAnswer answer;
  NSMenuItem* chosen = nullptr;
  // A queued scripted answer wins, and the presenter is asked only when Take finds no answer.
  shown.scripted = NubrikMenuScript().Take(&answer);
  NubrikModalPresenter* presenter =
      shown.scripted ? nullptr : NubrikModalPresenters::Shared().ForWindow(event.windowNumber());
  if (presenter)
    answer = presenter->PopUpMenu(*menu, event.windowNumber(), event.locationInWindow());
  // With neither a script nor a presenter, nothing is resolved and nothing is chosen.
  if (shown.scripted || presenter)
  {
    const NSMenu* stoppedIn = nullptr;
    chosen = answer.Resolve(*menu, &shown.chosen, &stoppedIn);
    // A cancel answer counts as matched even though no item is chosen.
    shown.matched = chosen || answer.kind == NubrikMenuAnswer::kCancel;
    // On a miss, the titles of the level where resolution stopped are recorded, to show what the
    // answer could have named.
    if (!shown.matched && stoppedIn)
      for (NSInteger i = 0; i < stoppedIn->numberOfItems(); ++i)
        shown.offered.push_back(stoppedIn->itemAtIndex(i)->title());
  }
  // The record is made before the action runs, so a menu that the action itself pops up is
  // recorded after this one.
  NubrikMenuScript().Record(shown);
  if (chosen && chosen->action())
  {
    // The menu is held by the caller; the item must outlive its own action.
    const NSMenuItem::Action action = chosen->action();
    action(chosen);
  }
}

NubrikMenuAnswer NubrikMenuAnswer::IndexPath(std::vector<int> path)
{
  NubrikMenuAnswer a;
  a.kind = kIndexPath;
  a.indices = std::move(path);
  return a;
}

NubrikMenuAnswer NubrikMenuAnswer::TitlePath(std::vector<NSString> path)
{
  NubrikMenuAnswer a;
  a.kind = kTitlePath;
  a.titles = std::move(path);
  return a;
}

NubrikMenuAnswer NubrikMenuAnswer::Pick(std::function<NSMenuItem*(NSMenu& menu)> pick)
{
  NubrikMenuAnswer a;
  a.kind = kPick;
  a.pick = std::move(pick);
  return a;
}

namespace
{
// The index path from top to item, when item lies in top or its submenus.
bool PathTo(const NSMenu& top, const NSMenuItem* item, std::vector<int>* path)
{
  // Depth-first search: it pushes each index, recurses into submenus, and pops on a miss, so on
  // success path holds exactly the route to the item.
  for (NSInteger i = 0; i < top.numberOfItems(); ++i)
  {
    const NSMenuItem* it = top.itemAtIndex(i);
    path->push_back(int(i));
    if (it == item || (it->submenu() && PathTo(*it->submenu(), item, path)))
      return true;
    path->pop_back();
  }
  return false;
}
}  // namespace

NSMenuItem* NubrikMenuAnswer::Resolve(NSMenu& menu, std::vector<int>* path, const NSMenu** stoppedIn) const
{
  // The path is cleared at the start and again on every failure, so callers see either the full
  // route or nothing.
  path->clear();
  if (stoppedIn)
    *stoppedIn = &menu;
  NSMenuItem* item = nullptr;
  if (kind == kPick)
  {
    item = pick ? pick(menu) : nullptr;
    // A picked item must still be in a menu, be choosable there, and be reachable from menu, so an
    // item picked from another tree fails.
    if (item && item->menu() && item->menu()->canChoose(item) && PathTo(menu, item, path))
      return item;
    path->clear();
    return nullptr;
  }
  // Any other kind, such as cancel, has zero levels and falls through to returning no item.
  const size_t levels = kind == kIndexPath ? indices.size() : (kind == kTitlePath ? titles.size() : 0);
  NSMenu* level = &menu;
  for (size_t k = 0; k < levels; ++k)
  {
    if (!level)
      break;
    // stoppedIn follows the deepest level reached, so the caller can report what was offered
    // there.
    if (stoppedIn)
      *stoppedIn = level;
    NSInteger index = -1;
    if (kind == kIndexPath)
      index = indices[k];
    else
      for (NSInteger i = 0; i < level->numberOfItems() && index < 0; ++i)
        if (level->itemAtIndex(i)->title() == titles[k])
          index = i;
    // An index out of range, or a title not found (index -1), gives null and ends the walk.
    item = level->itemAtIndex(index);
    if (!item)
      break;
    path->push_back(int(index));
    // Only the last step must be choosable; earlier steps lead on through submenus. Example: path
    // {2, 0} opens item 2's submenu and chooses item 0 in it.
    if (k + 1 == levels)
    {
      if (level->canChoose(item))
        return item;
      break;
    }
    // A step before the last that has no submenu sets level to null, which ends the walk on the
    // next step.
    level = item->submenu();
  }
  path->clear();
  return nullptr;
}
