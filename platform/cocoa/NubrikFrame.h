#pragma once

#include <cstdint>
#include <vector>

// Device pixels as a window presents them: R, G, B, A bytes, rows top-down.
// A pixel nothing has drawn yet is (0, 0, 0, 0); a drawn one has A 255.
struct NubrikFrame
{
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  void Reset(int w, int h)
  {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
  }
  // Null outside the frame.
  std::uint8_t* Pixel(int x, int y)
  {
    return x < 0 || y < 0 || x >= width || y >= height ? nullptr : &rgba[(std::size_t(y) * width + x) * 4];
  }
  const std::uint8_t* Pixel(int x, int y) const { return const_cast<NubrikFrame*>(this)->Pixel(x, y); }
};
