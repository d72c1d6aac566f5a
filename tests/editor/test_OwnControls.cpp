/*
 * Tests for the editor's own bitmap, switch, slider, drag-button, text and meter controls: how
 * they pick a frame, how they size themselves and follow a rescale, and what they send when
 * clicked, dragged or wheeled. The fixture's test plug-in keeps the commands and GUI parameter
 * changes it receives in mCommands and mFromGUI. Through mOnCommand, a test can also read a
 * control's gesture state during each command. Tests that check a slider's or a meter's geometry
 * call Rescale(1.0) after attaching it and before reading positions or rectangles.
 */
#include "editor/EditorBitmaps.h"
#include "editor/EditorControlLayout.h"
#include "editor/IBackgroundControl.h"
#include "editor/IBitmapControlClick1.h"
#include "editor/IBitmapControlExt.h"
#include "editor/IBitmapControlGRMeter.h"
#include "editor/IBitmapControlSlider2.h"
#include "editor/IClickControl.h"
#include "editor/IDragButton.h"
#include "editor/ISwitchControl_Ext.h"
#include "editor/ISwitchControl_ExtActive1.h"
#include "editor/ITextControlClick.h"
#include "editor/ITextControlExt.h"
#include "tests/editor/EditorControlsFixture.h"
#include "tests/support/GuiEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace GuiEvents;
using Plug = EditorControlsTestPlug;

// The command the sliders under test send; each recorded report must carry it.
constexpr int kCommand = 142;

// Black for a band that is on, gray for one that is off; the tests tell the two label styles apart
// by colour only.
const IText kActiveStyle(15, IColor(255, 0, 0, 0), "Verdana", IText::kStyleBold);
const IText kInactiveStyle(15, IColor(255, 127, 127, 127), "Verdana", IText::kStyleBold);
// Size 13, so the one-point-smaller rule can be seen before and after a rescale.
const IText kMeterStyle(13, IColor(255, 255, 255, 255));

class OwnControls : public EditorControlsFixture
{
protected:
  // Everything a command's handler could read of a gesture control.
  struct Seen
  {
    // The number passed to the handler; the other fields are read from the control during that
    // same call.
    int command;
    bool inDrag, inWheel;
    int amount;
    // Only the slider has a position; drag-button reports leave it at 0.0.
    double position;
  };
  void RecordSlider(const IBitmapControlSlider2* s)
  {
    // The hook runs inside the control's send, so InDrag and InWheel show that event's flags; the
    // tests then check the flags are clear once the event is over.
    plug.mOnCommand = [this, s](int cmd) {
      seen.push_back({cmd, s->InDrag(), s->InWheel(), s->GetWheelAmount(), s->GetPosition()});
    };
  }
  void RecordDragButton(const IDragButton* b)
  {
    plug.mOnCommand = [this, b](int cmd) {
      seen.push_back({cmd, b->InDrag(), b->InWheel(), b->GetAmount(), 0.0});
    };
  }

  // One entry per command, in the order the controls sent them.
  std::vector<Seen> seen;
  TestImage modeImage{60, 132, 3, kImgSimpleKnob};        // 30 x 22, Off / Static / Dynamic
  TestImage twoStates{32, 64, 2, kImgSoloKnob};           // 16 x 16
  TestImage oneState{32, 32, 1, kImgLinkEQ};              // 16 x 16
  TestImage sliderImage{64, 360, 1, kImgMeterSlider};     // 32 x 180
  TestImage dragImage{60, 96, 2, kImgThresholdChange};    // 30 x 24
};

TEST(FrameOfValue, NearestFrameHeldWithinTheImage)
{
  // Cases for frame counts 0, 1, 3 and 11.
  const struct
  {
    int frames;
    double value;
    int frame;
  } cases[] = {{1, 0.7, 1},  {0, 1.0, 1},  {3, 0.0, 1},  {3, 0.24, 1}, {3, 0.25, 2}, {3, 0.5, 2},
               {3, 1.0, 3},  {3, 1.3, 3},  {3, -0.2, 1}, {3, -1.0, 1}, {11, 0.96, 11}, {11, 0.94, 10}};
  // The frame is value x (frames - 1) rounded, plus one, held to 1..frames: with 3 frames 0.24
  // gives 0.48, frame 1, and 0.25 gives 0.5, frame 2; with 11 frames 0.94 gives 9.4, frame 10, and
  // 0.96 gives 9.6, frame 11; no frames gives 1.
  for (const auto& c : cases)
    EXPECT_EQ(FrameOfValue(c.frames, c.value), c.frame) << c.frames << " " << c.value;
}

TEST(ScaledBitmapSize, TruncatedAtTheResolutionThenAtTheScale)
{
  // 61 / 2 truncates to 30 and 45 / 2 to 22 before scaling: 30 x 1.5 is 45, 22 x 1.5 is 33, 30 x
  // 0.75 is 22.5 and truncates to 22, and 22 x 2 is 44.
  const IBitmap odd(61, 45, nullptr, 1, false, 1, 2.0, 2.0);  // 30 x 22 at 100 %
  EXPECT_EQ(ScaledBitmapWidth(odd, 1.5), 45);
  EXPECT_EQ(ScaledBitmapHeight(odd, 1.5), 33);
  EXPECT_EQ(ScaledBitmapWidth(odd, 0.75), 22);
  EXPECT_EQ(ScaledBitmapHeight(odd, 2.0), 44);
}

TEST_F(OwnControls, BitmapControlsTakeOneFramesSizeAndFollowTheScale)
{
  // One frame is 60 / 2 wide and 132 / 3 / 2 high.
  auto* c = Attach(new IBitmapControlExt(&plug, 67, 422, &modeImage.handle));
  EXPECT_EQ(c->GetRECT(), IRECT(67, 422, 97, 444));
  EXPECT_EQ(c->GetDefaultValue(), -1.0);
  // At 1.5, 67 becomes 100 (100.5 truncated) and 422 becomes 633; one 45 x 33 frame gives the 145
  // and 666 edges, and three such frames make the scaled image 99 high.
  Rescale(1.5);
  EXPECT_EQ(c->GetRECT(), IRECT(100, 633, 145, 666));
  EXPECT_EQ(c->GetBitmap().W, 45);
  EXPECT_EQ(c->GetBitmap().H, 99);
  EXPECT_EQ(c->GetBitmap().N, 3);
  EXPECT_EQ(c->GetBitmapUnscaled().H, 132);
}

TEST_F(OwnControls, SwitchStepsThroughItsFramesAndWraps)
{
  auto* three = Attach(new ISwitchControl_Ext(&plug, 100, 100, Plug::kActive, &modeImage.handle));
  std::vector<double> values;
  // From 0, each click steps by 0.5 whatever the button or keys: 0.5, then 1.0 with the right
  // button, then a wrap to 0.0, then 0.5; 0.5 is parameter value 1.
  for (int i = 0; i < 4; ++i)
  {
    Click(*gui, 110, 110, i == 1 ? Right() : Left(false, true, true));
    values.push_back(three->GetValue());
  }
  EXPECT_EQ(values, (std::vector<double>{0.5, 1.0, 0.0, 0.5}));
  EXPECT_EQ(plug.GetParam(Plug::kActive)->Int(), 1);
  // The second press of a double click steps again.
  DoubleClick(*gui, 110, 110);
  EXPECT_EQ(three->GetValue(), 0.0);
}

TEST_F(OwnControls, OneFrameSwitchAddsAWholeStep)
{
  // With a single frame the step is 1.0, so two clicks go from 0 to 1 and wrap back to 0.
  auto* one = Attach(new ISwitchControl_Ext(&plug, 100, 100, Plug::kActive, &oneState.handle));
  Click(*gui, 105, 105);
  EXPECT_EQ(one->GetValue(), 1.0);
  Click(*gui, 105, 105);
  EXPECT_EQ(one->GetValue(), 0.0);
}

TEST_F(OwnControls, BandModeSwitchTable)
{
  enum
  {
    Off,
    Static,
    Dynamic
  };
  const struct
  {
    int from;
    IMouseMod mod;
    int to;
    const char* name;
  } cases[] = {
    {Off, Left(), Static, "left click steps forward"},
    {Static, Left(), Dynamic, "left click steps forward"},
    {Dynamic, Left(), Off, "left click wraps"},
    {Static, Left(true), Dynamic, "Shift does not matter"},
    {Off, Right(), Dynamic, "right click wraps back to the last"},
    {Dynamic, Right(), Static, "right click steps back"},
    {Static, Right(), Off, "right click steps back"},
    {Off, Left(false, true), Static, "Control: Off to Static"},
    {Static, Left(false, true), Off, "Control: Static to Off"},
    {Dynamic, Left(false, true), Off, "Control: Dynamic to Off"},
    {Off, Left(false, false, true), Dynamic, "Option: Off to Dynamic"},
    {Dynamic, Left(false, false, true), Off, "Option: Dynamic to Off"},
    {Static, Left(false, false, true), Off, "Option: Static to Off"},
    {Off, Left(false, true, true), Static, "Control wins over Option"},
    {Off, CommandLeft(), Static, "Command-click is a left click"},
    {Static, Right(false, true), Off, "right click ignores Control"},
  };
  auto* sw = Attach(new ISwitchControl_ExtActive1(&plug, 68, 420, Plug::kActive, &modeImage.handle,
                                                  &kActiveStyle, &kInactiveStyle, "3"));
  for (const auto& c : cases)
  {
    // The host sets the starting mode, and the list is cleared, so only the click's own change is
    // counted.
    SetFromHost(Plug::kActive, c.from);
    plug.mFromGUI.clear();
    Click(*gui, 70, 425, c.mod);
    EXPECT_EQ(plug.GetParam(Plug::kActive)->Int(), c.to) << c.name << " from " << c.from;
    EXPECT_EQ(plug.mFromGUI.size(), 1u) << c.name;
    // The control holds mode / 2: Static is 0.5 and Dynamic 1.0.
    EXPECT_EQ(sw->GetValue(), c.to / 2.0) << c.name;
  }
}

TEST_F(OwnControls, BandNumberIsDrawnInTheInactiveStyleExactlyWhileOff)
{
  auto* sw = Attach(new ISwitchControl_ExtActive1(&plug, 68, 420, Plug::kActive, &modeImage.handle,
                                                  &kActiveStyle, &kInactiveStyle, "3"));
  EXPECT_STREQ(sw->GetLabel(), "3");
  for (int mode : {0, 1, 2})
  {
    SetFromHost(Plug::kActive, mode);
    EXPECT_EQ(sw->LabelStyle().mColor, mode == 0 ? kInactiveStyle.mColor : kActiveStyle.mColor) << mode;
  }
  // The 15-point style doubles to 30, and a later change of mode from the host keeps the scaled
  // size.
  Rescale(2.0);
  EXPECT_EQ(sw->LabelStyle().mSize, 30);
  SetFromHost(Plug::kActive, 0.0);
  EXPECT_EQ(sw->LabelStyle().mSize, 30);
}

TEST_F(OwnControls, LabelIsCutToTwentyThreeCharacters)
{
  auto* sw = Attach(new ISwitchControl_ExtActive1(&plug, 0, 0, Plug::kActive, &modeImage.handle,
                                                  &kActiveStyle, &kInactiveStyle,
                                                  "abcdefghijklmnopqrstuvwxyz"));
  // The first 23 characters are kept.
  EXPECT_STREQ(sw->GetLabel(), "abcdefghijklmnopqrstuvw");
}

TEST_F(OwnControls, SliderReportsEachDragAndWheelTurnAsOneCommand)
{
  // 180 high from y 489.
  auto* s = Attach(new IBitmapControlSlider2(&plug, 141, 489, &sliderImage.handle, kCommand, kColorYellow));
  Rescale(1.0);
  RecordSlider(s);
  // Positions run from the top of the 180-high strip: y 534 is 45 down, 0.25, and y 579 is 90
  // down, 0.5.
  Press(*gui, 150, 534);     // a quarter down
  Drag(*gui, 150, 579);      // half
  // Above the top the position goes negative and is not clamped: 450 - 489 is -39, or -39/180.
  Drag(*gui, 150, 450);      // above the top
  Release(*gui, 150, 450);
  Wheel(*gui, 150, 600, 2);
  // The press and the two drags are reported, and so is the wheel; the release sends nothing.
  ASSERT_EQ(seen.size(), 4u);
  const double positions[] = {0.25, 0.5, -39.0 / 180.0};
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(seen[i].command, kCommand);
    EXPECT_TRUE(seen[i].inDrag);
    EXPECT_FALSE(seen[i].inWheel);
    EXPECT_DOUBLE_EQ(seen[i].position, positions[i]) << i;
  }
  EXPECT_TRUE(seen[3].inWheel);
  EXPECT_FALSE(seen[3].inDrag);
  EXPECT_EQ(seen[3].amount, -2);  // the slider negates the wheel
  EXPECT_FALSE(s->InDrag());
  EXPECT_FALSE(s->InWheel());
  // The slider itself never moves.
  EXPECT_EQ(s->GetValue(), 0.0);
}

TEST_F(OwnControls, SliderOptionClickIsTheTopAndDoubleClickNothing)
{
  auto* s = Attach(new IBitmapControlSlider2(&plug, 141, 489, &sliderImage.handle, kCommand, kColorYellow));
  Rescale(1.0);
  RecordSlider(s);
  // Option-click reports the top, 0.0, though y 600 lies 111 rows down the strip.
  Click(*gui, 150, 600, Left(false, false, true));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].position, 0.0);
  seen.clear();
  gui->OnMouseDblClick(150, 600, nullptr);
  EXPECT_TRUE(seen.empty());
}

TEST_F(OwnControls, SliderLineSitsAtTheValuesShareFromTheTop)
{
  auto* s = Attach(new IBitmapControlSlider2(&plug, 141, 453, &sliderImage.handle, -1, kColorGray));
  Rescale(1.0);
  // The line is the top plus value x 180, truncated: 0.5 gives 453 + 90, and 0.999 gives 179.82,
  // so 632 rather than 633.
  for (const auto& [value, y] : std::vector<std::pair<double, int>>{{0.0, 453}, {0.5, 543}, {1.0, 633}, {0.999, 632}})
  {
    s->SetValueFromPlug(value);
    EXPECT_EQ(s->LineY(), y) << value;
  }
}

TEST_F(OwnControls, DragButtonSendsDragsAndWheelTurnsButNotThePress)
{
  auto* b = Attach(new IDragButton(&plug, 987, 492, &dragImage.handle, 129));
  RecordDragButton(b);
  // The press shows the pressed frame but sends nothing.
  Press(*gui, 990, 500);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(b->GetValue(), 1.0);
  EXPECT_EQ(b->Frame(), 2);
  // Each drag sends the vertical move since the last point, and x is ignored: 500 to 493 is -7,
  // then 493 to 497 is +4.
  Drag(*gui, 990, 493);
  Drag(*gui, 995, 497);
  Release(*gui, 995, 497);
  EXPECT_EQ(b->GetValue(), 0.0);
  Wheel(*gui, 990, 500, -3);
  // The double click sends nothing, and no parameter change ever leaves the button.
  gui->OnMouseDblClick(990, 500, nullptr);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].inDrag);
  EXPECT_EQ(seen[0].amount, -7);
  EXPECT_EQ(seen[1].amount, 4);
  EXPECT_TRUE(seen[2].inWheel);
  EXPECT_FALSE(seen[2].inDrag);
  EXPECT_EQ(seen[2].amount, -3);  // the drag button keeps the wheel's sign
  EXPECT_FALSE(b->InDrag());
  EXPECT_FALSE(b->InWheel());
  EXPECT_TRUE(plug.mFromGUI.empty());
}

TEST_F(OwnControls, PushButtonSendsOnEveryPressAndAgainOnTheDoubleClick)
{
  auto* b = Attach(new IClickControl(&plug, 1021, 420, 125, &twoStates.handle));
  // The right button presses it too, and the press, not the release, sends 125.
  Press(*gui, 1025, 425, Right());
  EXPECT_EQ(plug.mCommands, std::vector<int>{125});
  EXPECT_EQ(b->GetValue(), 1.0);
  Release(*gui, 1025, 425);
  EXPECT_EQ(b->GetValue(), 0.0);
  // The double click's first press sends once and its second press sends again.
  DoubleClick(*gui, 1025, 425);
  EXPECT_EQ(plug.mCommands, (std::vector<int>{125, 125, 125}));
}

TEST_F(OwnControls, ANegativeCommandSendsNothing)
{
  Attach(new IClickControl(&plug, 0, 0, -1, &twoStates.handle));
  auto* s = Attach(new IBitmapControlSlider2(&plug, 100, 0, &sliderImage.handle, -1, kColorGray));
  Rescale(1.0);
  Click(*gui, 5, 5);
  Click(*gui, 105, 5);
  Wheel(*gui, 105, 5, 1);
  EXPECT_TRUE(plug.mCommands.empty());
  // With no command to send, the slider still tracks where the mouse went: y 5 is 5/180 of the
  // strip.
  EXPECT_DOUBLE_EQ(s->GetPosition(), 5.0 / 180.0);
}

TEST_F(OwnControls, BackgroundTakesNoPartInAnyGesture)
{
  TestImage picture(40, 20, 1, kImgBackground);
  auto* bg = Attach(new IBackgroundControl(&plug, &picture.handle));
  // Sized from its 40 x 20 image at half resolution.
  EXPECT_EQ(bg->GetRECT(), IRECT(0, 0, 20, 10));
  bg->SetValueFromPlug(0.5);  // gives it a default
  bg->SetValueFromPlug(0.8);
  DoubleClick(*gui, 5, 5);
  Click(*gui, 5, 5, Right());
  // Neither gesture changes the value set from the plug-in, and no text entry opens.
  EXPECT_EQ(bg->GetValue(), 0.8);
  EXPECT_TRUE(plug.mFromGUI.empty());
  EXPECT_TRUE(gui->mTextEntries.empty());
}

TEST_F(OwnControls, TextsDrawOnePointSmallerUntilTheFirstRescale)
{
  auto* t = Attach(new ITextControlExt(&plug, IRECT(142, 670, 172, 682), &kMeterStyle, "-inf"));
  EXPECT_EQ(t->GetRECT(), IRECT(142, 670, 172, 682));
  EXPECT_STREQ(t->GetTextStr(), "-inf");
  // One point under the style's 13 until the first rescale.
  EXPECT_EQ(t->GetText()->mSize, 12);
  Rescale(1.0);
  EXPECT_EQ(t->GetText()->mSize, 13);
  Rescale(1.5);
  // 13 x 1.5 is 19.5, truncated to 19; the rectangle's edges scale by 1.5 the same way.
  EXPECT_EQ(t->GetText()->mSize, 19);
  EXPECT_EQ(t->GetRECT(), IRECT(213, 1005, 258, 1023));
}

TEST_F(OwnControls, ClickableTextSendsWithAnyButtonAndFadesWhenGrayed)
{
  auto* t = Attach(new ITextControlClick(&plug, IRECT(142, 670, 172, 682), &kMeterStyle, "0.0", 141));
  Click(*gui, 150, 675);
  Click(*gui, 150, 675, Right());
  EXPECT_EQ(plug.mCommands, (std::vector<int>{141, 141}));
  EXPECT_EQ(t->DrawnStyle().mColor.A, 255);
  t->GrayOut(true);
  // Grayed text is drawn at alpha 127.
  EXPECT_EQ(t->DrawnStyle().mColor.A, 127);
  // Grayed controls are passed over by the mouse.
  Click(*gui, 150, 675);
  EXPECT_EQ(plug.mCommands.size(), 2u);
  // The text the meter display sets goes where a text control keeps it.
  t->SetTextFromPlug("-3.5");
  EXPECT_STREQ(t->GetTextStr(), "-3.5");
}

class Meters : public OwnControls
{
protected:
  // Strips and backgrounds 216 high at 100 % (-60 .. +12 dB).
  TestImage strip{64, 432, 1, kImgMeterGRActive};
  TestImage bg1{64, 432, 1, kImgMeterGRBackground1};
  TestImage bg2{64, 432, 1, kImgMeterGRBackground2};
  TestImage bg3{64, 432, 1, kImgMeterGRBackground3};
  TestImage levelStrip{64, 432, 1, kImgMeterInActive};
  TestImage levelBg{64, 432, 1, kImgMeterInBackground};

  IBitmapControlGRMeter* AddGRMeter(int command = -1)
  {
    // One background for each meter mode 0 to 2, with a range of -60 to +12 dB.
    const IBitmap* bgs[] = {&bg1.handle, &bg2.handle, &bg3.handle};
    auto* m = Attach(new IBitmapControlGRMeter(&plug, 179, 453, &strip.handle, command, bgs, -60.0, 12.0));
    Rescale(1.0);
    return m;
  }
  IBitmapControlClick1* AddLevelBar(bool fromBottom, int command = -1)
  {
    auto* m = Attach(new IBitmapControlClick1(&plug, 141, 453, &levelStrip.handle, command, &levelBg.handle, fromBottom));
    Rescale(1.0);
    return m;
  }
};

TEST_F(Meters, GainReductionStripRunsFromTheZeroLineToTheValue)
{
  auto* m = AddGRMeter();
  ASSERT_EQ(m->GetBitmap().H, 216);
  // (-60 / 72 + 1) x 216 in double precision falls just short of 36.
  EXPECT_EQ(m->ZeroLine(), 35);
  const struct
  {
    double value;
    int top, bottom;
  } cases[] = {
    {60.0 / 72.0, 35, 35},   // 0 dB of reduction: no strip
    {48.0 / 72.0, 35, 72},   // -12 dB: below the zero line
    {0.0, 35, 216},          // -60 dB and beyond
    {1.0, 0, 35},            // +12 dB: above it
  };
  for (const auto& c : cases)
  {
    m->SetValueFromPlug(c.value);
    int srcY = -1;
    const IRECT r = m->StripRECT(&srcY);
    EXPECT_EQ(r, IRECT(179, 453 + c.top, 211, 453 + c.bottom)) << c.value;
    EXPECT_EQ(srcY, c.top) << c.value;
  }
}

TEST_F(Meters, GainReductionBackgroundFollowsTheMeterMode)
{
  auto* m = AddGRMeter();
  const LICE_IBitmap* scaled[3];
  for (int mode = 0; mode < 3; ++mode)
  {
    m->SetMeterMode(mode);
    ASSERT_NE(m->Background(), nullptr);
    EXPECT_EQ(m->Background()->H, 216);
    // The scaled images' data pointers differ, so each mode draws its own background.
    scaled[mode] = m->Background()->mData;
  }
  EXPECT_NE(scaled[0], scaled[1]);
  EXPECT_NE(scaled[1], scaled[2]);
  // A mode outside 0..2 leaves no background.
  for (int mode : {3, -1})
  {
    m->SetMeterMode(mode);
    EXPECT_EQ(m->Background(), nullptr) << mode;
  }
}

TEST_F(Meters, LevelBarFillsFromTheBottomOrTheTop)
{
  auto* up = AddLevelBar(true);
  int srcY = -1;
  up->SetValueFromPlug(0.25);
  // A quarter of 216 is 54 rows; from the bottom these start at row 162, the same row of the
  // image.
  EXPECT_EQ(up->FillRECT(&srcY), IRECT(141, 453 + 162, 173, 453 + 216));
  EXPECT_EQ(srcY, 162);
  up->SetValueFromPlug(0.0);
  EXPECT_EQ(up->FillRECT(&srcY).H(), 0);

  auto* down = AddLevelBar(false);
  down->SetValueFromPlug(0.25);
  // From the top, the same 54 rows start at row 0.
  EXPECT_EQ(down->FillRECT(&srcY), IRECT(141, 453, 173, 453 + 54));
  EXPECT_EQ(srcY, 0);
  down->SetValueFromPlug(0.0);
  EXPECT_EQ(down->FillRECT(&srcY).H(), 0);
}

TEST_F(Meters, MetersSendTheirCommandWhateverTheButton)
{
  AddLevelBar(true, 158);
  // The right button sends the level bar's command too.
  Click(*gui, 150, 500, Right());
  AddGRMeter(160);
  Click(*gui, 185, 500);
  EXPECT_EQ(plug.mCommands, (std::vector<int>{158, 160}));
}
}  // namespace
