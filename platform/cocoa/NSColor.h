/*
 * Holds four colour components exactly as given, with black and white presets. Only the static
 * makers can build one, through the private constructor.
 */
#pragma once

#include "platform/cocoa/NSGeometry.h"

// A colour by its components, 0 to 1 each.
class NSColor
{
public:
  static NSColor colorWithCalibratedRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
  {
    return NSColor(red, green, blue, alpha);
  }
  static NSColor blackColor() { return NSColor(0, 0, 0, 1); }
  static NSColor whiteColor() { return NSColor(1, 1, 1, 1); }

  CGFloat redComponent() const { return mRed; }
  CGFloat greenComponent() const { return mGreen; }
  CGFloat blueComponent() const { return mBlue; }
  CGFloat alphaComponent() const { return mAlpha; }

private:
  // Values are stored unchanged; nothing here clamps them into 0 to 1.
  NSColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}
  CGFloat mRed, mGreen, mBlue, mAlpha;
};
