/*
 * Checks the plain, Hz and stepped value-bar controls attached to a test plug-in through
 * EditorControlsFixture. Each test builds a bar with common arguments, sets a value as the host
 * would, and replays synthesized mouse, wheel or key-modifier events from GuiEvents. It then reads
 * the values the plug-in received in plug.mFromGUI, or the parameter itself. Further tests check
 * cursor hiding, the mouse-down flag during a stepped wheel turn, right-click prompts and menus,
 * rectangles and text size under rescaling, the Hz text, the bar's fill rectangle and grayed-out
 * drawing.
 */
#include "editor/EditorBitmaps.h"
#include "editor/IParameterButton_ColoredBar.h"
#include "editor/IParameterButton_ColoredBarHz.h"
#include "editor/IParameterButton_ColoredBarStepped.h"
#include "tests/editor/EditorControlsFixture.h"
#include "tests/support/GuiEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using namespace GuiEvents;
using Plug = EditorControlsTestPlug;

// The bars' common arguments: background 70 x 24 at 100 %, 13-point white
// text, bar drawn, vertical drags, gearing 8 (one bar height moves the
// value by 1/40 of its range).
const IColor kSideColor(255, 69, 69, 69);
const IText kBarStyle(13, IColor(255, 255, 255, 255), "Verdana", IText::kStyleNormal);
constexpr double kGearing = 8.0;
constexpr int kSpare = 30;
// These are the stepped bar's wheel steps: plain, with Shift and with Control.
constexpr double kStep = 1.0, kStepShift = 0.1, kStepControl = 3.0;

// Where the tests put their bar, and a point on it.
constexpr int kX = 980, kY = 65, kBarH = 24;
// The point lies inside the bar, 20 pixels right of and 10 below its top-left corner.
constexpr int kPX = kX + 20, kPY = kY + 10;

class ValueBars : public EditorControlsFixture
{
protected:
  // Each helper builds one kind of bar with the shared arguments and attaches it to the fixture's
  // GUI.
  IParameterButton_ColoredBar* AddBar(int paramIdx, int x = kX, int y = kY)
  {
    return Attach(new IParameterButton_ColoredBar(&plug, x, y, paramIdx, &background.handle,
                                                  &kBarStyle, kSideColor, true, false, false,
                                                  IKnobControlExt::kDragVertical, kGearing));
  }
  IParameterButton_ColoredBarHz* AddHzBar(int paramIdx)
  {
    return Attach(new IParameterButton_ColoredBarHz(&plug, kX, kY, paramIdx, &background.handle,
                                                    &kBarStyle, kSideColor, true, false, false,
                                                    IKnobControlExt::kDragVertical, kGearing));
  }
  IParameterButton_ColoredBarStepped* AddSteppedBar(int paramIdx)
  {
    return Attach(new IParameterButton_ColoredBarStepped(
      &plug, kX, kY, paramIdx, &background.handle, &kBarStyle, kSideColor, true, false, false,
      IKnobControlExt::kDragVertical, kGearing, kSpare, kStep, kStepShift, kStepControl));
  }

  // The bars draw from this background bitmap; the grayed-out test repaints its pixels.
  TestImage background{140, 48, 1, kImgSimpleParameter};
};

struct Gesture
{
  const char* name;
  std::function<void(IGraphics&)> act;
  double expected;  // plain value the plug-in ends with
};

TEST_F(ValueBars, MixBarGesturesFromFifty)
{
  // Range 0 .. 100, default 100: a bar height is 2.5, Shift 0.25, Control 5;
  // a wheel step 1 (Shift 0.1, Control 5).
  const Gesture gestures[] = {
    {"drag up one bar height", [](IGraphics& g) { DragGesture(g, kPX, kPY, kPX, kPY - kBarH); }, 52.5},
    {"drag down one bar height", [](IGraphics& g) { DragGesture(g, kPX, kPY, kPX, kPY + kBarH); }, 47.5},
    {"Shift drag", [](IGraphics& g) { DragGesture(g, kPX, kPY, kPX, kPY - kBarH, Left(true)); }, 50.25},
    {"Control drag", [](IGraphics& g) { DragGesture(g, kPX, kPY, kPX, kPY - kBarH, Left(false, true)); }, 55.0},
    {"Shift wins over Control", [](IGraphics& g) { DragGesture(g, kPX, kPY, kPX, kPY - kBarH, Left(true, true)); }, 50.25},
    {"horizontal drag", [](IGraphics& g) { DragGesture(g, kPX, kPY, kPX + 30, kPY); }, 50.0},
    {"drag far beyond the top", [](IGraphics& g) { DragGesture(g, kPX, kPY, kPX, kPY - 40 * kBarH); }, 100.0},
    {"wheel +1", [](IGraphics& g) { Wheel(g, kPX, kPY, 1); }, 51.0},
    {"wheel -2", [](IGraphics& g) { Wheel(g, kPX, kPY, -2); }, 48.0},
    {"Shift wheel +1", [](IGraphics& g) { Wheel(g, kPX, kPY, 1, Left(true)); }, 50.1},
    {"Control wheel +1", [](IGraphics& g) { Wheel(g, kPX, kPY, 1, Left(false, true)); }, 55.0},
    {"Option-click", [](IGraphics& g) { Click(g, kPX, kPY, Left(false, false, true)); }, 100.0},
    {"double click", [](IGraphics& g) { DoubleClick(g, kPX, kPY); }, 100.0},
  };
  // Every gesture starts again from 50 with an empty record, so each expectation stands alone.
  AddBar(Plug::kMix);
  for (const Gesture& c : gestures)
  {
    SetFromHost(Plug::kMix, 50.0);
    plug.mFromGUI.clear();
    c.act(*gui);
    ASSERT_FALSE(plug.mFromGUI.empty()) << c.name;
    // A 24-pixel drag is one bar height: 100 / 40 = 2.5. Shift gives a tenth of that and Control
    // double, and Shift wins when both are held. Far drags clamp at 100, and Option-click or
    // double click restores the default of 100.
    EXPECT_NEAR(plug.LastPlainFromGUI(Plug::kMix), c.expected, 1e-9) << c.name;
    EXPECT_NEAR(plug.GetParam(Plug::kMix)->Value(), c.expected, 1e-9) << c.name;
  }
}

TEST_F(ValueBars, APressHandsTheValueOverOnceUnchangedWithTheCursorHidden)
{
  AddBar(Plug::kMix);
  SetFromHost(Plug::kMix, 50.0);
  // The press sends the current value once, at normalized 0.5, and hides the cursor. The release
  // shows it again, each exactly once.
  Press(*gui, kPX, kPY);
  ASSERT_EQ(plug.mFromGUI.size(), 1u);
  EXPECT_EQ(plug.mFromGUI[0].normalized, 0.5);
  EXPECT_FALSE(gui->mCursorVisible);
  Drag(*gui, kPX, kPY - 5);
  EXPECT_FALSE(gui->mCursorVisible);
  Release(*gui, kPX, kPY - 5);
  EXPECT_TRUE(gui->mCursorVisible);
  EXPECT_EQ(gui->mCursorHides, 1);
  EXPECT_EQ(gui->mCursorShows, 1);
}

TEST_F(ValueBars, SteppedOutputGainWheelFromTwelvePointThreeFour)
{
  // The value is first put on the step grid (12 for 1.0, 12.3 for 0.1, 12
  // for 3.0), then moved by whole steps.
  const Gesture gestures[] = {
    {"+1", [](IGraphics& g) { Wheel(g, kPX, kPY, 1); }, 13.0},
    {"-1", [](IGraphics& g) { Wheel(g, kPX, kPY, -1); }, 11.0},
    {"Shift +1", [](IGraphics& g) { Wheel(g, kPX, kPY, 1, Left(true)); }, 12.4},
    {"Control +1", [](IGraphics& g) { Wheel(g, kPX, kPY, 1, Left(false, true)); }, 15.0},
    {"Control -1", [](IGraphics& g) { Wheel(g, kPX, kPY, -1, Left(false, true)); }, 9.0},
    {"+40 stops at the top", [](IGraphics& g) { Wheel(g, kPX, kPY, 40); }, 48.0},
    // Drags are the bars' common ones: 1/40 of 96 dB a bar height.
    {"drag up one bar height", [](IGraphics& g) { DragGesture(g, kPX, kPY, kPX, kPY - kBarH); }, 14.74},
  };
  AddSteppedBar(Plug::kOutputGain);
  for (const Gesture& c : gestures)
  {
    // Control +1 snaps 12.34 to 12 and adds 3, giving 15. +40 would reach 52 but stops at the top
    // of 48. A drag moves 96 / 40 = 2.4 dB from 12.34, giving 14.74.
    SetFromHost(Plug::kOutputGain, 12.34);
    plug.mFromGUI.clear();
    c.act(*gui);
    EXPECT_NEAR(plug.LastPlainFromGUI(Plug::kOutputGain), c.expected, 1e-9) << c.name;
  }
}

TEST_F(ValueBars, SteppedWheelIsAMouseEditForTheHandlerAndLeavesTheFlagAsItFoundIt)
{
  AddSteppedBar(Plug::kOutputGain);
  SetFromHost(Plug::kOutputGain, 0.0);
  Wheel(*gui, kPX, kPY, 1);
  ASSERT_EQ(plug.mFromGUI.size(), 1u);
  // The handler sees the wheel turn as a mouse edit, yet the GUI's mouse-down flag is false again
  // afterwards.
  EXPECT_TRUE(plug.mFromGUI[0].mouseDown);
  EXPECT_FALSE(gui->mMouseDown);

  // A button held down (here pressed where there is no control) stays down
  // for the handler after the wheel turn.
  Press(*gui, 10, 10);
  ASSERT_TRUE(gui->mMouseDown);
  Wheel(*gui, kPX, kPY, 1);
  EXPECT_TRUE(plug.mFromGUI.back().mouseDown);
  EXPECT_TRUE(gui->mMouseDown);
  Release(*gui, 10, 10);
}

TEST_F(ValueBars, ThePlainBarsWheelIsNoMouseEdit)
{
  AddBar(Plug::kMix);
  Wheel(*gui, kPX, kPY, 1);
  ASSERT_EQ(plug.mFromGUI.size(), 1u);
  EXPECT_FALSE(plug.mFromGUI[0].mouseDown);
}

TEST_F(ValueBars, RightClickOpensATextFieldOverThePromptRectangleThatTakesTheValueWhole)
{
  auto* bar = AddSteppedBar(Plug::kOutputGain);
  SetFromHost(Plug::kOutputGain, -6.0);
  Click(*gui, kPX, kPY, Right());
  ASSERT_EQ(gui->mTextEntries.size(), 1u);
  // The text field takes the prompt rectangle, inset 2 from each side and 9 to 13 down within the
  // 70 × 24 bar.
  EXPECT_EQ(gui->mTextEntries[0].rect, IRECT(kX + 2, kY + 9, kX + 68, kY + 13));
  EXPECT_EQ(gui->mTextEntries[0].rect, bar->GetPromptRECT());
  EXPECT_EQ(gui->mTextEntries[0].text, "-6.0");
  // Longer than the field is wide: nothing typed is cut.
  EXPECT_EQ(gui->TypeIntoTextEntry("-1.2345678"), "-1.2345678");
  EXPECT_NEAR(plug.GetParam(Plug::kOutputGain)->Value(), -1.2345678, 1e-9);
}

TEST_F(ValueBars, RightClickOnAListParameterOffersItsTexts)
{
  AddBar(Plug::kActive);
  // Choosing item 2 from the menu sets the list parameter to 2 and opens no text field.
  gui->mChooseInMenu = TestGraphics::Choose(2);
  Click(*gui, kPX, kPY, Right());
  EXPECT_EQ(gui->mMenusShown, 1);
  EXPECT_EQ(gui->mLastMenuRECT, IRECT(kX + 2, kY + 9, kX + 68, kY + 13));
  EXPECT_EQ(plug.GetParam(Plug::kActive)->Int(), 2);
  EXPECT_TRUE(gui->mTextEntries.empty());
}

TEST_F(ValueBars, RectanglesAtOneHundredPercent)
{
  auto* bar = AddBar(Plug::kMix, 67, 492);
  EXPECT_EQ(bar->GetRECT(), IRECT(67, 492, 137, 516));
  EXPECT_EQ(bar->GetBackgroundRECT(), IRECT(67, 492, 137, 516));
  EXPECT_EQ(bar->GetPromptRECT(), IRECT(69, 501, 135, 505));
  EXPECT_EQ(bar->GetTextRECT(), IRECT(69, 501, 135, 505));
  EXPECT_EQ(bar->GetBarRECT(), IRECT(75, 502, 129, 506));
  // GetGearing reports 40 even though 8 was passed to the constructor.
  EXPECT_EQ(bar->GetGearing(), 40.0);
  EXPECT_FALSE(bar->GetDisablePrompt());
  // One point smaller until the first rescale.
  EXPECT_EQ(bar->GetText()->mSize, 12);
  EXPECT_EQ(bar->GetTextUnscaled().mSize, 13);
}

TEST_F(ValueBars, EveryRectangleAndTheTextFollowTheScale)
{
  auto* bar = AddBar(Plug::kMix, 67, 492);
  Rescale(1.5);
  // At 1.5, each edge is scaled and truncated: 67 × 1.5 = 100.5 becomes 100, and 137 × 1.5 = 205.5
  // becomes 205.
  EXPECT_EQ(bar->GetRECT(), IRECT(100, 738, 205, 774));
  EXPECT_EQ(bar->GetBackgroundRECT(), IRECT(100, 738, 205, 774));
  EXPECT_EQ(bar->GetPromptRECT(), IRECT(103, 751, 202, 757));
  EXPECT_EQ(bar->GetBarRECT(), IRECT(112, 753, 193, 759));
  EXPECT_EQ(bar->GetText()->mSize, 19);  // trunc(13 x 1.5)
  EXPECT_EQ(bar->GetBitmap().W, 105);
  EXPECT_EQ(bar->GetBitmap().H, 36);
  Rescale(1.0);
  EXPECT_EQ(bar->GetText()->mSize, 13);
  EXPECT_EQ(bar->GetBarRECT(), IRECT(75, 502, 129, 506));
}

TEST_F(ValueBars, DragsDivideByTheBarsHeightAtTheCurrentScale)
{
  AddBar(Plug::kMix);
  // The bar is now 48 pixels high, so a 24-pixel drag is half a bar height, 1.25.
  Rescale(2.0);  // the bar is 48 high
  SetFromHost(Plug::kMix, 50.0);
  const int x = 2 * kPX, y = 2 * kPY;
  DragGesture(*gui, x, y, x, y - kBarH);
  EXPECT_NEAR(plug.GetParam(Plug::kMix)->Value(), 51.25, 1e-9);
  DragGesture(*gui, x, y, x, y - 2 * kBarH);
  // The second drag is not reset first: 51.25 + 2.5 = 53.75.
  EXPECT_NEAR(plug.GetParam(Plug::kMix)->Value(), 53.75, 1e-9);
}

TEST_F(ValueBars, FrequencyTextHasFewerDecimalsTheLargerItIs)
{
  const struct
  {
    double hz;
    const char* text;
  } cases[] = {{10.0, "10.000"},  {50.0, "50.000"},   {99.5, "99.500"},   {100.0, "100.00"},
               {150.0, "150.00"}, {999.0, "999.00"},  {1000.0, "1000.0"}, {2500.0, "2500.0"},
               {9999.9, "9999.9"}, {10000.0, "10000"}, {12000.0, "12000"}, {20000.0, "20000"}};
  auto* bar = AddHzBar(Plug::kFreq);
  for (const auto& c : cases)
  {
    SetFromHost(Plug::kFreq, c.hz);
    char text[32];
    bar->ValueText(text, sizeof(text));
    EXPECT_STREQ(text, c.text) << c.hz;
  }
}

TEST_F(ValueBars, OtherBarsShowTheParametersDisplayText)
{
  auto* bar = AddBar(Plug::kActive);
  SetFromHost(Plug::kActive, 1.0);
  char text[32];
  bar->ValueText(text, sizeof(text));
  EXPECT_STREQ(text, "Static");
}

TEST_F(ValueBars, TheBarFillsItsShareOfTheBarRectangle)
{
  auto* bar = AddBar(Plug::kMix);  // bar rectangle 54 wide from x 988
  const struct
  {
    double mix;
    IRECT fill;
  } cases[] = {{0.0, IRECT()},
               {1.0, IRECT()},  // trunc(54 x 0.01) = 0: nothing
               {2.0, IRECT(988, 75, 989, 79)},
               {50.0, IRECT(988, 75, 1015, 79)},
               {100.0, IRECT(988, 75, 1042, 79)}};
  for (const auto& c : cases)
  {
    SetFromHost(Plug::kMix, c.mix);
    EXPECT_EQ(bar->BarFillRECT(), c.fill) << c.mix;
  }
}
}  // namespace

namespace
{
// Grayed out, a frequency bar shows nothing over its background, while the
// other bars still draw bar and text (faded).
TEST_F(ValueBars, GrayedFrequencyBarDrawsOnlyItsBackground)
{
  // Painting the background an opaque grey lets a bar pixel be told apart from the background.
  for (int y = 0; y < background.pixels->getHeight(); ++y)
    for (int x = 0; x < background.pixels->getWidth(); ++x)
      background.pixels->getBits()[y * background.pixels->getRowSpan() + x] = IColor(255, 40, 40, 40).ToPixel();
  auto* hz = AddHzBar(Plug::kFreq);
  auto* q = AddBar(Plug::kQ, kX, kY + 30);
  Rescale(1.0);
  SetFromHost(Plug::kFreq, 20000.0);  // full bar
  SetFromHost(Plug::kQ, 100.0);
  hz->GrayOut(true);
  q->GrayOut(true);
  Tick(*gui);
  // The bar's left end lies clear of the centred text; (kX + 1, kY + 1) is
  // background alone.
  const auto barPixel = [this](int top) { return gui->GetPoint(kX + 9, top + 12); };
  const auto backgroundPixel = [this](int top) { return gui->GetPoint(kX + 1, top + 1); };
  EXPECT_EQ(barPixel(kY), backgroundPixel(kY));
  EXPECT_NE(barPixel(kY + 30), backgroundPixel(kY + 30));

  hz->GrayOut(false);
  Tick(*gui);
  EXPECT_NE(barPixel(kY), backgroundPixel(kY));
}
}  // namespace
