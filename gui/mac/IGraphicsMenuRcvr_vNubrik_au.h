#pragma once

#include "platform/cocoa/NSMenuItem.h"
#include "platform/cocoa/NSView.h"

// The target of a popup menu's entries: it remembers the one chosen.
class IGraphicsMenuRcvr_vNubrik_au : public NSView
{
public:
  explicit IGraphicsMenuRcvr_vNubrik_au(NSRect frame) : NSView(frame) {}

  void OnMenuSelection(NSMenuItem* sender) { nsMenuItem = sender; }
  // Null until an entry is chosen.
  NSMenuItem* MenuItem() const { return nsMenuItem; }

private:
  NSMenuItem* nsMenuItem = nullptr;
};
