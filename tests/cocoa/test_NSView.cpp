/*
 * Tests of NSView: how invalidated areas are gathered, merged and handed to drawRect, how a
 * superview's display reaches its subviews, coordinate conversion and hit testing, what happens to
 * a view's lifetime on removal or when its window closes, and tooltip areas. Each test builds a
 * window with MakeWindow, adds recording views with AddView, marks areas dirty and then runs the
 * loop once with Run(0) so that drawing happens. The recording views keep what drawRect received
 * (drawn), the clip it ran under (clips) and the separate rectangles being drawn (pieces), so the
 * tests clear these between steps.
 */
#include "CocoaTestKit.h"

#include "platform/cocoa/NSTextField.h"

namespace
{
// Answers each tooltip request with "tip " and the tag, so a test can tell which area answered.
class Owner : public NSToolTipOwner
{
public:
  NSString stringForToolTip(NSView*, NSToolTipTag tag, NSPoint, void*) override
  {
    return NSString(("tip " + std::to_string(tag)).c_str());
  }
};
}  // namespace

using Views = CocoaTest;

TEST_F(Views, TheInvalidatedAreaReachesDrawRectAsRawFloatsWithTheContextClippedToIt)
{
  auto window = MakeWindow(1060, 696);
  auto view = AddView(window->contentView(), NSMakeRect(0, 0, 1060, 696));

  // A GUI rectangle (10, 20, 30, 40) of a 696-high editor, and one that
  // reaches past the view's edge: neither is rounded or clipped.
  struct Case
  {
    NSRect asked;
  } cases[] = {{NSMakeRect(10, 655, 21, 21)}, {NSMakeRect(0, -1, 1061, 697)}, {NSMakeRect(2.5, 3.25, 0.5, 7.75)}};
  for (const Case& c : cases)
  {
    view->setNeedsDisplayInRect(c.asked);
    Run(0);
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_TRUE(SameRect(view->drawn[0], c.asked));
    EXPECT_TRUE(SameRect(view->clips[0], c.asked));
    view->drawn.clear();
    view->clips.clear();
  }
}

TEST_F(Views, AreasCollectIntoOneRectangleAndANewSizeRedrawsTheWholeView)
{
  auto window = MakeWindow(200, 100);
  auto view = AddView(window->contentView(), NSMakeRect(0, 0, 200, 100));
  view->setNeedsDisplayInRect(NSMakeRect(10, 10, 5, 5));
  view->setNeedsDisplayInRect(NSMakeRect(30, 40, 10, 2));
  view->setNeedsDisplayInRect(NSRect{});  // adds nothing
  // The union of (10,10)-(15,15) and (30,40)-(40,42) spans x 10 to 40 and y 10 to 42, giving 30 x
  // 32.
  EXPECT_TRUE(SameRect(view->invalidRect(), NSMakeRect(10, 10, 30, 32)));
  Run(0);
  ASSERT_EQ(view->drawn.size(), 1u);
  EXPECT_TRUE(SameRect(view->drawn[0], NSMakeRect(10, 10, 30, 32)));
  EXPECT_FALSE(view->needsDisplay());

  view->setFrameSize(NSMakeSize(150, 90));
  Run(0);
  // drawn is not cleared, so the earlier entry stays at index 0; a new size dirties the whole new
  // bounds.
  ASSERT_EQ(view->drawn.size(), 2u);
  EXPECT_TRUE(SameRect(view->drawn[1], NSMakeRect(0, 0, 150, 90)));
}

TEST_F(Views, AreasApartStayApartWhileOverlappingOnesMergeAndDrawRectSeesTheirBoundingBox)
{
  auto window = MakeWindow(200, 100);
  auto view = AddView(window->contentView(), NSMakeRect(0, 0, 200, 100));
  Run(0);
  view->drawn.clear();
  view->clips.clear();
  view->pieces.clear();
  view->setNeedsDisplayInRect(NSMakeRect(10, 10, 5, 5));
  view->setNeedsDisplayInRect(NSMakeRect(30, 40, 10, 2));
  view->setNeedsDisplayInRect(NSMakeRect(12, 12, 5, 5));   // overlaps the first
  view->setNeedsDisplayInRect(NSMakeRect(35, 41, 20, 5));  // overlaps the second
  view->setNeedsDisplayInRect(NSMakeRect(15, 30, 2, 2));   // touches nothing
  // (10,10,5,5) and (12,12,5,5) merge into (10,10,7,7); (30,40,10,2) and (35,41,20,5) merge into
  // (30,40,25,6).
  ASSERT_EQ(view->invalidRects().size(), 3u);
  EXPECT_TRUE(SameRect(view->invalidRects()[0], NSMakeRect(10, 10, 7, 7)));
  EXPECT_TRUE(SameRect(view->invalidRects()[1], NSMakeRect(30, 40, 25, 6)));
  EXPECT_TRUE(SameRect(view->invalidRects()[2], NSMakeRect(15, 30, 2, 2)));
  Run(0);
  ASSERT_EQ(view->drawn.size(), 1u);
  // drawRect gets one box over all three pieces, spanning x 10 to 55 and y 10 to 46.
  EXPECT_TRUE(SameRect(view->drawn[0], NSMakeRect(10, 10, 45, 36)));
  EXPECT_TRUE(SameRect(view->clips[0], NSMakeRect(10, 10, 45, 36)));
  ASSERT_EQ(view->pieces[0].size(), 3u);
  EXPECT_TRUE(SameRect(view->pieces[0][1], NSMakeRect(30, 40, 25, 6)));
  // Outside drawRect: nothing is being drawn.
  const NSRect* rects = nullptr;
  NSInteger n = -1;
  view->getRectsBeingDrawn(&rects, &n);
  EXPECT_EQ(n, 0);

  // A rectangle over two of them takes both in, one after the other.
  view->setNeedsDisplayInRect(NSMakeRect(0, 0, 5, 5));
  view->setNeedsDisplayInRect(NSMakeRect(20, 20, 5, 5));
  view->setNeedsDisplayInRect(NSMakeRect(100, 0, 5, 5));
  // (4,4,17,17) reaches from 4 to 21, which overlaps both (0,0,5,5) and (20,20,5,5). Their merge,
  // 0 to 25, goes to the end of the list, after the untouched (100,0) rectangle.
  view->setNeedsDisplayInRect(NSMakeRect(4, 4, 17, 17));
  ASSERT_EQ(view->invalidRects().size(), 2u);
  EXPECT_TRUE(SameRect(view->invalidRects()[0], NSMakeRect(100, 0, 5, 5)));
  EXPECT_TRUE(SameRect(view->invalidRects()[1], NSMakeRect(0, 0, 25, 25)));

  // Past 32 rectangles apart the area is their bounding box alone.
  view->setNeedsDisplay(false);
  for (int i = 0; i < 40; ++i)
    view->setNeedsDisplayInRect(NSMakeRect(5 * i, (i % 2) * 50, 2, 2));
  // Squares 2 wide at x = 5i never touch one another. Squares 0 to 32 collapse into a box from x 0
  // to 162, and squares 33 to 39 stay apart. The overall box ends at 195 + 2 = 197.
  ASSERT_EQ(view->invalidRects().size(), 8u);  // the box of the first 33, then the seven after them
  EXPECT_TRUE(SameRect(view->invalidRects()[0], NSMakeRect(0, 0, 162, 52)));
  EXPECT_TRUE(SameRect(view->invalidRect(), NSMakeRect(0, 0, 197, 52)));
}

TEST_F(Views, ASuperviewsDisplayDrawsTheOverlappingPartOfEachSubviewInItsOwnCoordinates)
{
  auto window = MakeWindow(200, 100);
  auto parent = AddView(window->contentView(), NSMakeRect(10, 10, 180, 80));
  auto child = AddView(parent.get(), NSMakeRect(50, 20, 40, 30));
  parent->setNeedsDisplayInRect(NSMakeRect(60, 0, 100, 35));
  Run(0);
  ASSERT_EQ(child->drawn.size(), 1u);
  // The dirty area (60..160, 0..35) meets the child's frame (50..90, 20..50) in x 60..90 and y
  // 20..35. Shifted by the child's origin, that is (10, 0, 30, 15).
  EXPECT_TRUE(SameRect(child->drawn[0], NSMakeRect(10, 0, 30, 15)));
}

TEST_F(Views, CoordinatesConvertThroughTheWindowAndHitTestFindsTheTopmostView)
{
  auto window = MakeWindow(200, 100);
  auto parent = AddView(window->contentView(), NSMakeRect(10, 20, 100, 50));
  auto child = AddView(parent.get(), NSMakeRect(5, 5, 10, 10));
  // Window point (17.5, 27) less the parent's origin (10, 20) and the child's origin (5, 5) gives
  // (2.5, 2).
  const NSPoint inChild = child->convertPointFromView(NSMakePoint(17.5, 27), nullptr);
  EXPECT_DOUBLE_EQ(inChild.x, 2.5);
  EXPECT_DOUBLE_EQ(inChild.y, 2);
  const NSPoint back = child->convertPointToView(inChild, nullptr);
  EXPECT_DOUBLE_EQ(back.x, 17.5);
  EXPECT_DOUBLE_EQ(back.y, 27);
  EXPECT_EQ(window->contentView()->hitTest(NSMakePoint(17.5, 27)), child.get());
  // (30, 30) is (20, 10) in the parent, outside the child's 5 to 15; (150, 90) lies outside the
  // parent's 10..110 by 20..70.
  EXPECT_EQ(window->contentView()->hitTest(NSMakePoint(30, 30)), parent.get());
  EXPECT_EQ(window->contentView()->hitTest(NSMakePoint(150, 90)), window->contentView());
}

TEST_F(Views, RemovalDetachesTheViewWhichOutlivesItsOwnRemovalCall)
{
  auto window = MakeWindow(200, 100);
  std::weak_ptr<RecordingView> watch;
  {
    auto view = std::make_shared<RecordingView>(NSMakeRect(0, 0, 50, 50));
    watch = view;
    window->contentView()->addSubview(view);
    ASSERT_TRUE(window->makeFirstResponder(view.get()));
  }
  auto view = watch.lock();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->windowMoves, (std::vector<NSWindow*>{window.get()}));
  NSView* raw = view.get();
  // Once the last outside reference is dropped, removal releases the view. It also hands first
  // responder back to the window.
  view.reset();  // the superview now holds the only reference
  raw->removeFromSuperview();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(window->firstResponder(), window.get());
  EXPECT_TRUE(window->contentView()->subviews().empty());
}

TEST_F(Views, ClosingAWindowLeavesViewsOthersHoldStandingAlone)
{
  auto view = std::make_shared<RecordingView>(NSMakeRect(0, 0, 50, 50));
  {
    auto window = MakeWindow(200, 100);
    window->contentView()->addSubview(view);
  }
  // The window is destroyed at the end of the scope above, while the shared pointer keeps the view
  // alive. The view is left with no window and no superview, and its last recorded window move is
  // to null.
  EXPECT_EQ(view->window(), nullptr);
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(view->windowMoves.back(), nullptr);
}

TEST_F(Views, TooltipAreasAskTheirOwnerAndCanBeRemoved)
{
  Owner owner;
  NSView view(NSMakeRect(0, 0, 100, 100));
  const NSToolTipTag a = view.addToolTipRect(NSMakeRect(0, 0, 50, 50), &owner, nullptr);
  const NSToolTipTag b = view.addToolTipRect(NSMakeRect(40, 40, 20, 20), &owner, nullptr);
  // (45, 45) lies in both areas and is answered by b, the later one. (90, 90) lies in neither, so
  // it gets an empty string.
  EXPECT_EQ(view.toolTipAtPoint(NSMakePoint(45, 45)), NSString(("tip " + std::to_string(b)).c_str()));
  EXPECT_EQ(view.toolTipAtPoint(NSMakePoint(10, 10)), NSString(("tip " + std::to_string(a)).c_str()));
  EXPECT_EQ(view.toolTipAtPoint(NSMakePoint(90, 90)), NSString());
  view.removeToolTip(b);
  EXPECT_EQ(view.toolTipAtPoint(NSMakePoint(45, 45)), NSString(("tip " + std::to_string(a)).c_str()));
  view.removeAllToolTips();
  EXPECT_TRUE(view.toolTipAreas().empty());
}
