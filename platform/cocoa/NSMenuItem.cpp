/*
 * Builds items from a title, an action and a key. A separator has empty texts and no action, and
 * is marked disabled.
 */
#include "platform/cocoa/NSMenuItem.h"

NSMenuItem::NSMenuItem(const NSString& title, Action action, const NSString& keyEquivalent) :
    mTitle(title), mAction(std::move(action)), mKeyEquivalent(keyEquivalent)
{
}

std::shared_ptr<NSMenuItem> NSMenuItem::separatorItem()
{
  auto item = std::make_shared<NSMenuItem>(NSString(), NSMenuItem::Action(), NSString());
  item->mSeparator = true;
  item->mEnabled = false;
  return item;
}
