#pragma once

#include "platform/cocoa/NSGeometry.h"
#include "platform/cocoa/NSString.h"

// A font as a text field is asked to use: a face name and a size in points.
// Every face exists: a text field draws with the imaging kit's nearest one.
class NSFont
{
public:
  static NSFont fontWithName(const NSString& name, CGFloat size) { return NSFont(name, size); }
  static NSFont systemFontOfSize(CGFloat size) { return NSFont("System", size); }

  const NSString& fontName() const { return mName; }
  CGFloat pointSize() const { return mSize; }

private:
  NSFont(const NSString& name, CGFloat size) : mName(name), mSize(size) {}
  NSString mName;
  CGFloat mSize;
};
