#pragma once

// Where two presented frames differ: the count of pixels, the largest channel
// difference and the box around them; empty when they are the same.

#include "platform/cocoa/NubrikFrame.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

inline std::string FrameDifference(const NubrikFrame& a, const NubrikFrame& b)
{
  if (a.width != b.width || a.height != b.height)
    return "the sizes differ";
  if (a.rgba == b.rgba)
    return "";
  long count = 0;
  int largest = 0;
  int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
    {
      const std::uint8_t* p = a.Pixel(x, y);
      const std::uint8_t* q = b.Pixel(x, y);
      int d = 0;
      for (int k = 0; k < 4; ++k)
        d = std::max(d, std::abs(int(p[k]) - int(q[k])));
      if (d == 0)
        continue;
      ++count;
      largest = std::max(largest, d);
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  if (count == 0)
    return "";
  std::ostringstream out;
  out << count << " pixels differ, by up to " << largest << ", within x " << x0 << "-" << x1 << ", y " << y0 << "-"
      << y1;
  return out.str();
}
