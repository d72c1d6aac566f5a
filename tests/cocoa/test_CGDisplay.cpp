/*
 * Tests the cursor and display calls on the main display of the headless screen: warping and
 * reading the cursor position, counted hiding and showing, refusal of any other display ID, and
 * setting a custom cursor.
 */
#include "CocoaTestKit.h"

#include "platform/cocoa/CGDisplay.h"
#include "platform/cocoa/NSCursor.h"

using Display = CocoaTest;

TEST_F(Display, HidingCountsAndAPositionRecordedWhileHiddenPutsTheCursorBack)
{
  NSScreen::mainScreen()->setFrame(NSMakeRect(0, 0, 1440, 900));
  ASSERT_EQ(CGDisplayPixelsHigh(CGMainDisplayID()), 900u);
  ASSERT_EQ(CGWarpMouseCursorPosition(CGPointMake(300.75, 120.5)), kCGErrorSuccess);

  // Where the cursor is, as a toolkit records it on hiding: screen x, and the
  // display height minus the screen y.
  const NSPoint seen = NSEvent::mouseLocation();
  EXPECT_DOUBLE_EQ(seen.x, 300.75);
  EXPECT_DOUBLE_EQ(seen.y, 900 - 120.5);
  // The int casts truncate, so 300.75 becomes 300 and 900 minus 779.5, that is 120.5, becomes 120;
  // those are the values checked at the end.
  const CGPoint recorded = CGPointMake(int(seen.x), int(900 - seen.y));

  ASSERT_EQ(CGDisplayHideCursor(CGMainDisplayID()), kCGErrorSuccess);
  ASSERT_EQ(CGDisplayHideCursor(CGMainDisplayID()), kCGErrorSuccess);
  EXPECT_FALSE(CGCursorIsVisible());
  CGWarpMouseCursorPosition(CGPointMake(10, 10));  // a drag moves it meanwhile
  // Moving to the recorded point while hidden puts the cursor back, whatever warp happened in
  // between.
  ASSERT_EQ(CGDisplayMoveCursorToPoint(CGMainDisplayID(), recorded), kCGErrorSuccess);
  CGDisplayShowCursor(CGMainDisplayID());
  EXPECT_FALSE(CGCursorIsVisible());  // hidden twice, shown once
  CGDisplayShowCursor(CGMainDisplayID());
  EXPECT_TRUE(CGCursorIsVisible());
  // A show while already visible is not saved up, so the single hide after it hides the cursor
  // again.
  CGDisplayShowCursor(CGMainDisplayID());  // more shows than hides do not bank
  CGDisplayHideCursor(CGMainDisplayID());
  EXPECT_FALSE(CGCursorIsVisible());
  CGDisplayShowCursor(CGMainDisplayID());
  EXPECT_DOUBLE_EQ(NubrikCursorPosition().x, 300);
  EXPECT_DOUBLE_EQ(NubrikCursorPosition().y, 120);
}

TEST_F(Display, AnotherDisplayIsRefused)
{
  // Any ID other than the main display is refused.
  const CGDirectDisplayID other = CGMainDisplayID() + 1;
  EXPECT_EQ(CGDisplayHideCursor(other), kCGErrorIllegalArgument);
  EXPECT_EQ(CGDisplayMoveCursorToPoint(other, CGPointMake(1, 1)), kCGErrorIllegalArgument);
  EXPECT_EQ(CGDisplayPixelsHigh(other), 0u);
  EXPECT_EQ(CGDisplayCopyColorSpace(other), nullptr);
  // The refused hide leaves the cursor visible.
  EXPECT_TRUE(CGCursorIsVisible());
}

TEST_F(Display, ACursorThatIsSetBecomesTheCurrentOne)
{
  auto image = std::make_shared<NSImage>(NSMakeSize(16, 16));
  auto rep = std::make_shared<NSBitmapImageRep>(16, 16, 2, true, NSCalibratedWhiteColorSpace);
  rep->bitmapData()[0] = 0x88;
  image->addRepresentation(rep);
  auto custom = std::make_shared<NSCursor>(image, NSMakePoint(8, 8));
  custom->set();
  EXPECT_EQ(NSCursor::currentCursor(), custom);
  NSCursor::arrowCursor()->set();
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::arrowCursor());
}
