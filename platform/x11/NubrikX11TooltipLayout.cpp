/*
 * Splits a tooltip's text into lines and sizes the window around the widest one. Place then puts
 * the window relative to the pointer on the screen.
 */
#include "platform/x11/NubrikX11TooltipLayout.h"

#include <algorithm>

NubrikX11TooltipLayout::NubrikX11TooltipLayout(const std::string& text, const Measure& measure, int maxWidth)
{
  std::string::size_type start = 0;
  // Splits at each '\n': "a\n\nb" gives "a", "", "b". A final '\n' adds no empty line, and empty
  // text gives no lines at all.
  while (start < text.size())
  {
    const std::string::size_type end = std::min(text.find('\n', start), text.size());
    mLines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  int widest = 0;
  for (const std::string& line : mLines)
    widest = std::max(widest, measure(line));
  // The width is cut to the screen but is never below 1; the height takes no limit.
  mWidth = std::max(1, std::min(widest + 2 * kPadX, maxWidth));
  mHeight = int(mLines.size()) * kLineHeight + 2 * kPadY;
}

NubrikPixelRect NubrikX11TooltipLayout::LineBox(int i) const
{
  return NubrikPixelRect{kPadX, kPadY + i * kLineHeight, mWidth - 2 * kPadX, kLineHeight};
}

NubrikPixelRect NubrikX11TooltipLayout::Place(int x, int y, int screenWidth, int screenHeight) const
{
  NubrikPixelRect box{x + kRight, y + kBelow, mWidth, mHeight};
  // Example: two lines make the window 38 high. With the pointer at y 1070 on a 1080 screen, below
  // would start at 1088, so the window goes to 1070 - 4 - 38 = 1028.
  if (box.y + box.height > screenHeight)
    box.y = y - kAbove - box.height;
  box.x = std::clamp(box.x, 0, std::max(0, screenWidth - box.width));
  box.y = std::clamp(box.y, 0, std::max(0, screenHeight - box.height));
  return box;
}
