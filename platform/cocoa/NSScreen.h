#pragma once

#include "platform/cocoa/NSGeometry.h"

// The one display of the headless platform: 1920 x 1080 points at a backing
// scale of 1 until the host or a test says otherwise. Main thread only.
class NSScreen
{
public:
  static NSScreen* mainScreen();

  NSRect frame() const { return mFrame; }
  CGFloat backingScaleFactor() const { return mScale; }

  // Stand-in: the display the host pretends to have. Only scales 1 and 2
  // exist; other values are ignored. Windows take a new scale at their next
  // display.
  void setFrame(NSRect frame) { mFrame = frame; }
  void setBackingScaleFactor(CGFloat scale)
  {
    if (scale == 1.0 || scale == 2.0)
      mScale = scale;
  }

private:
  NSRect mFrame = NSMakeRect(0, 0, 1920, 1080);
  CGFloat mScale = 1.0;
};
