/*
 * Tests the editor's graphics object through a test subclass with a 200 by 100 surface. It covers
 * attaching controls, routing parameter values from the plug-in and from user input to bound
 * controls, and collecting dirty rectangles. It also covers drawing passes and presentation, idle
 * rounds, resizing and rebuilding. Controls write their draws, clip rectangles and destructions
 * into a shared log, so order and ownership can be checked. Frame stands for one timer tick, and
 * CleanAll resets every control and the log before a test sets up the dirty state it needs.
 */
#include "gui/IGraphics.h"
#include "gui/IPanelControl.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Names = std::vector<std::string>;

class IGraphicsTest : public ::testing::Test
{
protected:
  // The graphics object takes the new control on attach; the control writes to the fixture's log.
  TestControl* Add(const IRECT& r, const char* name, int paramIdx = -1)
  {
    auto* c = new TestControl(&plug, r, paramIdx, name, &log);
    gui.AttachControl(c);
    return c;
  }
  // A timer tick of the view: the dirty area drawn, when there is one.
  bool Frame() { return GuiEvents::Tick(gui); }
  // Each control is cleaned twice, because the first SetClean may only clear a pending redraw
  // flag.
  void CleanAll()
  {
    for (int i = 0; i < gui.NControls(); ++i)
    {
      gui.GetControl(i)->SetClean();
      gui.GetControl(i)->SetClean();
    }
    log.draws.clear();
    log.clips.clear();
  }

  TestGUIPlug plug;
  TestControl::Log log;
  TestGraphics gui{&plug, 200, 100};
};

TEST(IGraphics, AFrameRateOfZeroOrLessBecomes25)
{
  TestGUIPlug plug;
  // A frame rate of zero or below falls back to 25, while positive rates are kept.
  EXPECT_EQ(TestGraphics(&plug, 10, 10, 0).FPS(), 25);
  EXPECT_EQ(TestGraphics(&plug, 10, 10, -3).FPS(), 25);
  EXPECT_EQ(TestGraphics(&plug, 10, 10, 60).FPS(), 60);
}

TEST_F(IGraphicsTest, AttachReturnsIndicesAndThePanelShiftsThemUp)
{
  EXPECT_EQ(gui.AttachControl(new TestControl(&plug, IRECT(0, 0, 1, 1), -1, "a", &log)), 0);
  EXPECT_EQ(gui.AttachControl(new TestControl(&plug, IRECT(0, 0, 1, 1), -1, "b", &log)), 1);
  // Attaching null is refused with -1 and adds no entry.
  EXPECT_EQ(gui.AttachControl(nullptr), -1);

  const IColor color(255, 1, 2, 3);
  // The panel is inserted at index 0 and covers the whole 200 by 100 view, so the two earlier
  // controls move to 1 and 2.
  gui.AttachPanelBackground(&color);
  ASSERT_EQ(gui.NControls(), 3);
  auto* panel = dynamic_cast<IPanelControl*>(gui.GetControl(0));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetRECT(), IRECT(0, 0, 200, 100));
  EXPECT_EQ(panel->mColor, color);
  EXPECT_EQ(panel->ParamIdx(), -1);
  EXPECT_EQ(panel->GetDefaultValue(), -1.0);
  EXPECT_FALSE(panel->mResizable);
  EXPECT_EQ(static_cast<TestControl*>(gui.GetControl(1))->mName, "a");
  EXPECT_EQ(static_cast<TestControl*>(gui.GetControl(2))->mName, "b");
  // An index past the list gives null.
  EXPECT_EQ(gui.GetControl(3), nullptr);
}

TEST_F(IGraphicsTest, PlainValuesAreNormalisedOnceForEveryBoundControl)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10), "a", TestGUIPlug::kGain);
  TestControl* b = Add(IRECT(0, 0, 10, 10), "b", TestGUIPlug::kGain);
  TestControl* other = Add(IRECT(0, 0, 10, 10), "other", TestGUIPlug::kFreq);
  TestControl* aux = Add(IRECT(0, 0, 10, 10), "aux");
  aux->AddAuxParam(TestGUIPlug::kGain);

  // With false the plain value is normalised once and given to each bound control and to each aux
  // entry of gain. The frequency control stays at 0. With true the value is taken as already
  // normalised.
  gui.SetParameterFromPlug(TestGUIPlug::kGain, 6.0, false);  // 6 dB of -12 .. 12
  EXPECT_EQ(a->GetValue(), 0.75);
  EXPECT_EQ(b->GetValue(), 0.75);
  EXPECT_EQ(aux->GetAuxParam(0)->mValue, 0.75);
  EXPECT_EQ(other->GetValue(), 0.0);

  gui.SetParameterFromPlug(TestGUIPlug::kGain, 0.25, true);
  EXPECT_EQ(a->GetValue(), 0.25);
  // Nothing goes back to the plug-in, and unknown parameters change nothing.
  gui.SetParameterFromPlug(42, 1.0, false);
  gui.SetParameterFromPlug(42, 1.0, true);
  EXPECT_TRUE(plug.mFromGUI.empty());
}

// Records, in one list shared by every control, each value the editor
// hands it from the plug-in.
class CallRecordingControl : public TestControl
{
public:
  CallRecordingControl(IPlugBase* plug, int paramIdx, const char* name, Names* calls)
    : TestControl(plug, IRECT(0, 0, 10, 10), paramIdx, name), mCalls(calls)
  {
  }
  void SetValueFromPlug(double normalized) override
  {
    // Records the call before delegating, so the list keeps the order in which the editor calls.
    mCalls->push_back(mName + "=" + std::to_string(normalized));
    TestControl::SetValueFromPlug(normalized);
  }
  void SetAuxParamValueFromPlug(int auxIdx, double normalized) override
  {
    mCalls->push_back(mName + ".aux" + std::to_string(auxIdx) + "=" + std::to_string(normalized));
    TestControl::SetAuxParamValueFromPlug(auxIdx, normalized);
  }

private:
  Names* mCalls;
};

// The controls of a parameter, however they came to hold it (bound at
// construction, aux parameters added before or after attaching, a panel
// inserted in front, a control attached after that), hear of its values in
// index order, the bound call before the aux one; only the first aux entry
// of a parameter takes it. Removing every control leaves none behind.
TEST_F(IGraphicsTest, ValuesFromThePlugInReachEveryControlOfTheParameterInIndexOrder)
{
  Names calls;
  const auto make = [&](int paramIdx, const char* name) {
    return new CallRecordingControl(&plug, paramIdx, name, &calls);
  };
  CallRecordingControl* a = make(TestGUIPlug::kGain, "a");
  gui.AttachControl(a);
  gui.AttachControl(make(TestGUIPlug::kFreq, "b"));
  CallRecordingControl* c = make(-1, "c");
  gui.AttachControl(c);
  CallRecordingControl* d = make(TestGUIPlug::kGain, "d");
  d->AddAuxParam(TestGUIPlug::kFreq);
  d->AddAuxParam(TestGUIPlug::kGain);
  gui.AttachControl(d);
  const IColor grey(255, 128, 128, 128);
  gui.AttachPanelBackground(&grey);
  CallRecordingControl* e = make(TestGUIPlug::kGain, "e");
  gui.AttachControl(e);
  gui.AttachControl(make(-1, "f"));
  // Added after attaching, c now holds gain in two aux entries; only aux0 receives its values.
  c->AddAuxParam(TestGUIPlug::kGain);
  c->AddAuxParam(TestGUIPlug::kGain);

  gui.SetParameterFromPlug(TestGUIPlug::kGain, 0.5, true);
  // The order follows control indices after the panel insert: a, then c's first aux entry, then d
  // bound, then d's gain entry aux1, then e.
  EXPECT_EQ(calls, (Names{"a=0.500000", "c.aux0=0.500000", "d=0.500000", "d.aux1=0.500000", "e=0.500000"}));
  calls.clear();
  gui.SetParameterFromPlug(TestGUIPlug::kFreq, 0.25, true);
  EXPECT_EQ(calls, (Names{"b=0.250000", "d.aux0=0.250000"}));
  calls.clear();
  gui.SetParameterFromPlug(TestGUIPlug::kMode, 1.0, true);
  EXPECT_TRUE(calls.empty());
  // The unbound controls share the index -1.
  gui.SetParameterFromPlug(-1, 0.75, true);
  // c and f are both unbound and receive the value sent for -1.
  EXPECT_EQ(calls, (Names{"c=0.750000", "f=0.750000"}));

  // Calls by parameter reach the bound controls only.
  gui.HideControl(TestGUIPlug::kGain, true);
  // HideControl by parameter hides a, d and e, which are bound to gain, but not c, which holds
  // gain only as an aux entry.
  for (const IControl* ctl : {static_cast<IControl*>(a), static_cast<IControl*>(d), static_cast<IControl*>(e)})
    EXPECT_TRUE(ctl->IsHidden());
  EXPECT_FALSE(c->IsHidden());

  // Resizing without keeping deletes every control, so afterwards only g hears gain values.
  gui.Resize(200, 100, false);
  calls.clear();
  gui.AttachControl(make(TestGUIPlug::kGain, "g"));
  gui.SetParameterFromPlug(TestGUIPlug::kGain, 1.0, true);
  EXPECT_EQ(calls, (Names{"g=1.000000"}));
}

TEST_F(IGraphicsTest, UserInputReachesThePlugInThroughTheBoundControls)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10), "a", TestGUIPlug::kGain);
  // -6 dB normalises to 0.25. The control takes it and sends it, and the plug's parameter ends up
  // at -6 dB.
  gui.SetControlValueFromUserInput(TestGUIPlug::kGain, -6.0, false);
  EXPECT_EQ(a->GetValue(), 0.25);
  ASSERT_EQ(plug.mFromGUI.size(), 1u);
  EXPECT_EQ(plug.mFromGUI[0].second, 0.25);
  EXPECT_EQ(plug.GetParam(TestGUIPlug::kGain)->Value(), -6.0);
}

TEST_F(IGraphicsTest, OperationsByParameterIndex)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10), "a", TestGUIPlug::kGain);
  TestControl* f = Add(IRECT(0, 0, 10, 10), "f", TestGUIPlug::kFreq);

  // The plain clamp bounds of -6..6 dB are normalised to 0.25..0.75 for the control.
  gui.ClampControl(TestGUIPlug::kGain, -6.0, 6.0, false);
  double lo = 0.0, hi = 0.0;
  a->GetClamp(&lo, &hi);
  EXPECT_EQ(lo, 0.25);
  EXPECT_EQ(hi, 0.75);

  gui.SetControlDefaultValue(TestGUIPlug::kGain, 0.1);
  EXPECT_EQ(a->GetDefaultValue(), 0.1);

  // Gray-out and hide reach only the controls of the named parameter.
  gui.GrayOutControl(TestGUIPlug::kGain, true);
  gui.HideControl(TestGUIPlug::kFreq, true);
  EXPECT_TRUE(a->IsGrayed());
  EXPECT_FALSE(f->IsGrayed());
  EXPECT_TRUE(f->IsHidden());
  gui.SetControlGrayLook(TestGUIPlug::kFreq, true);
  EXPECT_EQ(f->GetBlend().mWeight, 0.25f);

  // Each bound control gets its parameter's name as its tooltip.
  gui.SetTooltipsFromParamNames();
  EXPECT_STREQ(a->GetTooltip(), "Gain");
  EXPECT_STREQ(f->GetTooltip(), "Frequency");
}

TEST_F(IGraphicsTest, OperationsByControlIndexIgnoreIndicesOutsideTheList)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10), "a");
  gui.SetControlFromPlug(0, 0.4);
  EXPECT_EQ(a->GetValue(), 0.4);
  EXPECT_EQ(gui.GetControlValue(0), 0.4);
  // Indices 1 and -1 lie outside the one-control list: setting ignores them and reading gives 0.
  gui.SetControlFromPlug(1, 0.9);
  gui.SetControlFromPlug(-1, 0.9);
  EXPECT_EQ(gui.GetControlValue(1), 0.0);
  EXPECT_EQ(gui.GetControlValue(-1), 0.0);
}

TEST_F(IGraphicsTest, DirtyAreaIsTheUnionOfShownDirtyControls)
{
  Add(IRECT(10, 10, 20, 20), "a");
  Add(IRECT(50, 5, 60, 15), "b");
  TestControl* hidden = Add(IRECT(0, 0, 200, 100), "hidden");
  TestControl* excluded = Add(IRECT(0, 0, 200, 100), "excluded");
  hidden->Hide(true);
  excluded->ExcludeFromDraw(true);

  IRECT area;
  // New controls start dirty. The area is the union of the shown ones, a and b, which is 10..60 by
  // 5..20; the hidden and excluded full-view controls add nothing.
  EXPECT_TRUE(gui.IsDirty(&area));
  EXPECT_EQ(area, IRECT(10, 5, 60, 20));

  CleanAll();
  // Dirtying only the hidden and excluded controls still reports clean, with an empty area.
  hidden->SetDirty(false);
  excluded->SetDirty(false);
  area = IRECT();
  EXPECT_FALSE(gui.IsDirty(&area));
  EXPECT_TRUE(area.Empty());
}

TEST_F(IGraphicsTest, TheDirtyRectanglesStayApartButThoseNearOneAnotherMerge)
{
  Add(IRECT(10, 10, 20, 20), "a");
  Add(IRECT(22, 10, 30, 20), "b: 2 pixels right of a");
  Add(IRECT(100, 50, 110, 60), "far");
  Add(IRECT(10, 80, 20, 90), "low");
  TestControl* hidden = Add(IRECT(0, 0, 200, 100), "hidden");
  hidden->Hide(true);
  IRECT area;
  EXPECT_TRUE(gui.IsDirty(&area));
  // a ends at 20 and b starts at 22; being 2 pixels apart, they merge into 10,10,30,20. far and
  // low stay separate, and the area is the bounds of all three.
  EXPECT_EQ(area, IRECT(10, 10, 110, 90));
  const IRECTList& rects = gui.DirtyRects();
  ASSERT_EQ(rects.Size(), 3);
  EXPECT_EQ(rects.Get(0), IRECT(10, 10, 30, 20));
  EXPECT_EQ(rects.Get(1), IRECT(100, 50, 110, 60));
  EXPECT_EQ(rects.Get(2), IRECT(10, 80, 20, 90));

  // A clean frame leaves none.
  CleanAll();
  area = IRECT();
  EXPECT_FALSE(gui.IsDirty(&area));
  EXPECT_EQ(gui.DirtyRects().Size(), 0);
}

TEST(IRECTList, RectanglesWithinThreePixelsMergeInChainsAndPast32TheyBecomeOne)
{
  IRECTList list;
  list.Add(IRECT(0, 0, 10, 10));
  // The gap of 3 between right edge 10 and left edge 13 keeps the two apart.
  list.Add(IRECT(13, 0, 20, 10));  // 3 pixels apart: stays
  list.Add(IRECT(40, 0, 50, 10));
  list.Add(IRECT());               // adds nothing
  ASSERT_EQ(list.Size(), 3);
  // Within 2 pixels of the first and of the second: all three become one.
  list.Add(IRECT(11, 12, 12, 20));
  ASSERT_EQ(list.Size(), 2);
  // The merged rectangle comes after the one that survived, so 40..50 is now first.
  EXPECT_EQ(list.Get(0), IRECT(40, 0, 50, 10));
  EXPECT_EQ(list.Get(1), IRECT(0, 0, 20, 20));
  EXPECT_EQ(list.Bounds(), IRECT(0, 0, 50, 20));

  list.Clear();
  for (int i = 0; i < 40; ++i)
    list.Add(IRECT(10 * i, 0, 10 * i + 2, 2));
  // The 33rd takes the first 32 into its bounding box; seven follow.
  ASSERT_EQ(list.Size(), 8);
  // The first box runs from 0 to 322, the right edge of the 33rd box (i = 32); the last box, i =
  // 39, ends at 392.
  EXPECT_EQ(list.Get(0), IRECT(0, 0, 322, 2));
  EXPECT_EQ(list.Bounds(), IRECT(0, 0, 392, 2));
}

TEST_F(IGraphicsTest, DrawingRectanglesOneByOneDrawsEachAsAPassOfItsOwnAndPresentsOnce)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  Add(IRECT(10, 10, 20, 20), "a");
  TestControl* between = Add(IRECT(50, 10, 60, 20), "between");
  Add(IRECT(100, 10, 110, 20), "b");
  TestControl* wide = Add(IRECT(0, 15, 200, 18), "wide");
  CleanAll();
  // Only between is dirty, yet DrawRects draws exactly the given rectangles. Each pass draws every
  // control it meets, bg, the one under it and wide, clipped to that rectangle.
  between->SetDirty(false);
  const IRECT rects[] = {IRECT(10, 10, 20, 20), IRECT(100, 10, 110, 20)};
  gui.DrawRects(rects, 2);
  EXPECT_EQ(log.draws, (Names{"bg", "a", "wide", "bg", "b", "wide"}));
  EXPECT_EQ(log.clips, (std::vector<IRECT>{rects[0], rects[0], rects[0], rects[1], rects[1], rects[1]}));
  EXPECT_TRUE(between->IsDirty());  // met by neither rectangle
  // Both passes are presented once, as their bounding box 10..110 by 10..20.
  ASSERT_EQ(gui.mPresented.size(), 1u);
  EXPECT_EQ(gui.mPresented[0], IRECT(10, 10, 110, 20));
  // wide crosses both rectangles, so it is drawn once per pass.
  EXPECT_EQ(wide->mDraws, 2);
}

TEST_F(IGraphicsTest, AControlWithoutARectangleDirtiesTheFrameWithoutWideningIt)
{
  Add(IRECT(10, 10, 20, 20), "a");
  TestControl* none = Add(IRECT(), "none");
  CleanAll();
  // A control with an empty rectangle marks the frame dirty but adds no area.
  none->SetDirty(false);
  IRECT area;
  EXPECT_TRUE(gui.IsDirty(&area));
  EXPECT_TRUE(area.Empty());
}

TEST_F(IGraphicsTest, IdleRoundsComeOnThe21stCleanFrameAndRestart)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10), "a");
  TestControl* b = Add(IRECT(0, 0, 10, 10), "b");
  CleanAll();
  // Twenty clean ticks pass without drawing or idling; the 21st runs an idle round on every
  // control.
  for (int i = 0; i < 20; ++i)
    EXPECT_FALSE(Frame());
  EXPECT_EQ(a->mIdles, 0);
  Frame();
  EXPECT_EQ(a->mIdles, 1);
  EXPECT_EQ(b->mIdles, 1);
  // Another 21 clean ticks make the second round.
  for (int i = 0; i < 21; ++i)
    Frame();
  EXPECT_EQ(a->mIdles, 2);  // 42 clean frames: two rounds

  // A dirty frame starts the count again.
  for (int i = 0; i < 10; ++i)
    Frame();
  // A dirty tick restarts the count, so 21 clean ticks are needed again: after 20 the count is
  // still 2, and the 21st makes 3.
  a->SetDirty(false);
  EXPECT_TRUE(Frame());
  for (int i = 0; i < 20; ++i)
    Frame();
  EXPECT_EQ(a->mIdles, 2);
  Frame();
  EXPECT_EQ(a->mIdles, 3);
}

TEST_F(IGraphicsTest, StrictDrawingDrawsWhatTheInvalidRectangleMeets)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  Add(IRECT(10, 10, 20, 20), "a");
  Add(IRECT(20, 10, 30, 20), "right of a");  // starts at a's right edge
  Add(IRECT(10, 20, 20, 30), "below a");     // starts at a's bottom edge
  Add(IRECT(0, 10, 10, 20), "left of a");    // ends at a's left edge
  Add(IRECT(10, 0, 20, 10), "above a");      // ends at a's top edge
  Add(IRECT(100, 50, 110, 60), "far");
  TestControl* hidden = Add(IRECT(10, 10, 20, 20), "hidden");
  hidden->Hide(true);
  CleanAll();

  // The invalid area asks Intersects of each control: its own far edges
  // (R 20, B 20) reach the neighbours that start there, while its near
  // edges do not reach those that end there.
  const IRECT invalid(10, 10, 20, 20);
  // hidden covers a exactly but is skipped. Every draw is clipped to the invalid rectangle, and
  // that rectangle is presented once.
  gui.Draw(&invalid);
  EXPECT_EQ(log.draws, (Names{"bg", "a", "right of a", "below a"}));
  for (const IRECT& clip : log.clips)
    EXPECT_EQ(clip, invalid);
  ASSERT_EQ(gui.mPresented.size(), 1u);
  EXPECT_EQ(gui.mPresented[0], invalid);
}

TEST_F(IGraphicsTest, DrawingCleansOnlyWhatItDrew)
{
  TestControl* a = Add(IRECT(10, 10, 20, 20), "a");
  TestControl* far = Add(IRECT(100, 50, 110, 60), "far");
  const IRECT invalid(0, 0, 30, 30);
  gui.Draw(&invalid);
  // a lies inside the drawn rectangle and is cleaned; far was not drawn and stays dirty.
  EXPECT_FALSE(a->IsDirty());
  EXPECT_TRUE(far->IsDirty());
}

TEST_F(IGraphicsTest, AnEmptyInvalidRectangleDrawsNothingButPresents)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  const IRECT empty;
  // A control exists, so the frame is presented even though the empty rectangle meets nothing.
  gui.Draw(&empty);
  EXPECT_TRUE(log.draws.empty());
  EXPECT_EQ(gui.mPresented.size(), 1u);
}

TEST_F(IGraphicsTest, WithoutControlsNothingIsPresented)
{
  const IRECT all(0, 0, 200, 100);
  // With no controls, Draw presents nothing.
  gui.Draw(&all);
  EXPECT_TRUE(gui.mPresented.empty());
}

TEST_F(IGraphicsTest, ARedrawRequestedWhileDrawingIsDrawnOnceMore)
{
  TestControl* a = Add(IRECT(10, 10, 20, 20), "a");
  // The control asks for a redraw during its own draw, so the next tick draws it again and the
  // third tick has nothing to draw.
  a->mRedrawWhileDrawing = true;
  EXPECT_TRUE(Frame());
  a->mRedrawWhileDrawing = false;
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
  EXPECT_EQ(a->mDraws, 2);
}

TEST_F(IGraphicsTest, HidingADirtyControlKeepsItOutOfTheFrame)
{
  Add(IRECT(0, 0, 10, 10), "a");
  TestControl* b = Add(IRECT(50, 50, 60, 60), "b");
  CleanAll();
  b->SetDirty(false);
  // Hidden while dirty, b is left out of the tick. Showing it again dirties it, so the next tick
  // draws it alone.
  b->Hide(true);
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(log.draws.empty());
  b->Hide(false);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(log.draws, (Names{"b"}));
}

TEST_F(IGraphicsTest, NonStrictDrawingWithADirtyBackgroundDrawsEverything)
{
  TestControl* bg = Add(IRECT(0, 0, 200, 100), "bg");
  Add(IRECT(10, 10, 20, 20), "a");
  TestControl* hidden = Add(IRECT(30, 30, 40, 40), "hidden");
  // Non-strict mode; the background is control 0 and is hidden, as is hidden.
  gui.SetStrictDrawing(false);
  hidden->Hide(true);
  bg->Hide(true);
  CleanAll();
  bg->SetDirty(false);

  const IRECT invalid(0, 0, 5, 5);
  gui.Draw(&invalid);
  // The background even while hidden; the others only when shown, all with
  // the background's rectangle as the clip.
  EXPECT_EQ(log.draws, (Names{"bg", "a"}));
  // a is clipped to the background's rectangle, not to the invalid 0..5 square, while the present
  // covers only the invalid rectangle.
  EXPECT_EQ(log.clips[1], IRECT(0, 0, 200, 100));
  EXPECT_EQ(gui.mPresented.back(), invalid);
}

TEST_F(IGraphicsTest, NonStrictDrawingRedrawsWhatEachDirtyControlMeets)
{
  Add(IRECT(0, 0, 200, 100), "bg");
  TestControl* a = Add(IRECT(10, 10, 20, 20), "a");
  Add(IRECT(15, 15, 25, 25), "over a");
  Add(IRECT(100, 50, 110, 60), "far");
  gui.SetStrictDrawing(false);
  CleanAll();
  // Only a is dirty. bg and over a meet it and are redrawn, but far is not, and every draw is
  // clipped to a's rectangle.
  a->SetDirty(false);

  const IRECT invalid(10, 10, 20, 20);
  gui.Draw(&invalid);
  EXPECT_EQ(log.draws, (Names{"bg", "a", "over a"}));
  for (const IRECT& clip : log.clips)
    EXPECT_EQ(clip, IRECT(10, 10, 20, 20));
  EXPECT_FALSE(a->IsDirty());
}

TEST_F(IGraphicsTest, SetAllControlsDirtyPushesOnlyWhenAsked)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10), "a", TestGUIPlug::kGain);
  CleanAll();
  // With false every control is marked dirty without sending anything; with true each bound value
  // is also pushed to the plug-in.
  gui.SetAllControlsDirty(false);
  EXPECT_TRUE(a->IsDirty());
  EXPECT_TRUE(plug.mFromGUI.empty());
  gui.SetAllControlsDirty(true);
  EXPECT_EQ(plug.mFromGUI.size(), 1u);
}

TEST_F(IGraphicsTest, ResizeKeepsOrDeletesTheControlsAndTellsThePlugIn)
{
  Add(IRECT(0, 0, 10, 10), "a");
  Add(IRECT(0, 0, 10, 10), "b");
  gui.PrepDraw();
  // Mouse state is set so the two resizes can be checked for resetting it.
  gui.mMouseCapture = 1;
  gui.mMouseOver = 1;

  // Keeping the controls leaves them and the mouse capture in place and resizes the drawing bitmap
  // to 300 by 150.
  gui.Resize(300, 150, true);
  EXPECT_EQ(gui.NControls(), 2);
  EXPECT_EQ(gui.GetDrawBitmap()->getWidth(), 300);
  EXPECT_EQ(gui.GetDrawBitmap()->getHeight(), 150);
  EXPECT_EQ(gui.mMouseCapture, 1);

  // Without keeping, every control is deleted, the mouse state goes to -1, and the temporary
  // bitmap is left at width 0.
  gui.Resize(100, 50, false);
  EXPECT_EQ(gui.NControls(), 0);
  EXPECT_EQ(log.destroyed, 2);
  EXPECT_EQ(gui.mMouseCapture, -1);
  EXPECT_EQ(gui.mMouseX, -1);
  EXPECT_EQ(gui.mMouseY, -1);
  EXPECT_EQ(gui.mMouseOver, -1);
  EXPECT_EQ(gui.Width(), 100);
  EXPECT_EQ(gui.GetDrawBitmap()->getWidth(), 100);
  EXPECT_EQ(gui.GetTmpBitmap()->getWidth(), 0);

  // The plug-in hears both resizes with their keep flags and is not asked to rebuild.
  ASSERT_EQ(plug.mResizes.size(), 2u);
  EXPECT_TRUE(plug.mResizes[0].keepControls);
  EXPECT_EQ(plug.mResizes[1].w, 100);
  EXPECT_EQ(plug.mResizes[1].h, 50);
  EXPECT_FALSE(plug.mResizes[1].keepControls);
  EXPECT_EQ(plug.mRebuilds, 0);
}

TEST_F(IGraphicsTest, RebuildDeletesTheControlsAndAsksThePlugInForNewOnes)
{
  Add(IRECT(0, 0, 10, 10), "a");
  // Rebuilding deletes the controls and calls the plug-in's rebuild but reports no resize; the
  // drawing bitmap keeps its width of 200.
  gui.RebuildGUI();
  EXPECT_EQ(gui.NControls(), 0);
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_EQ(plug.mRebuilds, 1);
  EXPECT_TRUE(plug.mResizes.empty());
  EXPECT_EQ(gui.GetDrawBitmap()->getWidth(), 200);
}

TEST_F(IGraphicsTest, TheTimerRunsThePlugInsHook)
{
  // Each timer call runs the plug-in's hook once.
  gui.OnGUITimer();
  gui.OnGUITimer();
  EXPECT_EQ(plug.mTimerTicks, 2);
}

TEST(IGraphics, DestructionDeletesTheControlsAndTheKeyCatcher)
{
  TestGUIPlug plug;
  TestControl::Log log;
  {
    TestGraphics gui(&plug, 10, 10);
    gui.AttachControl(new TestControl(&plug, IRECT(), -1, "a", &log));
    gui.AttachControl(new TestControl(&plug, IRECT(), -1, "b", &log));
    gui.AttachKeyCatcher(new TestControl(&plug, IRECT(), -1, "keys", &log));
    // A second key catcher replaces (and frees) the first.
    gui.AttachKeyCatcher(new TestControl(&plug, IRECT(), -1, "keys 2", &log));
    EXPECT_EQ(log.destroyed, 1);
  }
  // Destruction deletes a, b and the second catcher, so with the first catcher the count is 4.
  EXPECT_EQ(log.destroyed, 4);
}

TEST(IGraphics, AttachedToThePlugInItGetsEveryParametersValue)
{
  TestGUIPlug plug;
  plug.GetParam(TestGUIPlug::kGain)->Set(6.0);
  auto* gui = new TestGraphics(&plug, 40, 30);
  auto* c = new TestControl(&plug, IRECT(0, 0, 10, 10), TestGUIPlug::kGain);
  gui->AttachControl(c);
  // Attaching pushes every parameter's value: gain at 6 dB reaches the control as 0.75, and a
  // drawing bitmap of the view's size exists.
  plug.AttachGraphics(gui);
  EXPECT_EQ(plug.GetGUI(), gui);
  EXPECT_EQ(c->GetValue(), 0.75);
  ASSERT_NE(gui->GetDrawBitmap(), nullptr);
  EXPECT_EQ(gui->GetDrawBitmap()->getWidth(), 40);

  plug.GetParam(TestGUIPlug::kGain)->Set(-12.0);
  // RedrawParamControls pushes the current values again, and -12 dB normalises to 0.
  plug.RedrawParamControls();
  EXPECT_EQ(c->GetValue(), 0.0);
}
}  // namespace
