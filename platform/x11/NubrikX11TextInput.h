#pragma once

// Keys as the X side's own dialogs read them, and the keyboard focus they
// take while up and give back after. Main thread only.

#include <X11/Xlib.h>

#include <string>

class NubrikX11TextInput
{
public:
  struct Typed
  {
    KeySym keysym = NoSymbol;
    std::string text;  // UTF-8; empty for keys that type nothing
  };

  static Typed Read(XKeyEvent& event);
  // To window, which must be viewable (mapped).
  static void TakeFocus(Display* display, ::Window window);
  // Back to window when it still exists.
  static void ReturnFocus(Display* display, ::Window window);
};
