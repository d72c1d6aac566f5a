#pragma once

#include "platform/cocoa/NSWindow.h"

// The borderless child window that holds the editor's view over a Carbon
// host window; unlike other borderless windows it can become key, so that
// its text field takes typing.
class CustomCocoaWindow_vNubrik_au : public NSWindow
{
public:
  using NSWindow::NSWindow;

  bool canBecomeKeyWindow() override { return true; }
};
