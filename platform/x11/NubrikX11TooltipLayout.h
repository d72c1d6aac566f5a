#pragma once

// A tooltip's window laid out for drawing: its text in lines (one per line
// of the text), the window's size (pixels) around them, and where on the
// screen it goes for a pointer: below it and a little to the right, kept on
// the screen, above the pointer when there is no room below, never under it.
// No X in it.

#include "platform/cocoa/NubrikPixelRect.h"

#include <functional>
#include <string>
#include <vector>

class NubrikX11TooltipLayout
{
public:
  // Width in pixels of a line as drawn.
  using Measure = std::function<int(const std::string& text)>;

  static constexpr int kLineHeight = 17;
  // Between the window's edge (its one-pixel border included) and the text.
  static constexpr int kPadX = 5;
  static constexpr int kPadY = 2;
  // From the pointer's hot spot to the window's top left corner: clear of
  // the pointer's shape.
  static constexpr int kRight = 2;
  static constexpr int kBelow = 18;
  // Between the window's bottom and the pointer when it goes above.
  static constexpr int kAbove = 4;

  // At most maxWidth pixels wide (the screen's width): longer lines are cut.
  NubrikX11TooltipLayout(const std::string& text, const Measure& measure, int maxWidth);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  const std::vector<std::string>& Lines() const { return mLines; }
  // Where line i is drawn in the window.
  NubrikPixelRect LineBox(int i) const;

  // The window's place on a screen of screenWidth x screenHeight for the
  // pointer at (x, y).
  NubrikPixelRect Place(int x, int y, int screenWidth, int screenHeight) const;

private:
  std::vector<std::string> mLines;
  int mWidth = 0;
  int mHeight = 0;
};
