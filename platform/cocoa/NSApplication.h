#pragma once

// The application: the windows that exist, the key window, and the display
// pass that ends each turn of the main run loop. Main thread only.

#include "platform/cocoa/NSObject.h"

#include <vector>

class NSWindow;

class NSApplication
{
public:
  static NSApplication* sharedApplication();

  NSWindow* keyWindow() const { return mKeyWindow; }
  const std::vector<NSWindow*>& windows() const { return mWindows; }
  NSWindow* windowWithWindowNumber(NSInteger number) const;

  // Displays every visible window that needs it.
  void displayWindowsIfNeeded();

private:
  friend class NSWindow;
  NSInteger AddWindow(NSWindow* window);
  void RemoveWindow(NSWindow* window);
  void SetKeyWindow(NSWindow* window) { mKeyWindow = window; }

  std::vector<NSWindow*> mWindows;
  NSWindow* mKeyWindow = nullptr;
  NSInteger mNextNumber = 1;
};

// Readies the application for windows made by a plug-in; true.
bool NSApplicationLoad();
