// GUI pixels and view points, worked out by hand for an editor 696 high.
#include "gui/mac/CocoaCoordinates.h"

#include <gtest/gtest.h>

namespace
{
// Worked conversions between top-down GUI pixels and bottom-up view coordinates for an editor 696
// high; a view y is the height less the GUI bottom less one.
constexpr int kH = 696;

struct RectCase
{
  IRECT gui;
  NSRect view;
};

void ExpectRect(const NSRect& got, const NSRect& want)
{
  EXPECT_DOUBLE_EQ(got.origin.x, want.origin.x);
  EXPECT_DOUBLE_EQ(got.origin.y, want.origin.y);
  EXPECT_DOUBLE_EQ(got.size.width, want.size.width);
  EXPECT_DOUBLE_EQ(got.size.height, want.size.height);
}
}  // namespace

TEST(CocoaCoordinates, AGuiRectangleBecomesAViewRectangleOnePixelWiderAndTaller)
{
  // For (10, 20, 30, 40), y = 696 - 40 - 1 = 655 and width = 30 - 10 + 1 = 21; an empty rectangle
  // still gives 1 by 1.
  const RectCase cases[] = {
      {IRECT(10, 20, 30, 40), NSMakeRect(10, 655, 21, 21)},
      {IRECT(0, 0, 1060, 696), NSMakeRect(0, -1, 1061, 697)},
      {IRECT(5, 690, 6, 696), NSMakeRect(5, -1, 2, 7)},
      {IRECT(), NSMakeRect(0, 695, 1, 1)},
  };
  for (const RectCase& c : cases)
    ExpectRect(ToViewRect(c.gui, kH), c.view);
}

TEST(CocoaCoordinates, AnAreaHandedToDrawRectComesBackTruncatedPieceByPiece)
{
  struct Case
  {
    NSRect view;
    IRECT gui;
  };
  // Back again, L = 10, R = 10 + 21 = 31, T = 696 - 655 - 21 = 20 and B = 696 - 655 = 41.
  const Case cases[] = {
      // The round trip of (10, 20, 30, 40): one pixel wider and taller.
      {NSMakeRect(10, 655, 21, 21), IRECT(10, 20, 31, 41)},
      {NSMakeRect(0, 0, 1060, 696), IRECT(0, 0, 1060, 696)},
      // Each value on its own: y 2.9 -> 2, h 3.9 -> 3.
      {NSMakeRect(1.5, 2.9, 10.7, 3.9), IRECT(1, 696 - 2 - 3, 11, 694)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FromViewRect(c.view, kH), c.gui);
}

TEST(CocoaCoordinates, AViewPointIsTwoPixelsLeftAndThreeUpInGuiPixels)
{
  struct Case
  {
    NSPoint p;
    int x, y;
  };
  // x is the truncated view x less 2, and y is 693 less the truncated view y, so 695.2 gives 693 -
  // 695 = -2.
  const Case cases[] = {
      {NSMakePoint(102.7, 695.2), 100, -2},
      {NSMakePoint(0, 0), -2, 693},
      {NSMakePoint(2, 693), 0, 0},
      {NSMakePoint(12.99, 600.01), 10, 93},
  };
  for (const Case& c : cases)
  {
    int x = 0, y = 0;
    ViewPointToGUI(c.p, kH, &x, &y);
    EXPECT_EQ(x, c.x) << c.p.x;
    EXPECT_EQ(y, c.y) << c.p.y;
  }
}
