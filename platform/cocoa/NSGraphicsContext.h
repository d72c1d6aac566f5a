#pragma once

#include "platform/cocoa/CGContext.h"

// The context a view draws into during its drawRect: (the window sets it
// around each call); null at any other time.
class NSGraphicsContext
{
public:
  explicit NSGraphicsContext(CGContextRef port) : mPort(port) {}

  static NSGraphicsContext* currentContext();
  static void setCurrentContext(NSGraphicsContext* context);

  CGContextRef graphicsPort() const { return mPort; }

private:
  CGContextRef mPort;
};
