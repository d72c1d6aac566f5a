// What the user does at the X server's keyboard and mouse reaches the
// stand-in window as the NSEvents of the other platform: buttons and the
// modifier keys as the input map says, the wheel, moves and drags (also
// outside the window while a button holds it), click counts, and keys as
// the characters the NSEvent stand-in names.
#include "platform/cocoa/NSView.h"

#include "X11TestKit.h"

#include <X11/keysym.h>

#include <vector>

namespace
{
// Every event that reaches it, whole.
class EventView : public NSView
{
public:
  // Takes the view's frame and draws nothing; each override below appends the event it receives to
  // events.
  explicit EventView(NSRect r) : NSView(r) {}
  // Returning true lets makeFirstResponder in SetUp take effect, so key presses reach keyDown and
  // keyUp.
  bool acceptsFirstResponder() override { return true; }
  // Each handler keeps a copy of the whole event, so a test can check its type, location, modifier
  // flags and click count after the server's events have been pumped.
  void mouseDown(const NSEvent& e) override { events.push_back(e); }
  void mouseUp(const NSEvent& e) override { events.push_back(e); }
  void mouseDragged(const NSEvent& e) override { events.push_back(e); }
  void rightMouseDown(const NSEvent& e) override { events.push_back(e); }
  void rightMouseUp(const NSEvent& e) override { events.push_back(e); }
  void rightMouseDragged(const NSEvent& e) override { events.push_back(e); }
  void mouseMoved(const NSEvent& e) override { events.push_back(e); }
  void scrollWheel(const NSEvent& e) override { events.push_back(e); }
  void keyDown(const NSEvent& e) override { events.push_back(e); }
  void keyUp(const NSEvent& e) override { events.push_back(e); }

  // Kept in arrival order until Take swaps the list out, so a test reads only what came after its
  // previous Take.
  std::vector<NSEvent> events;
};

// PC modifier keys, held by the user.
enum PcKey : unsigned
{
  // Bit k stands for syms[k] in Hold, so these values and the order of that array must change
  // together.
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kSuper = 8,
  // Maps to the ISO level-3 shift key; the buttons test expects it to arrive as the Alternate
  // flag, the same as Alt.
  kAltGr = 16,
};

// The window is 200 x 150 points, at scale 1 as many pixels.
constexpr int kW = 200, kH = 150;

// Each test gets a fresh 200 x 150 window at scale 1 with one EventView over all of its content,
// shown on the X server, so that server pixel (x, y) is window pixel (x, y).
class X11Events : public X11Test
{
protected:
  // The window is built, made key, given the view as first responder and drawn before Connect and
  // Show put it on the server.
  void SetUp() override
  {
    X11Test::SetUp();
    mNSWindow = std::make_unique<NSWindow>(NSMakeRect(0, 0, kW, kH), NSTitledWindowMask, NSBackingStoreBuffered, false);
    mView = std::make_shared<EventView>(NSMakeRect(0, 0, kW, kH));
    mNSWindow->contentView()->addSubview(mView);
    mNSWindow->makeKeyAndOrderFront();
    mNSWindow->makeFirstResponder(mView.get());
    // Turned on so that moves with no button held can reach mouseMoved, as
    // MovesAreMovedEventsAndWithAButtonHeldDrags expects.
    mNSWindow->setAcceptsMouseMovedEvents(true);
    mNSWindow->displayIfNeeded();
    Connect(true, kW, kH);
    // An ASSERT in SetUp stops the test before its body runs if the window could not be shown.
    ASSERT_NE(Show(*mNSWindow), nullptr);
  }
  void TearDown() override
  {
    // The base class tears down first, while the view and window still exist; only then are they
    // released, the view before the window that holds it.
    X11Test::TearDown();
    mView.reset();
    mNSWindow.reset();
  }

  // Presses or releases, in the same bit order, each key whose bit is set in keys; bits above 16
  // are ignored.
  void Hold(unsigned keys, bool down)
  {
    const KeySym syms[] = {XK_Shift_L, XK_Control_L, XK_Alt_L, XK_Super_L, XK_ISO_Level3_Shift};
    for (unsigned k = 0; k < 5; ++k)
      if (keys & (1u << k))
        mUser->Key(syms[k], down);
  }
  // The pointer to pixel (x, y) of the window.
  void MoveTo(int x, int y) { mUser->MoveTo(ScreenX(x), ScreenY(y)); }
  // The events so far, forgotten.
  std::vector<NSEvent> Take()
  {
    // Settle comes first, so that the server's pending events reach the view before the list is
    // taken. Calling Take before an action therefore throws away the moves and presses that set it
    // up.
    Settle();
    std::vector<NSEvent> e;
    e.swap(mView->events);
    return e;
  }

  std::unique_ptr<NSWindow> mNSWindow;
  std::shared_ptr<EventView> mView;
};

// Window coordinates of pixel (x, y): the same x, y counted up from the
// bottom edge.
NSPoint At(int x, int y) { return NSMakePoint(x, kH - y); }

// Locations are compared exactly, which works because at scale 1 each pixel maps to a whole window
// coordinate.
void ExpectMouse(const NSEvent& e, NSEventType type, NSPoint at, NSEventModifierFlags flags, NSInteger clicks,
                 const std::string& what)
{
  EXPECT_EQ(e.type(), type) << what;
  EXPECT_EQ(e.locationInWindow().x, at.x) << what;
  EXPECT_EQ(e.locationInWindow().y, at.y) << what;
  EXPECT_EQ(e.modifierFlags(), flags) << what;
  EXPECT_EQ(e.clickCount(), clicks) << what;
}

// Each press must arrive as exactly one down and one up event carrying the mapped flags. The
// middle button arrives as a left click with Command added, and AltGr as Alternate.
TEST_F(X11Events, ButtonsAndModifierKeysArriveAsTheInputMapSays)
{
  struct Case
  {
    const char* what;
    unsigned keys;
    unsigned button;
    NSEventType down, up;
    NSEventModifierFlags flags;
  };
  const Case cases[] = {
      {"left", 0, Button1, NSLeftMouseDown, NSLeftMouseUp, 0},
      {"Shift-left", kShift, Button1, NSLeftMouseDown, NSLeftMouseUp, NSShiftKeyMask},
      {"Ctrl-left", kCtrl, Button1, NSLeftMouseDown, NSLeftMouseUp, NSControlKeyMask},
      {"Alt-left", kAlt, Button1, NSLeftMouseDown, NSLeftMouseUp, NSAlternateKeyMask},
      {"AltGr-left", kAltGr, Button1, NSLeftMouseDown, NSLeftMouseUp, NSAlternateKeyMask},
      {"Super-left", kSuper, Button1, NSLeftMouseDown, NSLeftMouseUp, NSCommandKeyMask},
      {"Shift-Ctrl-left", kShift | kCtrl, Button1, NSLeftMouseDown, NSLeftMouseUp, NSShiftKeyMask | NSControlKeyMask},
      {"Ctrl-Alt-Shift-Super-left", kShift | kCtrl | kAlt | kSuper, Button1, NSLeftMouseDown, NSLeftMouseUp,
       NSShiftKeyMask | NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask},
      {"middle", 0, Button2, NSLeftMouseDown, NSLeftMouseUp, NSCommandKeyMask},
      {"Alt-middle", kAlt, Button2, NSLeftMouseDown, NSLeftMouseUp, NSCommandKeyMask | NSAlternateKeyMask},
      {"right", 0, Button3, NSRightMouseDown, NSRightMouseUp, 0},
      {"Ctrl-Alt-right", kCtrl | kAlt, Button3, NSRightMouseDown, NSRightMouseUp,
       NSControlKeyMask | NSAlternateKeyMask},
  };
  int x = 20;
  for (const Case& c : cases)
  {
    // Apart from the last click, so that none counts as a second click.
    x += 10;
    MoveTo(x, 33);
    // Drops the moved events from the pointer's move, leaving only the click.
    Take();
    Hold(c.keys, true);
    mUser->Click(c.button);
    Hold(c.keys, false);
    const std::vector<NSEvent> e = Take();
    // Only two events are expected, because modifier keys held alone produce no event, as the keys
    // test checks at its end.
    ASSERT_EQ(e.size(), 2u) << c.what;
    ExpectMouse(e[0], c.down, At(x, 33), c.flags, 1, c.what);
    ExpectMouse(e[1], c.up, At(x, 33), c.flags, 1, c.what);
  }
}

TEST_F(X11Events, WheelStepsAreOneEachWayWithTheirModifiers)
{
  struct Case
  {
    unsigned button;
    unsigned keys;
    CGFloat dx, dy;
    NSEventModifierFlags flags;
  };
  // Buttons 4 and 5 are vertical steps of +1 and -1, and 6 and 7 are horizontal ones. Each click
  // gives exactly one scroll event.
  const Case cases[] = {
      {Button4, 0, 0, 1, 0},
      {Button5, 0, 0, -1, 0},
      {6, 0, 1, 0, 0},
      {7, 0, -1, 0, 0},
      {Button4, kShift, 0, 1, NSShiftKeyMask},
      {Button5, kCtrl | kAlt, 0, -1, NSControlKeyMask | NSAlternateKeyMask},
  };
  // The pointer stays put for every case, so each event's location is (150, kH - 20) = (150, 130).
  MoveTo(150, 20);
  Take();
  for (const Case& c : cases)
  {
    Hold(c.keys, true);
    mUser->Click(c.button);
    Hold(c.keys, false);
    const std::vector<NSEvent> e = Take();
    ASSERT_EQ(e.size(), 1u) << "button " << c.button;
    EXPECT_EQ(e[0].type(), NSEventType(NSScrollWheel));
    EXPECT_EQ(e[0].deltaX(), c.dx) << "button " << c.button;
    EXPECT_EQ(e[0].deltaY(), c.dy) << "button " << c.button;
    EXPECT_EQ(e[0].modifierFlags(), c.flags) << "button " << c.button;
    EXPECT_EQ(e[0].locationInWindow().x, 150);
    EXPECT_EQ(e[0].locationInWindow().y, kH - 20);
  }
}

TEST_F(X11Events, MovesAreMovedEventsAndWithAButtonHeldDrags)
{
  MoveTo(10, 10);
  Take();
  MoveTo(40, 50);
  std::vector<NSEvent> e = Take();
  // A move may arrive as several moved events along the way, so only the last one is checked
  // against the target.
  ASSERT_FALSE(e.empty());
  ExpectMouse(e.back(), NSMouseMoved, At(40, 50), 0, 0, "move");

  struct Case
  {
    const char* what;
    unsigned button;
    unsigned keys;
    NSEventType drag;
    NSEventModifierFlags flags;
  };
  const Case cases[] = {
      {"left", Button1, 0, NSLeftMouseDragged, 0},
      {"Shift-left", Button1, kShift, NSLeftMouseDragged, NSShiftKeyMask},
      {"middle", Button2, 0, NSLeftMouseDragged, NSCommandKeyMask},
      {"right", Button3, 0, NSRightMouseDragged, 0},
  };
  // Presses fall at x = 20, 40, 60 and 80, each 20 pixels from the last, and every drag ends 30
  // pixels to the right at y = 90.
  int x = 0;
  for (const Case& c : cases)
  {
    // Each press apart from the last, a first click.
    x += 20;
    MoveTo(x, 50);
    Hold(c.keys, true);
    mUser->Button(c.button, true);
    // Drops the down event, so that what remains after the move is the drag.
    Take();
    MoveTo(x + 30, 90);
    e = Take();
    ASSERT_FALSE(e.empty()) << c.what;
    // A drag carries the press's click count of 1, and the middle button drags as a left drag with
    // Command.
    ExpectMouse(e.back(), c.drag, At(x + 30, 90), c.flags, 1, c.what);
    mUser->Button(c.button, false);
    Hold(c.keys, false);
    // Drops the up event, so the next case starts with an empty list.
    Take();
  }
}

TEST_F(X11Events, ADragOutsideTheWindowKeepsItUntilTheRelease)
{
  MoveTo(100, 75);
  mUser->Button(Button1, true);
  Take();
  // Out past the right edge and above the top, where the host's window is
  // not either, then back in, out below, and the release out there.
  const int path[][2] = {{260, -30}, {120, 60}, {-40, 190}};
  for (const auto& p : path)
  {
    MoveTo(p[0], p[1]);
    const std::vector<NSEvent> e = Take();
    ASSERT_FALSE(e.empty()) << p[0] << "," << p[1];
    ExpectMouse(e.back(), NSLeftMouseDragged, At(p[0], p[1]), 0, 1, "drag");
  }
  mUser->Button(Button1, false);
  std::vector<NSEvent> e = Take();
  ASSERT_EQ(e.size(), 1u);
  // The release outside the window is still delivered, at the last drag position.
  ExpectMouse(e[0], NSLeftMouseUp, At(-40, 190), 0, 1, "release outside");

  // Released, the pointer outside is none of the window's business.
  MoveTo(-20, 170);
  // After the release, moves outside produce nothing, while the move back in at (30, 30) gives a
  // moved event again.
  EXPECT_TRUE(Take().empty());
  MoveTo(30, 30);
  e = Take();
  ASSERT_FALSE(e.empty());
  ExpectMouse(e.back(), NSMouseMoved, At(30, 30), 0, 0, "back in");
}

TEST_F(X11Events, PressesCountAsOneMoreClickSoonAndNearTheLastOne)
{
  // A press's count: soon (no wait) or after longer than the double-click
  // time; at a distance from the last press.
  struct Case
  {
    const char* what;
    unsigned button;
    int dx;
    unsigned long waitMs;
    NSInteger clicks;
  };
  // Comfortably longer than the window's double-click time, so a press made after waiting this
  // long starts a new count.
  const unsigned long late = NubrikX11Window::kDoubleClickMs + 150;
  const Case cases[] = {
      {"first", Button1, 0, 0, 1},
      {"again at once", Button1, 0, 0, 2},
      {"a third", Button1, 0, 0, 3},
      {"after the double-click time", Button1, 0, late, 1},
      {"4 pixels away", Button1, 4, 0, 2},
      {"5 pixels away", Button1, 5, 0, 1},
      {"another button", Button3, 0, 0, 1},
      {"the left one after it", Button1, 0, 0, 1},
      {"the left one again at once", Button1, 0, 0, 2},
  };
  // Trace: presses at x = 60, 60, 60, 60, 64, 69, 69, 69 and 69. A 4-pixel move after the late
  // press still counts 2, but 5 pixels resets to 1, as does a change of button.
  int x = 60;
  for (const Case& c : cases)
  {
    x += c.dx;
    MoveTo(x, 80);
    Take();
    // Only the late case waits, and only before its press; all the others follow at once.
    mUser->Button(c.button, true, c.waitMs);
    mUser->Button(c.button, false);
    const std::vector<NSEvent> e = Take();
    ASSERT_EQ(e.size(), 2u) << c.what;
    EXPECT_EQ(e[0].clickCount(), c.clicks) << c.what;
    // The release reports the same count as its press.
    EXPECT_EQ(e[1].clickCount(), c.clicks) << c.what << " (release)";
  }
}

TEST_F(X11Events, KeysArriveAsTheCharactersTheStandInNames)
{
  struct Case
  {
    const char* what;
    KeySym key;
    unsigned keys;
    std::string characters, ignoring;
    unsigned short keyCode;
    NSEventModifierFlags flags;
  };
  // UTF-8 strings that the arrow keys' characters and charactersIgnoringModifiers must equal.
  const std::string up = "\xEF\x9C\x80", down = "\xEF\x9C\x81", left = "\xEF\x9C\x82", right = "\xEF\x9C\x83";
  // Ctrl-a changes characters to a control character but leaves charactersIgnoringModifiers as
  // "a". Backspace and Delete share one character and key code, and keys with no special code get
  // kNubrikOtherKeyCode.
  const Case cases[] = {
      {"Return", XK_Return, 0, "\r", "\r", kVK_Return, 0},
      {"keypad Enter", XK_KP_Enter, 0, "\r", "\r", kVK_Return, 0},
      {"Escape", XK_Escape, 0, "\x1B", "\x1B", kVK_Escape, 0},
      {"Backspace", XK_BackSpace, 0, "\x7F", "\x7F", kVK_Delete, 0},
      {"Delete", XK_Delete, 0, "\x7F", "\x7F", kVK_Delete, 0},
      {"Tab", XK_Tab, 0, "\t", "\t", kVK_Tab, 0},
      {"Shift-Tab", XK_Tab, kShift, "\t", "\t", kVK_Tab, NSShiftKeyMask},
      {"Up", XK_Up, 0, up, up, kVK_UpArrow, 0},
      {"Down", XK_Down, 0, down, down, kVK_DownArrow, 0},
      {"Left", XK_Left, 0, left, left, kVK_LeftArrow, 0},
      {"Right", XK_Right, 0, right, right, kVK_RightArrow, 0},
      {"space", XK_space, 0, " ", " ", kVK_Space, 0},
      {"a", XK_a, 0, "a", "a", kNubrikOtherKeyCode, 0},
      {"Shift-a", XK_a, kShift, "A", "A", kNubrikOtherKeyCode, NSShiftKeyMask},
      {"Ctrl-a", XK_a, kCtrl, "\x01", "a", kNubrikOtherKeyCode, NSControlKeyMask},
      {"Alt-a", XK_a, kAlt, "a", "a", kNubrikOtherKeyCode, NSAlternateKeyMask},
      {"Super-a", XK_a, kSuper, "a", "a", kNubrikOtherKeyCode, NSCommandKeyMask},
      {"7", XK_7, 0, "7", "7", kNubrikOtherKeyCode, 0},
      {"Shift-7", XK_7, kShift, "&", "&", kNubrikOtherKeyCode, NSShiftKeyMask},
      {"period", XK_period, 0, ".", ".", kNubrikOtherKeyCode, 0},
  };
  MoveTo(100, 100);
  // The click makes the window take the keyboard; Take then drops its events.
  mUser->Click(Button1);
  Take();
  for (const Case& c : cases)
  {
    Hold(c.keys, true);
    mUser->Tap(c.key);
    Hold(c.keys, false);
    const std::vector<NSEvent> e = Take();
    ASSERT_EQ(e.size(), 2u) << c.what;
    for (const NSEvent& k : e)
    {
      EXPECT_EQ(k.characters().utf8(), c.characters) << c.what;
      EXPECT_EQ(k.charactersIgnoringModifiers().utf8(), c.ignoring) << c.what;
      EXPECT_EQ(k.keyCode(), c.keyCode) << c.what;
      EXPECT_EQ(k.modifierFlags(), c.flags) << c.what;
      // Key events carry the pointer's last position, x = 100.
      EXPECT_EQ(k.locationInWindow().x, 100) << c.what;
    }
    EXPECT_EQ(e[0].type(), NSEventType(NSKeyDown)) << c.what;
    EXPECT_EQ(e[1].type(), NSEventType(NSKeyUp)) << c.what;
  }
  // A modifier key alone makes no key event.
  Hold(kShift | kCtrl | kAlt | kSuper, true);
  Hold(kShift | kCtrl | kAlt | kSuper, false);
  EXPECT_TRUE(Take().empty());
}

TEST_F(X11Events, CharactersBeyondAsciiArriveAsTheirText)
{
  // Two keys of the keyboard given other characters: Latin-1 and beyond.
  Display* u = mUser->XDisplay();
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(u, &minCode, &maxCode);
  int perCode = 0;
  // The map holds perCode keysyms for each code, so code c's entries start at (c - minCode) *
  // perCode.
  KeySym* map = XGetKeyboardMapping(u, KeyCode(minCode), maxCode - minCode + 1, &perCode);
  std::vector<KeyCode> spare;
  // Searches down from the highest code and stops at two codes that have no keysym at all.
  for (int code = maxCode; code >= minCode && spare.size() < 2; --code)
  {
    bool empty = true;
    for (int k = 0; k < perCode; ++k)
      empty = empty && map[(code - minCode) * perCode + k] == NoSymbol;
    if (empty)
      spare.push_back(KeyCode(code));
  }
  XFree(map);
  // Fails if the server's keymap has fewer than two codes free.
  ASSERT_EQ(spare.size(), 2u);
  KeySym eacute = XK_eacute, euro = XK_EuroSign;
  // Gives each free code a single keysym, one per code.
  XChangeKeyboardMapping(u, spare[0], 1, &eacute, 1);
  XChangeKeyboardMapping(u, spare[1], 1, &euro, 1);
  XSync(u, False);
  // The window's display hears of the new mapping first; the user clicks
  // into the window, which takes the keyboard.
  Take();
  MoveTo(100, 100);
  mUser->Click(Button1);
  Take();
  // The user's own connection never read the new mapping: the keys by code.
  const std::pair<KeyCode, std::string> typed[] = {{spare[0], "\xC3\xA9"}, {spare[1], "\xE2\x82\xAC"}};
  for (const auto& [code, text] : typed)
  {
    // The keys are sent by code, so no keysym lookup on the user's connection is involved.
    XTestFakeKeyEvent(u, code, True, 0);
    XTestFakeKeyEvent(u, code, False, 0);
    XSync(u, False);
    const std::vector<NSEvent> e = Take();
    // Only the press's text and key code are checked here.
    ASSERT_EQ(e.size(), 2u) << text;
    EXPECT_EQ(e[0].characters().utf8(), text);
    EXPECT_EQ(e[0].charactersIgnoringModifiers().utf8(), text);
    EXPECT_EQ(e[0].keyCode(), kNubrikOtherKeyCode);
  }
  // Leaves both codes empty again, as the search found them.
  KeySym none = NoSymbol;
  XChangeKeyboardMapping(u, spare[0], 1, &none, 1);
  XChangeKeyboardMapping(u, spare[1], 1, &none, 1);
  XSync(u, False);
}
}  // namespace
