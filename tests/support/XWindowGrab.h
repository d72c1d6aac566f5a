#pragma once

// The pixels a window shows on an X server, read back for tests.

#include "platform/cocoa/NubrikFrame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

// What window shows on the screen: red, green and blue of each pixel, A 255.
inline NubrikFrame GrabXWindow(Display* display, Window window)
{
  NubrikFrame shot;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, window, &a))
    return shot;
  XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image)
    return shot;
  const auto shiftOf = [](unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1))
    {
      mask >>= 1;
      ++s;
    }
    return s;
  };
  const int r = shiftOf(image->red_mask), g = shiftOf(image->green_mask), b = shiftOf(image->blue_mask);
  shot.Reset(a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
    {
      const unsigned long p = XGetPixel(image, x, y);
      std::uint8_t* q = shot.Pixel(x, y);
      q[0] = std::uint8_t(p >> r);
      q[1] = std::uint8_t(p >> g);
      q[2] = std::uint8_t(p >> b);
      q[3] = 255;
    }
  XDestroyImage(image);
  return shot;
}
