// Mouse, wheel, key and drop dispatch, driven as the platform view drives
// the editor.
#include "gui/IControl.h"
#include "gui/IGraphics.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace GuiEvents;
using Log = std::vector<std::string>;

// Host gestures go into the same log as the controls' events, so their
// order shows.
class GesturePlug : public TestGUIPlug
{
public:
  explicit GesturePlug(Log* log) : mLog(log) {}
  // Gestures appear in the log as "begin N" and "end N", so the expected logs show whether they
  // bracket the control's down and up.
  void BeginInformHostOfParamChange(int idx) override { mLog->push_back("begin " + std::to_string(idx)); }
  void EndInformHostOfParamChange(int idx) override { mLog->push_back("end " + std::to_string(idx)); }

private:
  Log* mLog;
};

// Logs every event it hears, with what the editor showed it at that moment.
class Recorder : public IControl
{
public:
  // Each handler writes "name event @x,y" to the shared log through Note. OnMouseOut, OnKeyDown
  // and OnDrop write their own lines without a position.
  Recorder(IPlugBase* plug, IGraphics* gui, const IRECT& r, int paramIdx, const char* name, Log* log)
    : IControl(plug, r, paramIdx), mGui(gui), mName(name), mLog(log)
  {
  }

  bool Draw(IGraphics*) override { return true; }
  void OnMouseDown(int x, int y, IMouseMod* mod) override { Note("down", x, y, mod); }
  void OnMouseUp(int x, int y, IMouseMod* mod) override { Note("up", x, y, mod); }
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override
  {
    Note("drag " + std::to_string(dX) + " " + std::to_string(dY), x, y, mod);
  }
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override { Note("dbl", x, y, mod); }
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override
  {
    Note("wheel " + std::to_string(d), x, y, mod);
  }
  void OnMouseOver(int x, int y, IMouseMod* mod) override { Note("over", x, y, mod); }
  void OnMouseOut() override { mLog->push_back(mName + " out"); }
  // The return value is mTakesKeys, so a test can make the control decline a key and see the
  // editor report that.
  bool OnKeyDown(int, int, int key) override
  {
    mLog->push_back(mName + " key " + std::to_string(key));
    return mTakesKeys;
  }
  void OnDrop(const char* path) override { mLog->push_back(mName + " drop " + path); }

  // What the editor showed at the last event.
  int mCaptureSeen = -2;
  bool mMouseDownSeen = false;
  IMouseMod mModSeen;
  // mModSeen is the editor's mMouseMod at the moment of the event, while mModPassed is the
  // argument itself, with a default IMouseMod when that argument is null.
  IMouseMod mModPassed;
  bool mTakesKeys = true;

private:
  void Note(const std::string& what, int x, int y, IMouseMod* mod)
  {
    mLog->push_back(mName + " " + what + " @" + std::to_string(x) + "," + std::to_string(y));
    mCaptureSeen = mGui->GetMouseCapture();
    mMouseDownSeen = mGui->mMouseDown;
    mModSeen = mGui->mMouseMod;
    mModPassed = mod ? *mod : IMouseMod();
  }

  IGraphics* mGui;
  std::string mName;
  Log* mLog;
};

// Members are built in declaration order, so log exists before plug and gui take its address.
class InputTest : public ::testing::Test
{
protected:
  // Controls get indices in attach order, starting at 0. Capture checks such as 1 for the second
  // control depend on this.
  Recorder* Add(const IRECT& r, const char* name, int paramIdx = -1)
  {
    auto* c = new Recorder(&plug, &gui, r, paramIdx, name, &log);
    gui.AttachControl(c);
    return c;
  }

  Log log;
  GesturePlug plug{&log};
  TestGraphics gui{&plug, 200, 100};
};

constexpr int kParam7 = 7;

TEST_F(InputTest, PressAndReleaseOnABoundControlBracketItsHandlersWithOneGesture)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  Recorder* a = Add(IRECT(10, 10, 30, 30), "a", kParam7);

  Press(gui, 12, 14);
  // The capture is already 1 (control a) while a handles the press.
  EXPECT_EQ(a->mCaptureSeen, 1);
  EXPECT_TRUE(a->mMouseDownSeen);
  Release(gui, 12, 14);
  // The capture is gone before the control hears of the release.
  EXPECT_EQ(a->mCaptureSeen, -1);
  EXPECT_FALSE(a->mMouseDownSeen);
  EXPECT_EQ(log, (Log{"begin 7", "a down @12,14", "a up @12,14", "end 7"}));
  EXPECT_EQ(gui.GetMouseCapture(), -1);
  // The release resets the stored mouse position to -1, -1.
  EXPECT_EQ(gui.mMouseX, -1);
  EXPECT_EQ(gui.mMouseY, -1);
}

TEST_F(InputTest, AControlWithoutAParameterOpensNoGesture)
{
  Add(IRECT(10, 10, 30, 30), "a");
  Click(gui, 20, 20);
  // With no parameter index, no begin or end is logged around the click.
  EXPECT_EQ(log, (Log{"a down @20,20", "a up @20,20"}));
}

TEST_F(InputTest, GrayedAndHiddenControlsPassThePressToTheControlBeneath)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  Add(IRECT(10, 10, 30, 30), "under", kParam7);
  Recorder* grayed = Add(IRECT(10, 10, 30, 30), "grayed", 3);
  Recorder* hidden = Add(IRECT(10, 10, 30, 30), "hidden", 2);
  grayed->GrayOut(true);
  hidden->Hide(true);

  Press(gui, 15, 15);
  EXPECT_EQ(log, (Log{"begin 7", "under down @15,15"}));
  // The press skips grayed control 2 and hidden control 3 and captures "under", index 1.
  EXPECT_EQ(gui.GetMouseCapture(), 1);
}

TEST_F(InputTest, APressOnTopmostWinsAndTheBackgroundTakesWhatNothingElseDoes)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  Add(IRECT(10, 10, 30, 30), "low");
  Add(IRECT(20, 20, 40, 40), "high");
  // The topmost, last attached control at a point wins. The background at index 0 takes points no
  // other control covers.
  Click(gui, 25, 25);
  Click(gui, 12, 12);
  Click(gui, 100, 50);
  EXPECT_EQ(log, (Log{"high down @25,25", "high up @25,25", "low down @12,12", "low up @12,12",
                      "bg down @100,50", "bg up @100,50"}));
}

TEST_F(InputTest, EventsOutsideEveryControlChangeOnlyTheMouseState)
{
  Add(IRECT(10, 10, 30, 30), "a", kParam7);
  const IMouseMod shiftOption = Left(true, false, true);
  // A press outside every control still sets mMouseDown and records the modifiers. The release's
  // modifiers then replace them.
  Press(gui, 100, 50, shiftOption);
  EXPECT_TRUE(gui.mMouseDown);
  EXPECT_EQ(IMouseMod(gui.mMouseMod), shiftOption);
  EXPECT_EQ(gui.GetMouseCapture(), -1);
  Drag(gui, 101, 50);
  Release(gui, 100, 50, Right());
  EXPECT_FALSE(gui.mMouseDown);
  EXPECT_EQ(IMouseMod(gui.mMouseMod), Right());
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, DragsReachOnlyTheCaptureAndOnlyWhenThePositionChanges)
{
  Recorder* a = Add(IRECT(10, 10, 30, 30), "a", kParam7);
  Add(IRECT(100, 50, 120, 70), "b", 3);

  // A drag without a press is delivered nowhere, yet mMouseDown becomes true.
  Drag(gui, 15, 15);  // no press before it: goes nowhere
  EXPECT_TRUE(gui.mMouseDown);
  Press(gui, 20, 20);
  Drag(gui, 20, 20);    // same place: not delivered
  Drag(gui, 23, 18);    // delta from the press
  Drag(gui, 110, 60);   // over b: still a's, delta from the last drag
  Drag(gui, 110, 60);
  EXPECT_EQ(a->mCaptureSeen, 0);
  Release(gui, 110, 60);  // over b: the capture takes it
  Drag(gui, 112, 61);     // after the release: nowhere
  // Deltas: from the press (20,20) to (23,18) is 3, -2, and from (23,18) to (110,60) is 87, 42.
  EXPECT_EQ(log, (Log{"begin 7", "a down @20,20", "a drag 3 -2 @23,18", "a drag 87 42 @110,60",
                      "a up @110,60", "end 7"}));
}

TEST_F(InputTest, ADoubleClickCallsOnlyTheDoubleClickHandler)
{
  Recorder* a = Add(IRECT(10, 10, 30, 30), "a", kParam7);
  // Whether or not the mouse was down beforehand, the double click returns false, leaves
  // mMouseDown unchanged, takes no capture and records the modifiers.
  for (bool downBefore : {false, true})
  {
    log.clear();
    gui.mMouseDown = downBefore;
    IMouseMod mod = Left(false, true);
    EXPECT_FALSE(gui.OnMouseDblClick(15, 15, &mod));
    EXPECT_EQ(log, (Log{"a dbl @15,15"}));
    EXPECT_EQ(gui.mMouseDown, downBefore);
    EXPECT_EQ(IMouseMod(gui.mMouseMod), mod);
    EXPECT_EQ(gui.GetMouseCapture(), -1);
    EXPECT_EQ(a->mModPassed, mod);
  }
  // On nothing: false, nothing heard.
  log.clear();
  IMouseMod mod = Left();
  EXPECT_FALSE(gui.OnMouseDblClick(100, 50, &mod));
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, ADoubleClickAsSingleClickIsAPressWithoutAGesture)
{
  Recorder* a = Add(IRECT(10, 10, 30, 30), "a", kParam7);
  a->SetDblAsSingleClick(true);
  IMouseMod mod = Left();
  // A control that treats double clicks as single clicks gets OnMouseDown and the capture, and the
  // position is stored. mMouseDown stays false, and no gesture opens although the control has
  // parameter 7.
  EXPECT_TRUE(gui.OnMouseDblClick(15, 16, &mod));
  EXPECT_EQ(log, (Log{"a down @15,16"}));
  EXPECT_EQ(gui.GetMouseCapture(), 0);
  EXPECT_EQ(gui.mMouseX, 15);
  EXPECT_EQ(gui.mMouseY, 16);
  EXPECT_FALSE(gui.mMouseDown);
}

TEST_F(InputTest, TheWheelFlagIsSetInTheCallersRecordAndTheWheelFollowsTheCapture)
{
  Add(IRECT(10, 10, 30, 30), "a");
  Add(IRECT(10, 10, 30, 30), "grayed")->GrayOut(true);
  Recorder* b = Add(IRECT(100, 50, 120, 70), "b");

  IMouseMod mod = Left(true);
  // The wheel sets Wheel in the caller's own record. The grayed control on top is skipped, so a
  // hears it.
  gui.OnMouseWheel(15, 15, &mod, -2);
  EXPECT_TRUE(mod.Wheel);
  EXPECT_EQ(IMouseMod(gui.mMouseMod), IMouseMod(true, false, true, false, false, true));

  Wheel(gui, 150, 90, 1);  // over nothing
  Press(gui, 110, 60);
  // The capture gets the wheel even though the mouse is over a.
  Wheel(gui, 15, 15, 3);  // over a, but b holds the capture
  EXPECT_TRUE(b->mModPassed.Wheel);
  EXPECT_TRUE(b->mModSeen.Wheel);
  EXPECT_TRUE(gui.mMouseDown);  // a wheel does not end the press
  EXPECT_EQ(log, (Log{"a wheel -2 @15,15", "b down @110,60", "b wheel 3 @15,15"}));
}

TEST_F(InputTest, EveryHandlerRecordsTheEventsModifiersBeforeTheControlHears)
{
  Recorder* a = Add(IRECT(10, 10, 30, 30), "a");
  gui.mHandleMouseOver = true;
  const IMouseMod mods[] = {Left(true), Right(false, true), CommandLeft(), Left(false, false, true)};
  for (const IMouseMod& m : mods)
  {
    // Press, drag, release and move each store the event's modifiers in mMouseMod before the
    // control is called.
    Press(gui, 15, 15, m);
    EXPECT_EQ(a->mModSeen, m);
    Drag(gui, 16, 15, m);
    EXPECT_EQ(a->mModSeen, m);
    Release(gui, 16, 15, m);
    EXPECT_EQ(a->mModSeen, m);
    Move(gui, 17, 15, m);
    EXPECT_EQ(a->mModSeen, m);
    EXPECT_EQ(a->mModPassed, m);
  }
}

TEST_F(InputTest, MovingFromOneControlToAnotherCallsOverBeforeOut)
{
  Add(IRECT(10, 10, 30, 30), "a");
  Add(IRECT(40, 10, 60, 30), "b");

  // Off: only the modifiers are recorded.
  EXPECT_FALSE(Move(gui, 15, 15, Left(true)));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(IMouseMod(gui.mMouseMod).S);

  gui.mHandleMouseOver = true;
  EXPECT_TRUE(Move(gui, 15, 15));
  EXPECT_TRUE(Move(gui, 16, 15));  // still a: no out
  // Entering b logs "b over" before "a out".
  EXPECT_TRUE(Move(gui, 45, 15));
  EXPECT_EQ(gui.GetMouseOver(), 1);
  EXPECT_EQ(gui.mMouseX, 45);
  // Over nothing: b stays the control under the mouse, and the position
  // stays where b last saw it.
  EXPECT_TRUE(Move(gui, 100, 90));
  EXPECT_EQ(gui.GetMouseOver(), 1);
  EXPECT_EQ(gui.mMouseX, 45);
  EXPECT_EQ(log, (Log{"a over @15,15", "a over @16,15", "b over @45,15", "a out"}));

  log.clear();
  // Both controls hear OnMouseOut, and the mouse-over index resets to -1.
  gui.OnMouseOut();
  EXPECT_EQ(log, (Log{"a out", "b out"}));
  EXPECT_EQ(gui.GetMouseOver(), -1);
}

TEST_F(InputTest, AGrayedControlTakesMouseOverOnlyWhenItAsksFor)
{
  Add(IRECT(10, 10, 30, 30), "under");
  Recorder* grayed = Add(IRECT(10, 10, 30, 30), "grayed");
  grayed->GrayOut(true);
  gui.mHandleMouseOver = true;

  Move(gui, 15, 15);
  // With a true third argument GetMouseControlIdx looks up for mouse-over, and the grayed control
  // is skipped until SetMOWhenGrayed.
  EXPECT_EQ(gui.GetMouseControlIdx(15, 15, true), 0);
  grayed->SetMOWhenGrayed(true);
  Move(gui, 16, 15);
  EXPECT_EQ(gui.GetMouseControlIdx(15, 15, true), 1);
  // Presses still skip it.
  EXPECT_EQ(gui.GetMouseControlIdx(15, 15, false), 0);
  EXPECT_EQ(log, (Log{"under over @15,15", "grayed over @16,15", "under out"}));
}

TEST_F(InputTest, WhileTheMouseIsCapturedMovesGoToTheCapture)
{
  Add(IRECT(10, 10, 30, 30), "a");
  Add(IRECT(40, 10, 60, 30), "b");
  gui.mHandleMouseOver = true;
  Press(gui, 15, 15);
  Move(gui, 45, 15);
  // While a holds the capture, lookups return a (index 0) even over b, and a hears the move.
  EXPECT_EQ(gui.GetMouseControlIdx(45, 15), 0);
  EXPECT_EQ(log, (Log{"a down @15,15", "a over @45,15"}));
}

TEST_F(InputTest, KeysGoToTheControlUnderTheMouseOrTheCapture)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  Recorder* a = Add(IRECT(10, 10, 30, 30), "a");
  Add(IRECT(40, 10, 60, 30), "b");

  // Key returns the receiving control's answer. With a declining, the result is false.
  EXPECT_TRUE(Key(gui, 15, 15, KeyCode('q')));
  a->mTakesKeys = false;
  EXPECT_FALSE(Key(gui, 15, 15, kKeySpace));
  // Over the background alone, with no key catcher: not handled, and the
  // background is not asked.
  EXPECT_FALSE(Key(gui, 100, 90, kKeyUp));
  // The capture answers wherever the mouse is.
  Press(gui, 45, 15);
  EXPECT_TRUE(Key(gui, 15, 15, KeyCode('5')));
  Release(gui, 45, 15);
  // The log shows key codes as the controls received them.
  EXPECT_EQ(log, (Log{"a key 31", "a key 0", "b down @45,15", "b key 10", "b up @45,15"}));

  // A capture by the background hands the key to the key catcher.
  log.clear();
  // With a key catcher attached, the catcher takes keys while the background holds the capture, or
  // when the mouse is over the background alone.
  gui.AttachKeyCatcher(new Recorder(&plug, &gui, IRECT(), -1, "catcher", &log));
  Press(gui, 100, 90);
  EXPECT_TRUE(Key(gui, 15, 15, kKeyLeft));
  Release(gui, 100, 90);
  EXPECT_TRUE(Key(gui, 100, 90, kKeyRight));
  EXPECT_EQ(log, (Log{"bg down @100,90", "catcher key 3", "bg up @100,90", "catcher key 4"}));
}

TEST_F(InputTest, APriorityKeyCatcherDecidesAlone)
{
  Add(IRECT(10, 10, 30, 30), "a");
  Recorder priority(&plug, &gui, IRECT(), -1, "priority", &log);
  priority.mTakesKeys = false;
  gui.SetPriorityKeyCatcher(&priority);
  gui.AttachKeyCatcher(new Recorder(&plug, &gui, IRECT(), -1, "catcher", &log));
  // The priority catcher declines, and neither a nor the other catcher is asked.
  EXPECT_FALSE(Key(gui, 15, 15, kKeyA));
  EXPECT_EQ(log, (Log{"priority key 15"}));
  // Cleared because priority is a local object that ends with this test.
  gui.SetPriorityKeyCatcher(nullptr);
}

TEST_F(InputTest, DropsNeedAcceptingAndNeverReachTheBackground)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  Add(IRECT(10, 10, 30, 30), "a");
  Add(IRECT(10, 10, 30, 30), "grayed")->GrayOut(true);

  // Drops are ignored until mAcceptFileDrops is set. After that the grayed control is skipped, a
  // gets the drop and the background gets nothing.
  gui.OnDrop("/tmp/x.wav", 15, 15);
  EXPECT_TRUE(log.empty());
  gui.mAcceptFileDrops = true;
  gui.OnDrop("/tmp/x.wav", 15, 15);
  gui.OnDrop("/tmp/y.wav", 100, 90);
  EXPECT_EQ(log, (Log{"a drop /tmp/x.wav"}));
}

TEST_F(InputTest, TheParameterAtAPointIsKeptUntilTaken)
{
  Add(IRECT(0, 0, 200, 100), "bg", 2);
  Add(IRECT(10, 10, 30, 30), "a", kParam7);
  Add(IRECT(40, 10, 60, 30), "none");

  EXPECT_EQ(gui.ParamIdxAtPoint(15, 15), kParam7);
  // TakeLastClickedParam returns the index stored by ParamIdxAtPoint and then resets it to -1.
  EXPECT_EQ(gui.TakeLastClickedParam(), kParam7);
  EXPECT_EQ(gui.TakeLastClickedParam(), -1);
  // The background counts as no parameter, even when it has one.
  EXPECT_EQ(gui.ParamIdxAtPoint(100, 90), -1);
  EXPECT_EQ(gui.ParamIdxAtPoint(45, 15), -1);
  // The capture answers wherever the point is.
  Press(gui, 15, 15);
  EXPECT_EQ(gui.ParamIdxAtPoint(45, 15), kParam7);
  Release(gui, 15, 15);
}

TEST_F(InputTest, ACaptureNamingNoControlIsIgnored)
{
  Add(IRECT(10, 10, 30, 30), "a", kParam7);
  // Index 5 names no control, since only index 0 exists. Drag, wheel and release reach nobody, and
  // the release clears the capture.
  gui.mMouseCapture = 5;
  gui.mMouseX = gui.mMouseY = 0;
  Drag(gui, 16, 15);
  Wheel(gui, 16, 15, 1);
  Release(gui, 16, 15);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(gui.GetMouseCapture(), -1);
}
}  // namespace
