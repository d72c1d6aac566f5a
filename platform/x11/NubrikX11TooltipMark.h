#pragma once

// How a tooltip's window says what it is, to a window manager, a compositor
// and anyone counting popups: _NET_WM_WINDOW_TYPE_TOOLTIP, WM_CLASS
// ("nubrik-tooltip", "Nubrik") and the same name. Main thread only (of the
// connection's user).

#include <X11/Xlib.h>

class NubrikX11TooltipMark
{
public:
  static constexpr char kName[] = "nubrik-tooltip";
  static constexpr char kClass[] = "Nubrik";

  explicit NubrikX11TooltipMark(Display* display);

  // Marks window, best before it is mapped.
  void Set(::Window window) const;
  // Whether window (of any client) is marked as a tooltip. Errors (a window
  // gone) reach the connection's handler.
  static bool Is(Display* display, ::Window window);

private:
  Display* mDisplay;
  Atom mWindowType;
  Atom mTooltipType;
};
