/*
 * One shared application object lists the open windows, hands each new window a number counting up
 * from 1, and clears the key window when that window is removed.
 */
#include "platform/cocoa/NSApplication.h"

#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikCocoaShared.h"

#include <algorithm>

NSApplication* NSApplication::sharedApplication() { return &NubrikCocoaShared<NSApplication>("NSApplication"); }

bool NSApplicationLoad()
{
  NSApplication::sharedApplication();
  return true;
}

NSWindow* NSApplication::windowWithWindowNumber(NSInteger number) const
{
  for (NSWindow* w : mWindows)
    if (w->windowNumber() == number)
      return w;
  return nullptr;
}

void NSApplication::displayWindowsIfNeeded()
{
  // A window's drawing may open or close windows.
  const std::vector<NSWindow*> windows = mWindows;
  for (NSWindow* w : windows)
    if (std::find(mWindows.begin(), mWindows.end(), w) != mWindows.end() && w->isVisible())
      w->displayIfNeeded();
}

NSInteger NSApplication::AddWindow(NSWindow* window)
{
  mWindows.push_back(window);
  // Numbers only count up, so a removed window's number is never given out again.
  return mNextNumber++;
}

void NSApplication::RemoveWindow(NSWindow* window)
{
  mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), window), mWindows.end());
  if (mKeyWindow == window)
    mKeyWindow = nullptr;
}
