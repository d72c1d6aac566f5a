/*
 * Windows are heap records holding only the bounds given at creation; DisposeWindow deletes one,
 * and NubrikGetWindowBounds copies the bounds back out.
 */
#include "platform/cocoa/MacWindows.h"

struct OpaqueWindowPtr
{
  Rect bounds;
};

OSStatus CreateNewWindow(WindowClass, WindowAttributes, const Rect* bounds, WindowRef* outWindow)
{
  if (!bounds || !outWindow)
    return paramErr;
  *outWindow = new OpaqueWindowPtr{*bounds};
  return noErr;
}

void DisposeWindow(WindowRef window) { delete window; }

bool NubrikGetWindowBounds(WindowRef window, Rect* bounds)
{
  if (!window || !bounds)
    return false;
  *bounds = window->bounds;
  return true;
}
