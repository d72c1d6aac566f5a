/*
 * Drives the NSEvent factories and NSWindow::sendEvent through the CocoaTest fixture, whose
 * RecordingView views log each event they get as a string in view coordinates. The tests pin which
 * view gets each kind of event. A mouse-down goes to the view under the pointer and makes it first
 * responder. Drags, releases, moves and keys follow the first responder, and the wheel goes to the
 * view under the pointer. Other tests cover key windows, first clicks in inactive windows and the
 * cursor position kept for the screen.
 */
#include "CocoaTestKit.h"

#include "platform/cocoa/CGDisplay.h"

namespace
{
// Builds a mouse event at a window point; the fourth argument is fixed at 0 and clicks defaults to
// a single click.
NSEvent Mouse(NSEventType type, CGFloat x, CGFloat y, NSInteger clicks = 1, NSEventModifierFlags flags = 0)
{
  return NSEvent::mouseEventWithType(type, NSMakePoint(x, y), flags, 0, clicks);
}

// A view that never becomes first responder and lets the first click of an
// inactive window through or not.
class PassiveView : public RecordingView
{
public:
  PassiveView(NSRect r, bool firstMouse) : RecordingView(r), mFirstMouse(firstMouse) {}
  bool acceptsFirstResponder() override { return false; }
  bool acceptsFirstMouse(const NSEvent*) override { return mFirstMouse; }

private:
  // Returned for every event by acceptsFirstMouse, so one view takes a click that activates its
  // window and the other does not.
  bool mFirstMouse;
};
}  // namespace

using Events = CocoaTest;

TEST_F(Events, KeyHelpersGiveTheKeysTheirCharactersAndCodes)
{
  // Each character with the key code the helper must give it; 'q', outside the named keys, gets
  // kNubrikOtherKeyCode.
  struct Case
  {
    unichar character;
    unsigned short code;
  } cases[] = {{NSUpArrowFunctionKey, 126}, {NSDownArrowFunctionKey, 125}, {NSLeftArrowFunctionKey, 123},
               {NSRightArrowFunctionKey, 124}, {' ', 49},  {'\r', 36}, {'\t', 48}, {'q', kNubrikOtherKeyCode}};
  for (const Case& c : cases)
  {
    const NSEvent e = NSEvent::keyEventForCharacter(NSKeyDown, c.character, NSShiftKeyMask);
    EXPECT_EQ(e.keyCode(), c.code) << c.character;
    ASSERT_EQ(e.charactersIgnoringModifiers().length(), 1u);
    EXPECT_EQ(e.charactersIgnoringModifiers().characterAtIndex(0), c.character);
    EXPECT_EQ(e.characters().characterAtIndex(0), c.character);
    EXPECT_EQ(e.modifierFlags(), NSShiftKeyMask);
  }
  // The private-use arrow is one UTF-16 unit but three UTF-8 bytes.
  EXPECT_EQ(std::string(NSEvent::keyEventForCharacter(NSKeyDown, NSUpArrowFunctionKey).characters().UTF8String()),
            "\xEF\x9C\x80");
}

TEST_F(Events, EventsCarryWhatTheyWereMadeWith)
{
  const NSEvent click = Mouse(NSLeftMouseDown, 102.7, 695.2, 2, NSCommandKeyMask | NSAlternateKeyMask);
  EXPECT_EQ(click.type(), NSLeftMouseDown);
  EXPECT_DOUBLE_EQ(click.locationInWindow().x, 102.7);
  EXPECT_DOUBLE_EQ(click.locationInWindow().y, 695.2);
  EXPECT_EQ(click.clickCount(), 2);
  EXPECT_EQ(click.modifierFlags(), NSCommandKeyMask | NSAlternateKeyMask);
  const NSEvent wheel = NSEvent::scrollWheelEvent(NSMakePoint(1, 2), NSControlKeyMask, 0, 2.8, 0.4);
  EXPECT_DOUBLE_EQ(wheel.deltaX(), 2.8);
  EXPECT_DOUBLE_EQ(wheel.deltaY(), 0.4);
  EXPECT_EQ(wheel.type(), NSScrollWheel);
}

TEST_F(Events, AClickMakesTheViewFirstResponderAndItsDragAndReleaseFollowIt)
{
  auto window = MakeWindow(200, 100);
  auto left = AddView(window->contentView(), NSMakeRect(0, 0, 100, 100));
  auto right = AddView(window->contentView(), NSMakeRect(100, 0, 100, 100));
  window->setAcceptsMouseMovedEvents(true);

  window->sendEvent(Mouse(NSLeftMouseDown, 10, 20));
  window->sendEvent(Mouse(NSLeftMouseDragged, 150, 30));  // over the other view
  window->sendEvent(Mouse(NSLeftMouseUp, 160, 40));
  // The wheel goes to the view under the pointer: at window x 120 that is right, which logs it as
  // 20,5 in its own coordinates.
  window->sendEvent(NSEvent::scrollWheelEvent(NSMakePoint(120, 5), 0, 0, 0, 1));
  // This move is over right too, yet moved events follow the first responder;
  // setAcceptsMouseMovedEvents above is what lets them through at all.
  window->sendEvent(Mouse(NSMouseMoved, 130, 50));
  window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, 'a'));
  EXPECT_EQ(window->firstResponder(), left.get());
  EXPECT_EQ(left->events, (std::vector<std::string>{"down 10,20", "drag 150,30", "up 160,40", "moved 130,50",
                                                    "key a"}));
  EXPECT_EQ(right->events, (std::vector<std::string>{"wheel 20,5"}));
}

TEST_F(Events, MouseMovedEventsNeedTheWindowsConsent)
{
  auto window = MakeWindow(200, 100);
  auto view = AddView(window->contentView(), NSMakeRect(0, 0, 200, 100));
  window->makeFirstResponder(view.get());
  // setAcceptsMouseMovedEvents was never called, so the move is dropped even though there is a
  // first responder.
  window->sendEvent(Mouse(NSMouseMoved, 5, 5));
  EXPECT_TRUE(view->events.empty());
}

TEST_F(Events, AKeyNobodyTakesEndsAtTheWindow)
{
  auto window = MakeWindow(200, 100);
  auto view = AddView(window->contentView(), NSMakeRect(0, 0, 200, 100));
  // passKeys makes the view decline keys, so the tab travels on and is kept by the window.
  view->passKeys = true;
  window->makeFirstResponder(view.get());
  window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, '\t'));
  ASSERT_EQ(window->unhandledKeyEvents().size(), 1u);
  EXPECT_EQ(window->unhandledKeyEvents()[0].keyCode(), kVK_Tab);
}

TEST_F(Events, TheFirstClickInAnInactiveWindowReachesOnlyViewsThatAcceptIt)
{
  auto other = MakeWindow(50, 50);  // key
  auto window = std::make_unique<NSWindow>(NSMakeRect(0, 0, 200, 100), NSTitledWindowMask, NSBackingStoreBuffered,
                                           false);
  window->orderFront();
  auto refusing = std::make_shared<PassiveView>(NSMakeRect(0, 0, 100, 100), false);
  auto accepting = std::make_shared<PassiveView>(NSMakeRect(100, 0, 100, 100), true);
  window->contentView()->addSubview(refusing);
  window->contentView()->addSubview(accepting);

  // This click makes the window key but does not reach the refusing view.
  window->sendEvent(Mouse(NSLeftMouseDown, 10, 10));
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_TRUE(refusing->events.empty());

  other->makeKeyWindow();
  // other takes key status back, so this click is again a first click; the accepting view logs it
  // at 10,10, its own coordinates for window x 110.
  window->sendEvent(Mouse(NSLeftMouseDown, 110, 10));
  EXPECT_EQ(accepting->events, (std::vector<std::string>{"down 10,10"}));
  EXPECT_EQ(window->firstResponder(), window.get());  // a passive view does not take it
}

TEST_F(Events, ABorderlessWindowBecomesKeyOnlyWhenItSaysItCan)
{
  struct KeyableWindow : NSWindow
  {
    using NSWindow::NSWindow;
    bool canBecomeKeyWindow() override { return true; }
  };
  NSWindow plain(NSMakeRect(0, 0, 10, 10), NSBorderlessWindowMask, NSBackingStoreBuffered, false);
  plain.makeKeyAndOrderFront();
  // A borderless window refuses key status unless it says otherwise, so makeKeyAndOrderFront only
  // orders it front.
  EXPECT_FALSE(plain.isKeyWindow());
  KeyableWindow keyable(NSMakeRect(0, 0, 10, 10), NSBorderlessWindowMask, NSBackingStoreBuffered, false);
  keyable.makeKeyAndOrderFront();
  EXPECT_TRUE(keyable.isKeyWindow());
  EXPECT_EQ(NSApplication::sharedApplication()->keyWindow(), &keyable);
}

TEST_F(Events, MouseEventsMoveTheCursorOnTheScreen)
{
  auto window = MakeWindow(200, 100);  // content at (100, 200) on a 1080-high screen
  window->sendEvent(Mouse(NSMouseMoved, 30.5, 40));
  EXPECT_DOUBLE_EQ(NSEvent::mouseLocation().x, 130.5);
  EXPECT_DOUBLE_EQ(NSEvent::mouseLocation().y, 240);
  // The platform cursor counts y from the top of the screen: 1080 - 240 = 840.
  EXPECT_DOUBLE_EQ(NubrikCursorPosition().y, 1080 - 240);
}

// A windowed side follows the moves a program asks for (a knob putting the
// pointer back after a drag), never the ones the events themselves report.
TEST_F(Events, OnlyTheMovesAProgramAsksForAreCounted)
{
  auto window = MakeWindow(200, 100);
  const std::uint64_t before = NubrikCursorMoves();
  window->sendEvent(Mouse(NSMouseMoved, 30.5, 40));
  EXPECT_EQ(NubrikCursorMoves(), before);
  CGWarpMouseCursorPosition(CGPointMake(5, 6));
  CGDisplayMoveCursorToPoint(CGMainDisplayID(), CGPointMake(7, 8));
  // CGMainDisplayID() + 1 names no display, so the move is refused: it is not counted and the
  // position stays at 7,8.
  CGDisplayMoveCursorToPoint(CGMainDisplayID() + 1, CGPointMake(9, 9));  // refused
  EXPECT_EQ(NubrikCursorMoves(), before + 2);
  EXPECT_DOUBLE_EQ(NubrikCursorPosition().x, 7);
}
