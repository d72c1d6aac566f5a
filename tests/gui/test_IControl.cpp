/*
 * Tests a GUI control's value, default, dirty flag and displays against a test plug-in with gain,
 * frequency, mode and bypass parameters. The plug-in records in mFromGUI each value a control
 * sends it. Values that arrive through SetValueFromPlug update the control without being sent
 * back. User input and SetDirty(true) push the normalised value to the bound parameter. SetClean
 * clears the dirty state, but a pending redraw flag keeps a control dirty through one extra
 * SetClean, and a text-holder subclass stands in for the value and name displays.
 */
#include "gui/IControl.h"
#include "gui/ITextHolderControl.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Pushes = std::vector<std::pair<int, double>>;

// Stubs Draw so the text holder can be built, and lifts mDirty to public.
class TestText : public ITextHolderControl
{
public:
  using ITextHolderControl::ITextHolderControl;
  bool Draw(IGraphics*) override { return true; }
  using ITextHolderControl::mDirty;
};

// Wraps v with the kRectScale mode for use in an IRECTResize layout.
constexpr IRECTp Scaled(int v) { return IRECTp(v, kRectScale); }

class IControlTest : public ::testing::Test
{
protected:
  TestGUIPlug plug;
};

TEST_F(IControlTest, TheEditorFormTakesItsRectangleFromTheLayoutUnscaled)
{
  // Left 98 and width 40 are scaled, top 54 is anchored at the bottom and height 20 is kept. The
  // unscaled rectangle is left plus width by top plus height: 98..138 by 54..74.
  const IRECTResize layout(Scaled(98), IRECTp(54, kRectAnchorBottom), Scaled(40), IRECTp(20, kRectKeep));
  TestControl c(&plug, TestGUIPlug::kGain, layout);
  EXPECT_EQ(c.GetRECT(), IRECT(98, 54, 138, 74));
  EXPECT_EQ(c.GetTargetRECT(), c.GetRECT());
  EXPECT_TRUE(c.mResizable);
  EXPECT_EQ(c.mScaleX, 1.0);
  EXPECT_EQ(c.mRefWidth, 100);
}

TEST_F(IControlTest, TheStockFormIsNeverResizable)
{
  TestControl c(&plug, IRECT(1, 2, 3, 4));
  EXPECT_FALSE(c.mResizable);
  EXPECT_EQ(c.GetRECT(), IRECT(1, 2, 3, 4));
  // Without a layout the resize rule yields an empty rectangle, and a new control starts dirty.
  EXPECT_TRUE(c.mRECTResize.GetResizedRECT(&c).Empty());
  EXPECT_TRUE(c.IsDirty());
}

TEST_F(IControlTest, DefaultIsTheParametersNormalisedDefault)
{
  // Gain: 0 dB in -12 .. 12 is the middle. Frequency: linear, (1000 - 20) / 19980.
  EXPECT_EQ(TestControl(&plug, IRECT(), TestGUIPlug::kGain).GetDefaultValue(), 0.5);
  // Frequency 1000 Hz in 20..20000 normalises to (1000 - 20) / (20000 - 20) = 980 / 19980, so it
  // is compared with a tolerance.
  EXPECT_DOUBLE_EQ(TestControl(&plug, IRECT(), TestGUIPlug::kFreq).GetDefaultValue(), 980.0 / 19980.0);
  EXPECT_EQ(TestControl(&plug, IRECT(), -1).GetDefaultValue(), -1.0);
  // An index the plug-in does not have gives no default rather than a read
  // past its list.
  EXPECT_EQ(TestControl(&plug, IRECT(), 99).GetDefaultValue(), -1.0);
  // A null plug also gives no default.
  EXPECT_EQ(TestControl(nullptr, IRECT(), TestGUIPlug::kGain).GetDefaultValue(), -1.0);
}

TEST_F(IControlTest, FirstValueFromThePlugBecomesTheDefaultWithoutDirtying)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10));
  // Starts clean, so the first SetValueFromPlug can be shown not to dirty it.
  c.SetClean();
  // Without a default a double click does nothing.
  c.mValue = 0.3;
  c.OnMouseDblClick(0, 0, nullptr);
  EXPECT_EQ(c.GetValue(), 0.3);
  EXPECT_FALSE(c.IsDirty());

  // The first plug value sets both the value and the default and leaves the control clean. Later
  // values dirty it and request a redraw without touching the default.
  c.SetValueFromPlug(0.7);
  EXPECT_EQ(c.GetValue(), 0.7);
  EXPECT_EQ(c.GetDefaultValue(), 0.7);
  EXPECT_FALSE(c.IsDirty());

  c.SetValueFromPlug(0.2);
  EXPECT_EQ(c.GetValue(), 0.2);
  EXPECT_EQ(c.GetDefaultValue(), 0.7);
  EXPECT_TRUE(c.IsDirty());
  EXPECT_TRUE(c.mRedraw);

  // Now that a default is held, the double click restores 0.7; the control is unbound, so nothing
  // reaches the plug.
  c.OnMouseDblClick(0, 0, nullptr);
  EXPECT_EQ(c.GetValue(), 0.7);
  EXPECT_TRUE(plug.mFromGUI.empty());  // no parameter: nothing is sent
}

TEST_F(IControlTest, ValuesFromThePlugAreNeverSentBack)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10), TestGUIPlug::kGain);
  c.SetValueFromPlug(0.25);
  c.SetValueFromPlug(0.75);
  EXPECT_EQ(c.GetValue(), 0.75);
  EXPECT_TRUE(plug.mFromGUI.empty());
}

TEST_F(IControlTest, DoubleClickRestoresTheParameterDefaultAndSendsIt)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10), TestGUIPlug::kGain);
  c.mValue = 0.9;
  c.OnMouseDblClick(5, 5, nullptr);
  EXPECT_EQ(c.GetValue(), 0.5);
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kGain, 0.5}}));
  // The normalised default 0.5 is sent, and the plug then holds the plain value of 0 dB.
  EXPECT_EQ(plug.GetParam(TestGUIPlug::kGain)->Value(), 0.0);
}

TEST_F(IControlTest, UserInputOfTheHeldValueDoesNothing)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10), TestGUIPlug::kGain);
  c.mValue = 0.4;
  c.SetClean();
  // The input equals the held value, so the control is neither dirtied nor sent.
  c.SetValueFromUserInput(0.4);
  EXPECT_FALSE(c.IsDirty());
  EXPECT_TRUE(plug.mFromGUI.empty());

  c.SetValueFromUserInput(0.6);
  EXPECT_TRUE(c.IsDirty());
  EXPECT_TRUE(c.mRedraw);
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kGain, 0.6}}));
}

TEST_F(IControlTest, SetDirtyClampsBeforeItPushes)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10), TestGUIPlug::kGain);
  // The 0.2..0.8 clamp applies on SetDirty: 0.1 becomes 0.2 and is pushed by SetDirty(true). 0.95
  // becomes 0.8, but SetDirty(false) does not push, so mFromGUI holds only 0.2.
  c.Clamp(0.2, 0.8);
  c.mValue = 0.1;
  c.SetDirty(true);
  EXPECT_EQ(c.GetValue(), 0.2);
  c.mValue = 0.95;
  c.SetDirty(false);
  EXPECT_EQ(c.GetValue(), 0.8);
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kGain, 0.2}}));
}

TEST_F(IControlTest, SetDirtyWithoutAParameterOnlyClampsAndMarks)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10));
  c.SetClean();
  c.mValue = 1.5;
  c.SetDirty(true);
  // With no clamp set, 1.5 comes down to 1.0.
  EXPECT_EQ(c.GetValue(), 1.0);
  EXPECT_TRUE(c.IsDirty());
  EXPECT_TRUE(plug.mFromGUI.empty());
}

struct DisplayCase
{
  int paramIdx;
  double normalized;
  const char* value;
  const char* name;
};

class IControlDisplays : public ::testing::TestWithParam<DisplayCase>
{
protected:
  TestGUIPlug plug;
};

TEST_P(IControlDisplays, ShowValueWithLabelAndName)
{
  const DisplayCase& d = GetParam();
  TestControl c(&plug, IRECT(0, 0, 10, 10), d.paramIdx);
  TestText value(&plug, IRECT(0, 20, 10, 30));
  TestText name(&plug, IRECT(0, 40, 10, 50));
  c.SetValDisplayControl(&value);
  c.SetNameDisplayControl(&name);
  value.SetClean();
  name.SetClean();

  // User input refreshes both displays from the parameter: the value text with its label, and the
  // parameter name.
  c.SetValueFromUserInput(d.normalized);
  EXPECT_STREQ(value.GetTextStr(), d.value);
  EXPECT_STREQ(name.GetTextStr(), d.name);
  EXPECT_TRUE(value.IsDirty());
  EXPECT_TRUE(name.IsDirty());

  // The same texts again leave the displays clean.
  value.SetClean();
  name.SetClean();
  // SetDirty(true) writes the same texts again; a text holder given its current text stays clean.
  c.SetDirty(true);
  EXPECT_FALSE(value.IsDirty());
  EXPECT_FALSE(name.IsDirty());
}

// Gain 0.75 of -12 .. 12 is 6 dB, shown with the step's one decimal. A value
// with a display text has no label: the text ends in the blank.
INSTANTIATE_TEST_SUITE_P(Table, IControlDisplays,
                         ::testing::Values(DisplayCase{TestGUIPlug::kGain, 0.75, "6.0 dB", "Gain"},
                                           DisplayCase{TestGUIPlug::kMode, 1.0, "High ", "Mode"},
                                           DisplayCase{TestGUIPlug::kBypass, 1.0, "on ", "Bypass"},
                                           DisplayCase{TestGUIPlug::kFreq, 1.0, "20000 Hz", "Frequency"}));

TEST_F(IControlTest, TextHolderMarksDirtyOnlyForANewText)
{
  TestText t(&plug, IRECT(0, 0, 10, 10));
  t.SetClean();
  // An empty text on a fresh holder changes nothing. Null is taken as empty, and after "-inf" it
  // still dirties the holder.
  t.SetTextFromPlug("");
  EXPECT_FALSE(t.IsDirty());
  t.SetTextFromPlug("-inf");
  EXPECT_STREQ(t.GetTextStr(), "-inf");
  EXPECT_TRUE(t.IsDirty());
  t.SetClean();
  t.SetTextFromPlug("-inf");
  EXPECT_FALSE(t.IsDirty());
  t.SetTextFromPlug(nullptr);
  EXPECT_STREQ(t.GetTextStr(), "");
  EXPECT_TRUE(t.IsDirty());
}

TEST_F(IControlTest, ARedrawRequestedWhileDrawingLastsOneMoreFrame)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10));
  // A redraw flag set while drawing makes the first SetClean clear only the flag and leave the
  // control dirty; the second SetClean cleans it.
  c.mRedraw = true;
  c.SetClean();
  EXPECT_TRUE(c.IsDirty());
  EXPECT_FALSE(c.mRedraw);
  c.SetClean();
  EXPECT_FALSE(c.IsDirty());
}

TEST_F(IControlTest, VisibilityAndGrayingFlags)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10));
  c.SetClean();
  c.Hide(true);
  EXPECT_TRUE(c.IsHidden());
  EXPECT_TRUE(c.IsDirty());
  EXPECT_TRUE(c.mRedraw);

  c.GrayOut(true);
  EXPECT_TRUE(c.IsGrayed());
  // Graying sets the blend weight to 0.25 and back to 1. SetGrayLook gives the same 0.25 without
  // marking the control grayed.
  EXPECT_EQ(c.GetBlend().mWeight, 0.25f);
  c.GrayOut(false);
  EXPECT_EQ(c.GetBlend().mWeight, 1.0f);

  c.SetGrayLook(true);
  EXPECT_FALSE(c.IsGrayed());
  EXPECT_EQ(c.GetBlend().mWeight, 0.25f);

  c.ExcludeFromDraw(true);
  EXPECT_TRUE(c.IsExcludedFromDraw());
  // The control is excluded from drawing but still hit-tested: (0,0) lies inside and (-1,0)
  // outside.
  EXPECT_FALSE(c.IsHit(-1, 0));
  EXPECT_TRUE(c.IsHit(0, 0));  // still hit by the mouse
}

TEST_F(IControlTest, HitTestUsesTheTargetRectangle)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10));
  c.SetTargetRECT(IRECT(20, 20, 30, 30));
  // IsHit uses the target rectangle, not the draw rectangle; SetTargetAndDrawRECTs moves both.
  EXPECT_FALSE(c.IsHit(5, 5));
  EXPECT_TRUE(c.IsHit(25, 25));
  c.SetTargetAndDrawRECTs(IRECT(40, 40, 50, 50));
  EXPECT_EQ(c.GetRECT(), IRECT(40, 40, 50, 50));
  EXPECT_TRUE(c.IsHit(45, 45));
}

TEST_F(IControlTest, AuxParameters)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10));
  EXPECT_EQ(c.AuxParamIdx(TestGUIPlug::kGain), -1);
  EXPECT_EQ(c.GetAuxParam(0), nullptr);

  c.AddAuxParam(TestGUIPlug::kGain);
  c.AddAuxParam(TestGUIPlug::kFreq);
  EXPECT_EQ(c.AuxParamIdx(TestGUIPlug::kFreq), 1);
  // An aux entry starts with its parameter's current normalised value, which is 0.5 for gain at 0
  // dB.
  EXPECT_EQ(c.GetAuxParam(0)->mValue, 0.5);  // the parameter's value until set

  c.SetClean();
  c.SetAuxParamValueFromPlug(1, 0.25);
  EXPECT_EQ(c.GetAuxParam(1)->mValue, 0.25);
  EXPECT_TRUE(c.IsDirty());
  EXPECT_TRUE(c.mRedraw);

  // The first SetClean only clears the redraw flag left by the aux update.
  c.SetClean();
  c.SetClean();
  // Neither the same value again nor an aux index past the two entries dirties the control.
  c.SetAuxParamValueFromPlug(1, 0.25);
  EXPECT_FALSE(c.IsDirty());
  c.SetAuxParamValueFromPlug(5, 0.25);  // no such entry
  EXPECT_FALSE(c.IsDirty());

  // Sends each aux entry's value to its parameter in entry order.
  c.SetAllAuxParamsFromGUI();
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kGain, 0.5}, {TestGUIPlug::kFreq, 0.25}}));
}

TEST_F(IControlTest, ValueFromParamReadsTheParameter)
{
  TestControl c(&plug, IRECT(0, 0, 10, 10), TestGUIPlug::kGain);
  plug.GetParam(TestGUIPlug::kGain)->Set(-6.0);
  c.SetValueFromParam();
  // -6 dB of -12..12 normalises to 0.25.
  EXPECT_EQ(c.GetValue(), 0.25);
  EXPECT_TRUE(c.mRedraw);
}

struct PromptCase
{
  IRECT control;
  bool hasTexts;
  IRECT expected;
};

class IControlPrompt : public ::testing::TestWithParam<PromptCase>
{
};

TEST_P(IControlPrompt, CoversAListOrABoxAtTheCentre)
{
  TestControl c(nullptr, GetParam().control);
  // Built with a null plug. With texts, PromptRECT returns the control's rectangle; without them
  // it returns a 40 by 16 box around the centre. For 10,20,51,41 the centre is (30, 30), which
  // gives 10..50 by 22..38.
  EXPECT_EQ(c.PromptRECT(GetParam().hasTexts), GetParam().expected);
}

// Centre trunc((L + R) / 2), toward zero: 61 / 2 -> 30, -51 / 2 -> -25.
INSTANTIATE_TEST_SUITE_P(Table, IControlPrompt,
                         ::testing::Values(PromptCase{{10, 20, 51, 41}, true, {10, 20, 51, 41}},
                                           PromptCase{{10, 20, 51, 41}, false, {10, 22, 50, 38}},
                                           PromptCase{{0, 0, 100, 16}, false, {30, 0, 70, 16}},
                                           PromptCase{{-31, -11, -20, 0}, false, {-45, -13, -5, 3}}));
}  // namespace
