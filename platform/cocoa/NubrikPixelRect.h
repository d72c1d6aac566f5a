#pragma once

// A rectangle of device pixels: columns [x, x + width), rows [y, y + height),
// rows counted top-down as in a NubrikFrame.
struct NubrikPixelRect
{
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < Right() && py < Bottom(); }
  bool Contains(const NubrikPixelRect& r) const
  {
    return r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom();
  }
  bool operator==(const NubrikPixelRect& r) const
  {
    return x == r.x && y == r.y && width == r.width && height == r.height;
  }
  bool operator!=(const NubrikPixelRect& r) const { return !(*this == r); }
};
