// The parameter drop-down: the menu of display texts, the choice sent as an
// edit inside the host gesture of the click, the wheel's steps, and the
// left-click-only form.
#include "editor/IMyPopupMenu.h"

#include "gui/IGraphics.h"
#include "plugin/NubrikParams.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/NubrikEditorHost.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace GuiEvents;
using HostEvent = RecordingNubrik::HostEvent;

// Three frames of 40 x 16 editor pixels.
const IBitmap kSelector(80, 96, nullptr, 3, false, 103, 2.0, 2.0);
// The frame is 80 / 2 = 40 wide and 96 / 3 / 2 = 16 high at scale 2.0, so the control covers (41,
// 15) to (81, 31).
constexpr int kX = 41;
constexpr int kY = 15;

class OversamplingDropDown : public ::testing::Test
{
protected:
  OversamplingDropDown()
    : dropDown(new IMyPopupMenu(host.plug.get(), kX, kY, kos_mode, &kSelector, true, false, false))
  {
    host.gui->AttachControl(dropDown);
    // Index 1, "2x". The controls are redrawn from the parameters, and the host events from setup
    // are cleared.
    host.Set(kos_mode, 1);  // "2x"
    host.plug->RedrawParamControls();
    host.plug->mHostEvents.clear();
  }

  NubrikEditorHost host;
  IMyPopupMenu* dropDown;
};

TEST_F(OversamplingDropDown, ListsTheDisplayTextsWithTheCurrentOneChecked)
{
  EXPECT_EQ(dropDown->GetRECT(), IRECT(41, 15, 81, 31));
  const IPopupMenu& m = dropDown->GetMenu();
  ASSERT_EQ(m.GetNItems(), 3);
  EXPECT_STREQ(m.GetItemText(0), "Off");
  EXPECT_STREQ(m.GetItemText(2), "4x");

  std::vector<bool> checkedWhenShown;
  // Records the check marks at the moment the menu is shown.
  host.gui->mChooseInMenu = [&](IPopupMenu* shown) {
    for (int i = 0; i < shown->GetNItems(); ++i)
      checkedWhenShown.push_back(shown->IsItemChecked(i));
    return nullptr;
  };
  Click(*host.gui, kX + 1, kY + 1);
  EXPECT_EQ(checkedWhenShown, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(host.gui->mLastMenuRECT, dropDown->GetRECT());
}

TEST_F(OversamplingDropDown, TheHostHearsTheChoiceInsideTheGestureOfTheClick)
{
  // "4x" is index 2. Its normalized value over the range 0 to 2 is 1.0.
  host.gui->mChooseInMenu = TestGraphics::ChoosePath({"4x"});
  Click(*host.gui, kX + 1, kY + 1);

  EXPECT_EQ(host.Value(kos_mode), 2.0);
  EXPECT_EQ(host.plug->mOversampling, 4);
  EXPECT_TRUE(dropDown->GetMenu().IsItemChecked(2));
  EXPECT_DOUBLE_EQ(dropDown->GetValue(), 1.0);

  // Keeps only this parameter's events, since other controls may report as well.
  std::vector<HostEvent::EKind> kinds;
  for (const HostEvent& e : host.plug->mHostEvents)
    if (e.paramIdx == kos_mode)
      kinds.push_back(e.kind);
  // The menu's own release ends the gesture; the value arrives before it,
  // and the real release that follows the menu adds no second value.
  EXPECT_EQ(kinds, (std::vector<HostEvent::EKind>{HostEvent::kBegin, HostEvent::kValue, HostEvent::kEnd,
                                                  HostEvent::kEnd}));
  // The mouse-down flag is cleared once the click is finished.
  EXPECT_FALSE(host.gui->mMouseDown);
}

TEST_F(OversamplingDropDown, ADismissedMenuStillSendsTheUnchangedValue)
{
  host.gui->mChooseInMenu = nullptr;
  // With no choice made, the current index 1 is sent to the host once.
  Click(*host.gui, kX + 1, kY + 1);
  EXPECT_EQ(host.Value(kos_mode), 1.0);
  EXPECT_EQ(host.plug->Count(HostEvent::kValue, kos_mode), 1);
}

TEST_F(OversamplingDropDown, AWheelStepUpSelectsThePreviousTextAndStopsAtTheEnds)
{
  struct Step
  {
    int d;
    double expected;
  };
  // From "2x": up to "Off" and no further, then down to "4x" and no further.
  const Step steps[] = {{+1, 0.0}, {+1, 0.0}, {-1, 1.0}, {-1, 2.0}, {-1, 2.0}, {+3, 0.0}, {-5, 2.0}};
  // n counts the steps; each step, even one blocked at an end, adds exactly one value event.
  int n = 0;
  for (const Step& s : steps)
  {
    SCOPED_TRACE(n);
    // A positive delta lowers the index and results are clamped to 0..2. From 2, +3 gives -1,
    // which becomes 0; from 0, -5 gives 5, which becomes 2.
    Wheel(*host.gui, kX + 1, kY + 1, s.d);
    EXPECT_EQ(host.Value(kos_mode), s.expected);
    EXPECT_EQ(host.plug->Count(HostEvent::kValue, kos_mode), ++n);  // every step tells the host
  }
}

TEST_F(OversamplingDropDown, DrawsTheFrameOfItsValueOrThePressedFrame)
{
  // Value 1 draws frame 2; after the step to value 2 it draws frame 3.
  EXPECT_EQ(dropDown->DrawnFrame(), 2);
  Wheel(*host.gui, kX + 1, kY + 1, -1);
  EXPECT_EQ(dropDown->DrawnFrame(), 3);

  // In this form the drawn frame follows the press, not the value: frame 2 while its menu is
  // shown, frame 1 afterwards.
  IMyPopupMenu* pressed = new IMyPopupMenu(host.plug.get(), 300, 300, kos_mode, &kSelector, false, true, false);
  host.gui->AttachControl(pressed);
  int frameWhileShown = 0;
  host.gui->mChooseInMenu = [&](IPopupMenu*) {
    frameWhileShown = pressed->DrawnFrame();
    return nullptr;
  };
  Click(*host.gui, 301, 301);
  EXPECT_EQ(frameWhileShown, 2);
  EXPECT_EQ(pressed->DrawnFrame(), 1);
}

TEST_F(OversamplingDropDown, TakesNoKeys)
{
  // The key goes unhandled.
  EXPECT_FALSE(Key(*host.gui, kX + 1, kY + 1, kKeyUp));
}

// A plug-in that records the editor's mouse state whenever the editor sends
// a value.
class MouseStatePlug : public TestGUIPlug
{
public:
  void SetParameterFromGUI(int paramIdx, double normalized) override
  {
    const IGraphics* gui = GetGUI();
    // A plug-in without a GUI records false for both flags.
    mMouseDownAt.push_back(gui && gui->mMouseDown);
    mLeftAt.push_back(gui && IMouseMod(gui->mMouseMod).L);
    TestGUIPlug::SetParameterFromGUI(paramIdx, normalized);
  }
  std::vector<bool> mMouseDownAt;
  std::vector<bool> mLeftAt;
};

class ModeDropDown : public ::testing::Test
{
protected:
  ModeDropDown() : gui(new TestGraphics(&plug, 200, 100))
  {
    plug.AttachGraphics(gui);
  }
  IMyPopupMenu* Attach(bool leftClickOnly)
  {
    // The last argument selects the left-click-only form.
    IMyPopupMenu* d = new IMyPopupMenu(&plug, 10, 10, TestGUIPlug::kMode, &kSelector, true, false, leftClickOnly);
    gui->AttachControl(d);
    plug.RedrawParamControls();
    return d;
  }

  MouseStatePlug plug;
  TestGraphics* gui;
};

TEST_F(ModeDropDown, TheHandlerSeesTheButtonDownWhileTheChoiceArrives)
{
  Attach(false);
  // Even for a right click, the handler sees the mouse down with the left button set while the
  // choice arrives.
  gui->mChooseInMenu = TestGraphics::Choose(0);
  Click(*gui, 15, 15, Right());
  ASSERT_EQ(plug.mFromGUI.size(), 1u);
  EXPECT_EQ(plug.mFromGUI[0].second, 0.0);
  EXPECT_TRUE(plug.mMouseDownAt[0]);
  EXPECT_TRUE(plug.mLeftAt[0]);
  EXPECT_FALSE(gui->mMouseDown);
}

TEST_F(ModeDropDown, AChoiceMadeInAnEarlierShowingDoesNotCountAgain)
{
  Attach(false);
  gui->mChooseInMenu = TestGraphics::Choose(2);
  Click(*gui, 15, 15);
  gui->mChooseInMenu = nullptr;
  // The parameter is moved back to 0 and the editor is told of it, so the dismissed second showing
  // must send 0.0 and not the old choice's 1.0.
  plug.GetParam(TestGUIPlug::kMode)->Set(0);
  gui->SetParameterFromPlug(TestGUIPlug::kMode, 0, false);
  Click(*gui, 15, 15);
  ASSERT_EQ(plug.mFromGUI.size(), 2u);
  EXPECT_EQ(plug.mFromGUI[1].second, 0.0);
}

TEST_F(ModeDropDown, WithoutACoveringReleaseTheChoiceStillArrivesOnce)
{
  // A control over the menu's corner takes the release the menu sends.
  Attach(false);
  // The menu's rectangle starts at (10, 10), so this control catches the release the menu sends.
  // Press gives no real release.
  gui->AttachControl(new TestControl(&plug, IRECT(10, 10, 12, 12)));
  gui->mChooseInMenu = TestGraphics::Choose(2);
  Press(*gui, 20, 20);
  ASSERT_EQ(plug.mFromGUI.size(), 1u);
  EXPECT_EQ(plug.mFromGUI[0].second, 1.0);
}

TEST_F(ModeDropDown, WithLeftClickOnlyARightClickOpensNothingButSendsTheValue)
{
  Attach(true);
  gui->mChooseInMenu = TestGraphics::Choose(2);
  Click(*gui, 15, 15, Right());
  EXPECT_EQ(gui->mMenusShown, 0);
  ASSERT_EQ(plug.mFromGUI.size(), 1u);
  // "Mid" is index 1 of 3, normalized 0.5.
  EXPECT_DOUBLE_EQ(plug.mFromGUI[0].second, 0.5);  // the default "Mid", unchanged
  EXPECT_FALSE(gui->mMouseDown);

  Click(*gui, 15, 15, Left());
  EXPECT_EQ(gui->mMenusShown, 1);
  EXPECT_EQ(plug.GetParam(TestGUIPlug::kMode)->Value(), 2.0);
}

TEST_F(ModeDropDown, WithoutAParameterTheMenuIsEmptyAndTheWheelDoesNothing)
{
  // Index 99 is no parameter of this plug-in, so the control has no menu parameter.
  IMyPopupMenu* d = new IMyPopupMenu(&plug, 10, 10, 99, &kSelector, true, false, false);
  gui->AttachControl(d);
  EXPECT_EQ(d->GetMenuParam(), -1);
  EXPECT_EQ(d->GetMenu().GetNItems(), 0);
  Wheel(*gui, 15, 15, 1);
  EXPECT_TRUE(plug.mFromGUI.empty());
}
}  // namespace
