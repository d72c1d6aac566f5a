// The view turns the window's events into editor calls: GUI pixels, the
// modifier records, key codes and wheel steps.
#include "MacTestKit.h"

namespace
{
// Editor size in GUI pixels; the view's y axis runs upward, so a GUI y is found from the view's
// height, 150 here.
constexpr int kW = 200;
constexpr int kH = 150;

// Every event lands on mControl, which records each call it receives in mEvents, because it covers
// the whole kW x kH editor.
class CocoaEvents : public MacTest
{
protected:
  // MakeEditor must come before any Attach, and Show comes last, so that the view is created with
  // both controls already in place.
  void SetUp() override
  {
    MacTest::SetUp();
    MakeEditor(kW, kH);
    // Over a background, which keys never reach.
    Attach<FillControl>(IRECT(0, 0, kW, kH), std::array<std::uint8_t, 3>{0, 0, 0});
    // Attached after the fill, so this is the recorder the tests read.
    mControl = Attach<EventControl>(IRECT(0, 0, kW, kH));
    mView = Show();
  }

  // mEvents must not be empty here, since back() on an empty vector is undefined; the tests either
  // send an event first or assert the size before calling this.
  EventControl::Event Last() const { return mControl->mEvents.back(); }

  EventControl* mControl = nullptr;
  IGraphicsCocoa_vNubrik_au* mView = nullptr;
};
}  // namespace

TEST_F(CocoaEvents, APressArrivesAtTheTruncatedPointTwoLeftAndThreeUp)
{
  // View point (52.6, 150 - 3 - 40 + 0.9): x trunc(52.6) - 2, y 150 - trunc(107.9) - 3.
  mWindow->sendEvent(NSEvent::mouseEventWithType(NSLeftMouseDown, NSMakePoint(52.6, 107.9), 0,
                                                 mWindow->windowNumber(), 1));
  // Exactly one record: the press produces no move or mouse-over call before the "down".
  ASSERT_EQ(mControl->mEvents.size(), 1u);
  EXPECT_EQ(Last().what, "down");
  EXPECT_EQ(Last().x, 50);
  EXPECT_EQ(Last().y, 40);
}

TEST_F(CocoaEvents, ButtonsAndKeysMakeTheModifierRecord)
{
  // One button pair: both the press and the release carry the same modifier flags, and both must
  // produce the same modifier record.
  struct Case
  {
    NSEventType down, up;
    NSEventModifierFlags flags;
    IMouseMod mod;
  };
  // As the cases show, Command on the left button sets the record's second flag, just as the right
  // button does; Shift, Control and Option set the third, fourth and fifth flags.
  const Case cases[] = {
      {NSLeftMouseDown, NSLeftMouseUp, 0, IMouseMod(true, false)},
      {NSLeftMouseDown, NSLeftMouseUp, NSCommandKeyMask, IMouseMod(true, true)},
      {NSLeftMouseDown, NSLeftMouseUp, NSShiftKeyMask | NSControlKeyMask | NSAlternateKeyMask,
       IMouseMod(true, false, true, true, true)},
      {NSRightMouseDown, NSRightMouseUp, 0, IMouseMod(false, true)},
      {NSRightMouseDown, NSRightMouseUp, NSCommandKeyMask | NSShiftKeyMask, IMouseMod(false, true, true)},
  };
  for (const Case& c : cases)
  {
    // Cleared for each case, so indices 0 and 1 are always this case's press and release.
    mControl->mEvents.clear();
    Mouse(c.down, 20, 30, c.flags);
    // The release comes one pixel from the press, so the x check below shows the up carries its
    // own point rather than the press point.
    Mouse(c.up, 21, 31, c.flags);
    ASSERT_EQ(mControl->mEvents.size(), 2u);
    EXPECT_EQ(mControl->mEvents[0].what, "down");
    EXPECT_EQ(mControl->mEvents[0].mod, c.mod);
    EXPECT_EQ(mControl->mEvents[1].what, "up");
    EXPECT_EQ(mControl->mEvents[1].x, 21);
    EXPECT_EQ(mControl->mEvents[1].mod, c.mod);
    // The release clears the editor's pressed state, so no press carries over into the next case.
    EXPECT_FALSE(mGraphics->mMouseDown);
  }
}

// Another window takes key status first; the click must both make the editor's window key and
// still be delivered, rather than being used up as an activation click.
TEST_F(CocoaEvents, AClickInAnInactiveWindowReachesTheEditor)
{
  NSWindow other(NSMakeRect(0, 0, 10, 10), NSTitledWindowMask, NSBackingStoreBuffered, false);
  other.makeKeyAndOrderFront();
  ASSERT_FALSE(mWindow->isKeyWindow());
  Mouse(NSLeftMouseDown, 10, 10);
  EXPECT_TRUE(mWindow->isKeyWindow());
  ASSERT_EQ(mControl->mEvents.size(), 1u);
  EXPECT_EQ(Last().what, "down");
}

TEST_F(CocoaEvents, ASecondClickIsADoubleClickOnlyForTheLeftButton)
{
  // The last argument to Mouse is the click count; 2 on the left button gives "dbl".
  Mouse(NSLeftMouseDown, 10, 10, 0, 2);
  EXPECT_EQ(Last().what, "dbl");
  // The left button is released before the right press, so the right press is not seen while the
  // left is still held.
  Mouse(NSLeftMouseUp, 10, 10, 0, 2);
  // A click count of 2 on the right button is still reported as a plain "down".
  Mouse(NSRightMouseDown, 10, 10, 0, 2);
  EXPECT_EQ(Last().what, "down");
}

TEST_F(CocoaEvents, DragsReachTheCaptureUnlessATextFieldIsOpen)
{
  Mouse(NSLeftMouseDown, 10, 10);
  Mouse(NSLeftMouseDragged, 15, 12);
  EXPECT_EQ(Last().what, "drag");
  EXPECT_EQ(Last().x, 15);
  EXPECT_EQ(Last().y, 12);

  IRECT r(0, 0, 40, 16);
  mGraphics->CreateTextEntry(mControl, mControl->GetText(), &r, "x", nullptr);
  ASSERT_NE(mView->GetTextField(), nullptr);
  // Baseline count: if the count is still equal afterwards, neither direct drag call below reached
  // the control.
  const size_t before = mControl->mEvents.size();
  // Called on the view directly instead of through the window, so only the view's own text-field
  // check can stop the drag.
  mView->mouseDragged(NSEvent::mouseEventWithType(NSLeftMouseDragged, At(20, 20), 0, mWindow->windowNumber(), 1));
  mView->rightMouseDragged(NSEvent::mouseEventWithType(NSRightMouseDragged, At(20, 20), 0, mWindow->windowNumber(), 1));
  EXPECT_EQ(mControl->mEvents.size(), before);
}

TEST_F(CocoaEvents, MovesReachTheEditorAsMouseOverOnceTheViewIsInItsWindow)
{
  // Both hold right after Show: the window sends move events and the view takes keys, which
  // keyboard delivery depends on.
  EXPECT_TRUE(mWindow->acceptsMouseMovedEvents());
  EXPECT_EQ(mWindow->firstResponder(), mView);
  // Moves are passed on as "over" only while this flag is set.
  mGraphics->mHandleMouseOver = true;
  // A move has no button, so the click count is 0; Shift still appears in the record's third flag.
  Mouse(NSMouseMoved, 33, 44, NSShiftKeyMask, 0);
  EXPECT_EQ(Last().what, "over");
  EXPECT_EQ(Last().x, 33);
  EXPECT_EQ(Last().mod, IMouseMod(true, false, true));
  EXPECT_EQ(mGraphics->GetMouseOver(), 1);
}

// Space is 0, the four arrows are 1 to 4, digits are 5 + d ('5' gives 10) and letters in either
// case are 15 + index ('q' gives 15 + 16 = 31, 'z' gives 40).
TEST_F(CocoaEvents, KeysMapByKeyCodeOrCharacterAndArriveAtTheLastMousePoint)
{
  struct Case
  {
    unichar c;
    int code;
  };
  const Case cases[] = {
      {' ', 0},  {NSUpArrowFunctionKey, 1},   {NSDownArrowFunctionKey, 2}, {NSLeftArrowFunctionKey, 3},
      {NSRightArrowFunctionKey, 4}, {'0', 5}, {'5', 10}, {'9', 14}, {'a', 15}, {'A', 15}, {'q', 31}, {'Q', 31},
      {'z', 40},
  };
  // The key point is the release point (71, 81), not the press point (70, 80).
  Mouse(NSLeftMouseDown, 70, 80);
  Mouse(NSLeftMouseUp, 71, 81);
  for (const Case& c : cases)
  {
    Key(c.c);
    ASSERT_EQ(Last().what, "key");
    EXPECT_EQ(Last().d, c.code) << c.c;
    EXPECT_EQ(Last().x, 71);
    EXPECT_EQ(Last().y, 81);
  }
  // Every mapped key that the control takes is used up; none goes back to the window.
  EXPECT_TRUE(mWindow->unhandledKeyEvents().empty());
}

TEST_F(CocoaEvents, KeysTheEditorDoesNotKnowOrTakeGoOnAndOthersAreDropped)
{
  // Baseline of records already present, so only growth is measured.
  const size_t delivered = mControl->mEvents.size();
  Key('\t');
  Key('-');
  EXPECT_EQ(mControl->mEvents.size(), delivered);
  // Tab and '-' have no key code, so the control never sees them and both go on to the window.
  EXPECT_EQ(mWindow->unhandledKeyEvents().size(), 2u);

  // Not exactly one character: neither delivered nor passed on.
  mWindow->sendEvent(NSEvent::keyEventWithType(NSKeyDown, At(1, 1), 0, mWindow->windowNumber(), "ab", "ab", 0));
  mWindow->sendEvent(NSEvent::keyEventWithType(NSKeyDown, At(1, 1), 0, mWindow->windowNumber(), "", "", 0));
  EXPECT_EQ(mControl->mEvents.size(), delivered);
  EXPECT_EQ(mWindow->unhandledKeyEvents().size(), 2u);

  // Known, but refused by the control.
  mControl->mTakeKeys = false;
  // A click at (5, 5) gives the keys a point over the control before the refused key is sent.
  Mouse(NSLeftMouseDown, 5, 5);
  Mouse(NSLeftMouseUp, 5, 5);
  Key('k');
  EXPECT_EQ(Last().what, "key");
  // The control records the key but refuses it (mTakeKeys is false), so it is still passed on,
  // which brings the count to 3.
  EXPECT_EQ(mWindow->unhandledKeyEvents().size(), 3u);
}

TEST_F(CocoaEvents, WheelStepsAreTheTruncatedVerticalDeltaElseTheHorizontalOne)
{
  struct Case
  {
    CGFloat dx, dy;
    int d;  // 0: no wheel call
  };
  // The vertical delta is truncated first and the horizontal one is used only when that gives 0:
  // -1.2 gives -1 and ignores dx 5; 0.4 gives 0, so 2.8 gives 2; 0.6 and 0.4 both give 0, so there
  // is no call.
  const Case cases[] = {{0, 3.7, 3}, {5, -1.2, -1}, {2.8, 0.4, 2}, {-2.8, 0.4, -2}, {0.6, 0.4, 0}, {0, 0, 0}};
  for (const Case& c : cases)
  {
    mControl->mEvents.clear();
    Wheel(60, 70, c.dx, c.dy, NSControlKeyMask);
    if (c.d == 0)
    {
      EXPECT_TRUE(mControl->mEvents.empty()) << c.dx << "," << c.dy;
      continue;
    }
    ASSERT_EQ(mControl->mEvents.size(), 1u);
    EXPECT_EQ(Last().d, c.d);
    EXPECT_EQ(Last().x, 60);
    EXPECT_EQ(Last().y, 70);
    // The wheel record comes from the Control key held during the scroll, as these six flags.
    EXPECT_EQ(Last().mod, IMouseMod(true, false, false, true, false, true));
  }
}

TEST_F(CocoaEvents, AWheelStepClosesAnOpenTextFieldWithoutApplyingItEvenAStepOfZero)
{
  IRECT r(0, 0, 40, 16);
  mGraphics->CreateTextEntry(mControl, mControl->GetText(), &r, "12", nullptr);
  ASSERT_NE(mView->GetTextField(), nullptr);
  // A delta of 0.3 truncates to 0, which on its own would make no wheel call; the open field is
  // still closed.
  Wheel(10, 10, 0, 0.3);
  EXPECT_EQ(mView->GetTextField(), nullptr);
  // Closing by wheel applies nothing: no text is handed to the control.
  EXPECT_TRUE(mControl->mTexts.empty());
  EXPECT_EQ(mWindow->firstResponder(), mView);
}

TEST_F(CocoaEvents, ADisconnectedViewIgnoresEverything)
{
  // Holds its own reference so the view object stays alive after CloseWindow and its handlers can
  // still be called.
  const std::shared_ptr<NSView> keep = mView->shared_from_this();
  mGraphics->CloseWindow();
  EXPECT_EQ(mView->GetGraphics(), nullptr);
  EXPECT_EQ(mView->superview(), nullptr);
  EXPECT_FALSE(mView->isOpaque());
  // Each handler is called on the view directly, not through the window, and must return without
  // reaching the control or drawing.
  const NSEvent down = NSEvent::mouseEventWithType(NSLeftMouseDown, At(5, 5), 0, mWindow->windowNumber(), 1);
  mView->mouseDown(down);
  mView->rightMouseDown(down);
  mView->scrollWheel(NSEvent::scrollWheelEvent(At(5, 5), 0, mWindow->windowNumber(), 0, 2));
  mView->keyDown(NSEvent::keyEventForCharacter(NSKeyDown, 'a'));
  mView->drawRect(NSMakeRect(0, 0, kW, kH));
  EXPECT_TRUE(mControl->mEvents.empty());
  EXPECT_EQ(mGraphics->GetWindow(), nullptr);
}

namespace
{
// Re-exports the protected mAcceptFileDrops so the test can set it on the editor before the view
// exists.
class DropGraphics : public IGraphicsMac
{
public:
  using IGraphicsMac::IGraphicsMac;
  using IGraphicsMac::mAcceptFileDrops;
};
}  // namespace

TEST_F(MacTest, FileDropsReachTheControlUnderThePointWhenTheEditorTakesThem)
{
  auto* g = new DropGraphics(&mPlug, 100, 80, 60);
  // Set before Show: the view registers for file-name drags when it is shown, as the check below
  // confirms.
  g->mAcceptFileDrops = true;
  mPlug.AttachGraphics(g);
  mGraphics = g;
  Attach<FillControl>(IRECT(0, 0, 100, 80), std::array<std::uint8_t, 3>{0, 0, 0});
  auto* control = Attach<EventControl>(IRECT(10, 10, 50, 50));
  IGraphicsCocoa_vNubrik_au* view = Show();
  EXPECT_EQ(view->registeredDraggedTypes(), std::vector<NSString>{NSFilenamesPboardType});

  // The drop point (20, 20) lies inside the control at (10, 10, 50, 50).
  const NSDraggingInfo files({"/tmp/a.nvx", "/tmp/b.nvx"}, At(20, 20));
  const NSDraggingInfo text({"public.utf8-plain-text"}, {}, At(20, 20));
  EXPECT_EQ(view->draggingEntered(files), NSDragOperationGeneric);
  EXPECT_EQ(view->draggingEntered(text), NSDragOperationNone);
  // A drop with no file names still returns true but gives the control nothing.
  EXPECT_TRUE(view->performDragOperation(text));
  EXPECT_TRUE(control->mDropped.empty());
  EXPECT_TRUE(view->performDragOperation(files));
  // Only the first path of a two-file drop reaches the control.
  EXPECT_EQ(control->mDropped, std::vector<std::string>{"/tmp/a.nvx"});
  // A drop does not move the point keys are reported at.
  Key('a');
  // The drop is recorded only in mDropped, and the key after it is not delivered to this control.
  EXPECT_EQ(control->mEvents.size(), 0u);
}
