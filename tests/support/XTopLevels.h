#pragma once

// The top-level windows an X server shows, told apart as a user at its
// screen tells them: popups (override-redirect, as menus are), tooltips
// (popups marked as such) and dialogs (transient for another window). The
// survey holds the server meanwhile: a tooltip that went between the listing
// and the reading of its mark would otherwise pass for a menu. No test
// framework.

#include "platform/x11/NubrikX11TooltipMark.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

// A window on the root as the user sees it.
struct XSeenWindow
{
  Window window;
  int x, y, width, height;
};

enum class XWindowKind
{
  kPopup,
  kTooltip,
  kDialog,
};

// The mapped top-level windows of that kind, bottom first.
inline std::vector<XSeenWindow> MappedWindows(Display* display, XWindowKind kind)
{
  std::vector<XSeenWindow> seen;
  XGrabServer(display);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n))
    for (unsigned int i = 0; i < n; ++i)
    {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
        continue;
      XWindowKind is = XWindowKind::kDialog;
      if (a.override_redirect)
        is = NubrikX11TooltipMark::Is(display, children[i]) ? XWindowKind::kTooltip : XWindowKind::kPopup;
      else
      {
        Window owner = 0;
        if (!XGetTransientForHint(display, children[i], &owner) || owner == 0)
          continue;
      }
      if (is == kind)
        seen.push_back(XSeenWindow{children[i], a.x, a.y, a.width, a.height});
    }
  if (children)
    XFree(children);
  XUngrabServer(display);
  XFlush(display);
  return seen;
}

// Whether a menu or a dialog is up.
inline bool MenuOrDialogShown(Display* display)
{
  return !MappedWindows(display, XWindowKind::kPopup).empty() || !MappedWindows(display, XWindowKind::kDialog).empty();
}
