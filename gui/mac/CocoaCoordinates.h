#pragma once

// GUI pixels (origin top left, y down, right and bottom edges outside) and
// the editor view's points (origin bottom left, y up) of an editor `height`
// pixels high. The conversions are the platform binding's own, off by one
// here and there, and every caller relies on them as they stand.

#include "gui/IRECT.h"
#include "platform/cocoa/NSGeometry.h"

// A GUI rectangle as the view area handed to the view: one pixel wider and
// taller than the rectangle.
inline NSRect ToViewRect(const IRECT& r, int height)
{
  return NSMakeRect(r.L, height - 1 - r.B, r.R - r.L + 1, r.B - r.T + 1);
}

// The view area drawRect: receives, back in GUI pixels; each value truncated
// on its own, so an area from ToViewRect comes back one pixel wider and taller.
inline IRECT FromViewRect(const NSRect& r, int height)
{
  const int x = int(r.origin.x);
  const int y = int(r.origin.y);
  const int w = int(r.size.width);
  const int h = int(r.size.height);
  return IRECT(x, height - y - h, x + w, height - y);
}

// A point in the view's coordinates as the GUI pixel events report.
inline void ViewPointToGUI(const NSPoint& p, int height, int* x, int* y)
{
  *x = int(p.x) - 2;
  *y = height - int(p.y) - 3;
}
