#pragma once

// While one lives, the errors the server sends on one connection go nowhere;
// callers read the outcome from replies instead. Only that connection's
// hooks change, never the process's error handler, so a host's handler and
// other connections are left alone. The errors of requests sent before it
// reach their usual handlers first; those sent while it lives are all
// answered before it ends. Main thread only.

#include <X11/Xlib.h>

#include <array>

class NubrikX11QuietErrors
{
public:
  explicit NubrikX11QuietErrors(Display* display);
  // For good, on a connection of our own: the errors that only say a window
  // went (BadWindow, BadDrawable, and BadMatch of a focus request) go
  // nowhere. A host may destroy its window, and ours in it, while requests
  // for ours are on their way; a guest must not end the host's process over
  // that. Other errors still reach the process's handler.
  static void DropWindowGoneErrors(Display* display);
  ~NubrikX11QuietErrors();
  NubrikX11QuietErrors(const NubrikX11QuietErrors&) = delete;
  NubrikX11QuietErrors& operator=(const NubrikX11QuietErrors&) = delete;

private:
  // The hooks the connection had, kept as plain function pointers: their
  // own type comes from Xlib's internal header, which stays in the source.
  using AnyHook = void (*)();

  Display* mDisplay;
  std::array<AnyHook, 256> mPrevious{};
};
