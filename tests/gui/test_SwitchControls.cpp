/*
 * Exercises the bitmap switch controls on an 8 x 8 editor frame built by EditorFrameTest. Each
 * test builds one control on the shared test plug, drives it through its mouse handlers or
 * SetValueFromPlug, then checks three records. The value comes from GetValue, and every push from
 * the GUI lands in plug.mFromGUI as an index and value pair. Drawing goes into gui and is read
 * back pixel by pixel with At. Frames(w, h, n) builds a strip of n frames of w x h, and
 * FrameWord(k) is the pixel that frame k carries, so one pixel shows which frame was drawn.
 */
#include "gui/IBitmapControl.h"
#include "gui/IBitmapOverlayControl.h"
#include "gui/IContactControl.h"
#include "gui/IInvisibleSwitchControl.h"
#include "gui/IRadioButtonsControl.h"
#include "gui/ISwitchControl.h"
#include "gui/ISwitchFramesControl.h"
#include "gui/ISwitchPopUpControl.h"
#include "tests/support/EditorFrame.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Pushes = std::vector<std::pair<int, double>>;
// Left-button and right-button modifiers; the right one lets the radio test show that a right
// click asks instead of picking.
const IMouseMod kLeft(true, false);
const IMouseMod kRight(false, true);

// mod is passed by address to every mouse call, so it lives in the fixture and starts as a plain
// left click.
class SwitchTest : public EditorFrameTest<8, 8>
{
protected:
  IMouseMod mod = kLeft;
};

TEST(IBitmapControl, TheFrameOfAValueIsTheNearestOfEvenlySpreadFrames)
{
  struct Case
  {
    double value;
    int n, frame;
  };
  // With three frames the frame is the nearest of 0, 0.5 and 1, and halves go up: 0.24 x 2 = 0.48
  // gives frame 1, while 0.25 x 2 = 0.5 gives frame 2. Values outside 0 to 1 clamp to the end
  // frames, and a strip of one or zero frames gives frame 1.
  const Case cases[] = {{0.0, 3, 1},  {0.24, 3, 1}, {0.25, 3, 2}, {0.5, 3, 2}, {0.75, 3, 3}, {1.0, 3, 3},
                        {1.7, 3, 3},  {-0.4, 3, 1}, {0.9, 1, 1},  {0.9, 0, 1}, {0.5, 2, 2},  {0.49, 2, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(IBitmapControl::FrameOfValue(c.value, c.n), c.frame) << c.value << " of " << c.n;

  // The value of a choice is index / (n - 1): 2 of 5 gives 2 / 4 = 0.5, and a single choice gives
  // 0.
  EXPECT_EQ(IBitmapControl::ValueOfIndex(2, 5), 0.5);
  EXPECT_EQ(IBitmapControl::ValueOfIndex(0, 1), 0.0);
}

TEST_F(SwitchTest, ABitmapControlHasOneFramesSizeAndDrawsTheFrameOfItsValue)
{
  IBitmapControl c(&plug, 3, 4, TestGUIPlug::kMode, Frames(2, 2, 3));
  // The rectangle is one 2 x 2 frame placed at the given corner, not the whole strip.
  EXPECT_EQ(c.GetRECT(), IRECT(3, 4, 5, 6));
  EXPECT_FALSE(c.mResizable);
  for (const auto& [value, frame] : {std::pair{0.5, 2}, std::pair{1.0, 3}, std::pair{0.0, 1}})
  {
    c.SetValueFromPlug(value);
    c.Draw(gui);
    // Both corners of the 2 x 2 area carry the expected frame, for each value in turn.
    EXPECT_EQ(At(3, 4), FrameWord(frame)) << value;
    EXPECT_EQ(At(4, 5), FrameWord(frame)) << value;
  }
  // The pixels just left and right of the area stay black, so only one frame is copied.
  EXPECT_EQ(At(2, 4), kBlack);
  EXPECT_EQ(At(5, 5), kBlack);
}

TEST_F(SwitchTest, ASwitchStepsThroughItsFramesAndWrapsAfterTheLast)
{
  struct Case
  {
    int n;
    std::vector<double> values;
  };
  // Four frames step by a third; the sum lands a hair off 1 and still
  // counts as the last frame.
  const Case cases[] = {{3, {0.5, 1.0, 0.0, 0.5}}, {1, {1.0, 0.0, 1.0}}, {4, {1.0 / 3, 2.0 / 3, 1.0, 0.0}}};
  for (const Case& c : cases)
  {
    ISwitchControl sw(&plug, 0, 0, TestGUIPlug::kMode, Frames(1, 1, c.n));
    // The plug is shared by all cases, so its pushes are cleared before each new switch.
    plug.mFromGUI.clear();
    Pushes expected;
    for (double v : c.values)
    {
      // Each click adds 1 / (n - 1) and wraps to 0 once past the last frame; with a single frame
      // the value toggles between 0 and 1.
      sw.OnMouseDown(0, 0, &mod);
      EXPECT_NEAR(sw.GetValue(), v, 1e-12) << c.n;
      expected.emplace_back(TestGUIPlug::kMode, sw.GetValue());
    }
    // There is one push per click, in order, each carrying the value the switch then holds.
    EXPECT_EQ(plug.mFromGUI, expected);
  }
}

TEST_F(SwitchTest, ADoubleClickStepsASwitchLikeAClick)
{
  ISwitchControl sw(&plug, 0, 0, TestGUIPlug::kMode, Frames(1, 1, 3));
  sw.OnMouseDblClick(0, 0, &mod);
  // With three frames, one double click moves 0 to 0.5, which is a single step.
  EXPECT_EQ(sw.GetValue(), 0.5);
}

TEST_F(SwitchTest, APopUpSwitchAsksInsteadOfSteppingAndSendsItsValue)
{
  ISwitchPopUpControl sw(&plug, 0, 0, TestGUIPlug::kMode, Frames(1, 1, 3));
  // This enables the prompt, so a click asks instead of stepping.
  sw.DisablePrompt(false);
  sw.SetValueFromPlug(0.5);
  sw.OnMouseDown(0, 0, &mod);
  // The value stays where the plug put it, yet it is still pushed once.
  EXPECT_EQ(sw.GetValue(), 0.5);
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kMode, 0.5}}));
}

TEST_F(SwitchTest, AContactIsOnOnlyWhileTheButtonIsDown)
{
  IContactControl contact(&plug, 0, 0, TestGUIPlug::kBypass, Frames(1, 1, 2));
  // Pressing sets 1 and releasing sets 0, and each change is pushed.
  contact.OnMouseDown(0, 0, &mod);
  EXPECT_EQ(contact.GetValue(), 1.0);
  contact.OnMouseUp(0, 0, &mod);
  EXPECT_EQ(contact.GetValue(), 0.0);
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kBypass, 1.0}, {TestGUIPlug::kBypass, 0.0}}));
}

TEST_F(SwitchTest, AFramesSwitchTakesTheFrameUnderTheClick)
{
  // Four frames of 4 x 4: the control is 4 x 4, cut into four parts.
  ISwitchFramesControl stacked(&plug, 1, 1, TestGUIPlug::kMode, Frames(4, 4, 4));
  EXPECT_FALSE(stacked.GetDisablePrompt());
  // Stacked frames cut the 4 x 4 control into rows one pixel high, from the top down.
  EXPECT_EQ(stacked.FrameRECTs(), (std::vector<IRECT>{IRECT(1, 1, 5, 2), IRECT(1, 2, 5, 3), IRECT(1, 3, 5, 4),
                                                      IRECT(1, 4, 5, 5)}));
  // y = 3 falls in the third row, index 2 of 4 frames, so the value is 2 / 3.
  stacked.OnMouseDown(2, 3, &mod);
  EXPECT_DOUBLE_EQ(stacked.GetValue(), 2.0 / 3.0);
  // A click on none of them keeps the value, and sends it again.
  stacked.OnMouseDown(0, 0, &mod);
  EXPECT_DOUBLE_EQ(stacked.GetValue(), 2.0 / 3.0);
  // Both clicks pushed a value, the miss included.
  EXPECT_EQ(plug.mFromGUI.size(), 2u);

  ISwitchFramesControl sideBySide(&plug, 0, 0, TestGUIPlug::kMode, Frames(4, 4, 4), true);
  // With the flag set, the frames become columns one pixel wide; the fourth spans x 3 to 4.
  EXPECT_EQ(sideBySide.FrameRECTs()[3], IRECT(3, 0, 4, 4));
  sideBySide.OnMouseDown(3, 3, &mod);
  // Index 3 of 4 frames gives 3 / 3 = 1.
  EXPECT_EQ(sideBySide.GetValue(), 1.0);
}

TEST_F(SwitchTest, AnInvisibleSwitchTogglesAboutTheMiddleAndDrawsNothing)
{
  IInvisibleSwitchControl sw(&plug, IRECT(0, 0, 8, 8), TestGUIPlug::kBypass);
  EXPECT_EQ(sw.GetBlend().mMethod, IChannelBlend::kBlendClobber);
  // Values of 0.5 and above go to 0 and values below go to 1, so 0.49 counts as off.
  for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}, std::pair{0.5, 0.0}, std::pair{0.49, 1.0}})
  {
    sw.SetValueFromPlug(from);
    sw.OnMouseDown(1, 1, &mod);
    EXPECT_EQ(sw.GetValue(), to) << from;
  }
  sw.Draw(gui);
  // Drawing leaves the frame untouched.
  EXPECT_TRUE(NoInk());
}

TEST_F(SwitchTest, RadioButtonsAreSpreadWithEqualGapsFromEitherEnd)
{
  const IBitmap button = Frames(4, 4, 2);  // 4 x 4 buttons
  const IRECT row(0, 0, 20, 4);
  // Three 4-pixel buttons in a 20-pixel row leave 8 pixels, which make two gaps of 4, so the
  // buttons start at 0, 8 and 16. With the reverse flag the first button sits at the far end.
  EXPECT_EQ(IRadioButtonsControl(&plug, row, TestGUIPlug::kMode, 3, button, kHorizontal).ButtonRECTs(),
            (std::vector<IRECT>{IRECT(0, 0, 4, 4), IRECT(8, 0, 12, 4), IRECT(16, 0, 20, 4)}));
  EXPECT_EQ(IRadioButtonsControl(&plug, row, TestGUIPlug::kMode, 3, button, kHorizontal, true).ButtonRECTs(),
            (std::vector<IRECT>{IRECT(16, 0, 20, 4), IRECT(8, 0, 12, 4), IRECT(0, 0, 4, 4)}));
  // With no direction given, the buttons stack from top to bottom, spaced the same way over a
  // height of 20.
  EXPECT_EQ(IRadioButtonsControl(&plug, IRECT(1, 2, 5, 22), TestGUIPlug::kMode, 3, button).ButtonRECTs(),
            (std::vector<IRECT>{IRECT(1, 2, 5, 6), IRECT(1, 10, 5, 14), IRECT(1, 18, 5, 22)}));
}

TEST_F(SwitchTest, ARadioButtonClickPicksItsValueAndOnlyThatButtonShowsOn)
{
  // 2 x 2 buttons over 8 pixels: gaps of one.
  IRadioButtonsControl radio(&plug, IRECT(0, 0, 8, 2), TestGUIPlug::kMode, 3, Frames(2, 2, 2), kHorizontal);
  // The buttons span x 0-2, 3-5 and 6-8, so x = 4 hits the middle one: index 1 of 3, value 1 / 2.
  radio.OnMouseDown(4, 1, &mod);
  EXPECT_EQ(radio.GetValue(), 0.5);
  EXPECT_EQ(radio.ActiveButton(), 1);
  radio.OnMouseDown(2, 1, &mod);  // a gap
  EXPECT_EQ(radio.GetValue(), 0.5);
  IMouseMod right = kRight;
  radio.OnMouseDown(7, 1, &right);  // asks instead of picking
  EXPECT_EQ(radio.GetValue(), 0.5);
  // Three clicks gave two pushes, both 0.5: neither the gap nor the right click changed the value.
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kMode, 0.5}, {TestGUIPlug::kMode, 0.5}}));

  // The active button draws frame 2 and the others frame 1, while the gaps at x 2 and 5 stay
  // black.
  radio.Draw(gui);
  const LICE_pixel expected[8] = {FrameWord(1), FrameWord(1), kBlack, FrameWord(2),
                                  FrameWord(2), kBlack,       FrameWord(1), FrameWord(1)};
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(At(x, 1), expected[x]) << x;
}

TEST_F(SwitchTest, AnOverlayShowsOnlyWhileOnAndHandsTheClicksToItsTargetWhileOff)
{
  const IRECT target(0, 0, 8, 8);
  IBitmapOverlayControl overlay(&plug, 2, 2, TestGUIPlug::kBypass, Frames(2, 2, 2), target);
  overlay.SetValueFromPlug(0.0);
  overlay.Draw(gui);
  // While off, the target rectangle is the whole given target area and nothing is drawn at the
  // bitmap's corner.
  EXPECT_EQ(overlay.GetTargetRECT(), target);
  EXPECT_EQ(At(2, 2), kBlack);

  overlay.SetValueFromPlug(1.0);
  overlay.Draw(gui);
  // While on, the target shrinks to the bitmap's own 2 x 2 rectangle and frame 2 shows.
  EXPECT_EQ(overlay.GetTargetRECT(), IRECT(2, 2, 4, 4));
  EXPECT_EQ(At(2, 2), FrameWord(2));
}
}  // namespace
