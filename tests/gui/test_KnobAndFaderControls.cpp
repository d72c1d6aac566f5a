/*
 * Drives fader and knob controls in an 8 by 8 headless editor frame, checking handle geometry, how
 * presses, drags and wheel steps map to values, and what each control draws. Every control is
 * built on the stack with the frame's plug and parameter kGain. mFromGUI counts the values sent to
 * the plug. Drawing tests compare the frame's ink map, or single pixels, against the expected
 * frame word.
 */
#include "gui/IFaderControl.h"
#include "gui/IKnobControl.h"
#include "gui/IKnobLineControl.h"
#include "gui/IKnobMultiControl.h"
#include "gui/IKnobRotaterControl.h"
#include "gui/IKnobRotatingMaskControl.h"
#include "tests/support/EditorFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;
using Picture = std::vector<std::string>;

class KnobTest : public EditorFrameTest<8, 8>
{
protected:
  // The left button alone, with shift, with control, and the right button alone.
  IMouseMod left{true, false};
  IMouseMod shift{true, false, true};
  IMouseMod control{true, false, false, true};
  IMouseMod right{false, true};
};

TEST_F(KnobTest, AFadersHandleMovesOverTheTrackLessItsOwnLength)
{
  // A 4 x 4 handle on a vertical track of 20 has 16 pixels of travel; 1 is
  // at the top.
  IFaderControl v(&plug, 2, 3, 20, TestGUIPlug::kGain, Frames(4, 4, 1));
  EXPECT_EQ(v.GetRECT(), IRECT(2, 3, 6, 23));
  EXPECT_EQ(v.GetHandleRECT(1.0), IRECT(2, 3, 6, 7));
  EXPECT_EQ(v.GetHandleRECT(0.0), IRECT(2, 19, 6, 23));
  // Value 0.3 puts the handle trunc(0.7 x 16) = 11 below the top, at y 3 + 11 = 14.
  EXPECT_EQ(v.GetHandleRECT(0.3), IRECT(2, 14, 6, 18));  // trunc(0.7 x 16) = 11
  v.SetValueFromPlug(0.5);
  EXPECT_EQ(v.GetHandleRECT(), IRECT(2, 11, 6, 15));

  IFaderControl h(&plug, 2, 3, 20, TestGUIPlug::kGain, Frames(4, 4, 1), kHorizontal);
  EXPECT_EQ(h.GetRECT(), IRECT(2, 3, 22, 7));
  // Horizontal runs from 0 at the left: x 2 + 4 = 6.
  EXPECT_EQ(h.GetHandleRECT(0.3), IRECT(6, 3, 10, 7));  // trunc(0.3 x 16) = 4
}

TEST_F(KnobTest, AFaderCentresItsHandleOnTheMouse)
{
  IFaderControl v(&plug, 2, 3, 20, TestGUIPlug::kGain, Frames(4, 4, 1));
  // y 13 is 10 into the track, and centring the 4-pixel handle takes off 2, so the value is 1 -
  // 8/16 = 0.5.
  v.OnMouseDown(4, 3 + 10, &left);  // 1 - (10 - 2) / 16
  EXPECT_EQ(v.GetValue(), 0.5);
  v.OnMouseDrag(4, 3 + 2, 0, -8, &left);  // handle at the top
  EXPECT_EQ(v.GetValue(), 1.0);
  // y 40 lies past the track's end, so the value is held at 0.
  v.OnMouseDrag(4, 40, 0, 35, &left);  // held to the range
  EXPECT_EQ(v.GetValue(), 0.0);
  v.OnMouseDown(4, 3 + 10, &right);  // asks instead of moving
  EXPECT_EQ(v.GetValue(), 0.0);
  // The press and the two drags sent values; the right press did not.
  EXPECT_EQ(plug.mFromGUI.size(), 3u);

  IFaderControl h(&plug, 2, 3, 20, TestGUIPlug::kGain, Frames(4, 4, 1), kHorizontal);
  // x 8 is 6 into the track, less half the handle, so the value is 4/16 = 0.25.
  h.OnMouseDown(2 + 2 + 4, 4, &left);  // 4 / 16
  EXPECT_EQ(h.GetValue(), 0.25);

  // A track no longer than its handle does not move.
  IFaderControl stuck(&plug, 0, 0, 4, TestGUIPlug::kGain, Frames(4, 4, 1));
  stuck.SetValueFromPlug(0.3);
  stuck.OnMouseDown(1, 1, &left);
  EXPECT_EQ(stuck.GetValue(), 0.3);
}

TEST_F(KnobTest, AFaderWithOnlyItsHandleHitIgnoresTheRestOfTheTrack)
{
  IFaderControl whole(&plug, 0, 0, 20, TestGUIPlug::kGain, Frames(4, 4, 1));
  // The final true limits hits to the handle. At value 1 the handle spans y 0 to 4, so y 2 hits
  // and y 15 does not.
  IFaderControl handle(&plug, 0, 0, 20, TestGUIPlug::kGain, Frames(4, 4, 1), kVertical, true);
  whole.SetValueFromPlug(1.0);
  handle.SetValueFromPlug(1.0);
  EXPECT_TRUE(handle.IsHit(1, 2));
  EXPECT_FALSE(handle.IsHit(1, 15));
  EXPECT_TRUE(whole.IsHit(1, 15));
}

TEST_F(KnobTest, AFaderDrawsTheHandlesFirstFrameWhereTheHandleIs)
{
  IFaderControl v(&plug, 1, 0, 8, TestGUIPlug::kGain, Frames(2, 2, 2));
  // A track of 8 less a handle of 2 leaves 6, so 0.5 puts the handle 3 rows down, at x 1 to 2 and
  // y 3 to 4.
  v.SetValueFromPlug(0.5);  // trunc(0.5 x 6) = 3 from the top
  v.Draw(gui);
  EXPECT_EQ(Ink(),
            (Picture{"........", "........", "........", ".##.....", ".##.....", "........", "........", "........"}));
  EXPECT_EQ(At(1, 3), FrameWord(1));
}

TEST_F(KnobTest, TheWheelStepsAHundredthOrAThousandthWithShiftOrControl)
{
  IFaderControl fader(&plug, 0, 0, 20, TestGUIPlug::kGain, Frames(4, 4, 1));
  IKnobControl knob(&plug, IRECT(0, 0, 10, 10), TestGUIPlug::kGain);
  for (IControl* c : {static_cast<IControl*>(&fader), static_cast<IControl*>(&knob)})
  {
    c->SetValueFromPlug(0.5);
    // Three steps of 0.01 give 0.53; with shift, -2 steps of 0.001 give 0.528; with control, one
    // step gives 0.529.
    c->OnMouseWheel(0, 0, &left, 3);
    EXPECT_DOUBLE_EQ(c->GetValue(), 0.53);
    c->OnMouseWheel(0, 0, &shift, -2);
    EXPECT_DOUBLE_EQ(c->GetValue(), 0.528);
    c->OnMouseWheel(0, 0, &control, 1);
    EXPECT_DOUBLE_EQ(c->GetValue(), 0.529);
  }
}

TEST_F(KnobTest, AKnobTurnsByTheDragOverItsSizeSlowedByTheGearing)
{
  // Up 10 of 50 pixels at gearing 4: 0.2 / 4.
  IKnobControl vertical(&plug, IRECT(0, 0, 10, 50), TestGUIPlug::kGain);
  vertical.SetValueFromPlug(0.5);
  // For a vertical knob dx is ignored: -10 over 50 is 0.2, and gearing 4 makes it 0.05.
  vertical.OnMouseDrag(0, 0, 3, -10, &left);
  EXPECT_DOUBLE_EQ(vertical.GetValue(), 0.55);
  // Ten rows down with shift is ten times finer: -0.005.
  vertical.OnMouseDrag(0, 0, 0, 10, &shift);  // ten times finer
  EXPECT_DOUBLE_EQ(vertical.GetValue(), 0.545);
  EXPECT_EQ(plug.mFromGUI.size(), 2u);

  IKnobControl horizontal(&plug, IRECT(0, 0, 50, 10), TestGUIPlug::kGain, kHorizontal, 2.0);
  horizontal.SetValueFromPlug(0.5);
  // For a horizontal knob dy is ignored: 10 over 50 is 0.2, and gearing 2 makes it 0.1.
  horizontal.OnMouseDrag(0, 0, 10, -30, &left);
  EXPECT_DOUBLE_EQ(horizontal.GetValue(), 0.6);
}

TEST_F(KnobTest, ALineKnobDrawsItsValuesAngleFromTheCentre)
{
  // Outer radius 0 is half the width: 4 from the centre (4, 4).
  const IColor white = kColorWhite;
  // The last two values are the angles for values 0 and 1. Drawn at both, the picture shows one
  // line straight up and one straight right from the centre.
  IKnobLineControl knob(&plug, IRECT(0, 0, 8, 8), TestGUIPlug::kGain, &white, 1.0, 0.0, 0.0f,
                        static_cast<float>(kPi / 2.0));
  EXPECT_EQ(knob.GetBlend().mMethod, IChannelBlend::kBlendClobber);
  knob.SetValueFromPlug(0.0);
  knob.Draw(gui);
  knob.SetValueFromPlug(1.0);
  EXPECT_FLOAT_EQ(knob.Angle(), static_cast<float>(kPi / 2.0));
  knob.Draw(gui);
  EXPECT_EQ(Ink(),
            (Picture{"....#...", "....#...", "....#...", "....#...", ".....###", "........", "........", "........"}));
}

TEST_F(KnobTest, BitmapKnobsDrawTheirValuesFrameOrTurnTheirImage)
{
  // The knob takes its size from the 2 x 2 frame at (2, 2). Value 1 picks the last of the 3
  // frames.
  IKnobMultiControl multi(&plug, 2, 2, TestGUIPlug::kGain, Frames(2, 2, 3));
  EXPECT_EQ(multi.GetRECT(), IRECT(2, 2, 4, 4));
  multi.SetValueFromPlug(1.0);
  multi.Draw(gui);
  EXPECT_EQ(At(2, 2), FrameWord(3));

  // From -1 to 2, value 1/3 gives -1 + 3 x 1/3 = 0, so the image is drawn unturned.
  IKnobRotaterControl rotater(&plug, 4, 4, TestGUIPlug::kGain, Frames(2, 2, 1), -1.0, 2.0);
  rotater.SetValueFromPlug(1.0 / 3.0);
  EXPECT_NEAR(rotater.Angle(), 0.0, 1e-12);
  rotater.Draw(gui);  // upright, centred on (5, 5)
  EXPECT_EQ(At(4, 4), FrameWord(1));
  EXPECT_EQ(At(5, 5), FrameWord(1));
  EXPECT_EQ(At(6, 6), kBlack);

  IKnobRotatingMaskControl mask(&plug, 0, 5, TestGUIPlug::kGain, Frames(3, 3, 1), Frames(3, 3, 1),
                                Frames(3, 3, 1), -135.0, 135.0);
  EXPECT_EQ(mask.GetRECT(), IRECT(0, 5, 3, 8));
  mask.SetValueFromPlug(0.75);
  // -135 + 0.75 x 270 = 67.5 degrees.
  EXPECT_DOUBLE_EQ(mask.AngleDegrees(), 67.5);
}
}  // namespace
