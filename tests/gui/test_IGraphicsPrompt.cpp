// Asking the user for a value: a list's popup or a text field, as a right
// click opens them, and the typed text turned back into a value.
#include "framework/IParam.h"
#include "gui/IGraphics.h"
#include "gui/IPopupMenu.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace GuiEvents;
using Pushes = std::vector<std::pair<int, double>>;

// A control that keeps the text of a field opened without a parameter.
class TextTaker : public TestControl
{
public:
  using TestControl::TestControl;
  // Each text the field hands over is appended in arrival order, so the test at 224 can check that
  // exactly one text arrived and that it was not cut.
  void TextFromTextEntry(const char* text) override { mTaken.push_back(text); }
  std::vector<std::string> mTaken;
};

// One row of a popup as the menu hook found it; operator== lets whole vectors of rows be compared
// in a single EXPECT_EQ.
struct ShownItem
{
  std::string text;
  bool checked;
  bool operator==(const ShownItem& o) const { return text == o.text && checked == o.checked; }
};

class PromptTest : public ::testing::Test
{
protected:
  // The test keeps the returned pointer to read the control's value, to prompt it directly or to
  // pass it to the editor's calls.
  TextTaker* Add(const IRECT& r, int paramIdx)
  {
    auto* c = new TextTaker(&plug, r, paramIdx);
    // Prompting is switched on here, so a right click asks; the test at 128 switches it back off
    // and expects nothing to be asked.
    c->DisablePrompt(false);
    gui.AttachControl(c);
    return c;
  }
  // Chooses item idx (-1: none) and keeps what the menu showed.
  void ChooseInMenu(int idx)
  {
    // Each call replaces the hook, and idx is captured by value. The hook records the menu's
    // prefix and every item's text and check mark before answering.
    gui.mChooseInMenu = [this, idx](IPopupMenu* menu) -> IPopupMenu* {
      shown.clear();
      prefix = menu->GetPrefix();
      for (int i = 0; i < menu->GetNItems(); ++i)
        shown.push_back({menu->GetItemText(i), menu->IsItemChecked(i)});
      // A null answer stands for a menu closed without a choice; the test at 108 expects the
      // parameter and the pushes to be untouched then.
      if (idx < 0)
        return nullptr;
      menu->SetChosenItemIdx(idx);
      return menu;
    };
  }
  // NaN for a parameter the plug-in does not have.
  double Value(int paramIdx)
  {
    const IParam* p = plug.GetParam(paramIdx);
    // NaN compares unequal to every number, so a wrong index fails any EXPECT_EQ on the result.
    return p ? p->Value() : std::nan("");
  }
  // Turns a plain value into the parameter's normalised position, which is what a control's value
  // and each push to the plug-in hold.
  double Normalized(int paramIdx, double v) { return plug.GetParam(paramIdx)->ToNormalized(v); }

  // Controls prompt through their plug-in's editor: this one is attached
  // (and owned by the plug-in).
  static TestGraphics& Attached(TestGUIPlug& plug)
  {
    auto* gui = new TestGraphics(&plug, 200, 100);
    plug.AttachGraphics(gui);
    return *gui;
  }

  TestGUIPlug plug;
  // Members are initialised in declaration order, so plug already exists when Attached hands it
  // the editor.
  TestGraphics& gui = Attached(plug);
  std::vector<ShownItem> shown;
  // Stays -1 until a menu is shown, so a test that expects a menu can tell that none appeared.
  int prefix = -1;
};

TEST_F(PromptTest, ARightClickOnAListOffersItsTextsAndTheChoiceIsTheValue)
{
  TextTaker* c = Add(IRECT(10, 10, 50, 30), TestGUIPlug::kMode);
  ChooseInMenu(2);
  Press(gui, 20, 20, Right());

  EXPECT_EQ(gui.mMenusShown, 1);
  EXPECT_EQ(gui.mLastMenuRECT, IRECT(10, 10, 50, 30));  // a list prompts over the control
  EXPECT_EQ(prefix, IPopupMenu::kPrefixNone);
  // "Mid" is checked because the parameter's value before the choice is 1, the value the test at
  // 115 keeps.
  EXPECT_EQ(shown, (std::vector<ShownItem>{{"Low", false}, {"Mid", true}, {"High", false}}));
  // Item 2 is "High": the parameter takes the index as its value, while the control and the push
  // hold its position in 0..2, 2 of 2 giving 1.0.
  EXPECT_EQ(Value(TestGUIPlug::kMode), 2.0);
  EXPECT_EQ(c->GetValue(), 1.0);
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kMode, 1.0}}));
  EXPECT_TRUE(gui.mTextEntries.empty());
  // The release the menu swallowed ends the press's gesture.
  EXPECT_EQ(plug.mBegins, (std::vector<int>{TestGUIPlug::kMode}));
  EXPECT_EQ(plug.mEnds, (std::vector<int>{TestGUIPlug::kMode}));
  EXPECT_FALSE(gui.mMouseDown);
  EXPECT_EQ(gui.GetMouseCapture(), -1);
}

TEST_F(PromptTest, AMenuClosedWithoutAChoiceChangesNothing)
{
  TextTaker* c = Add(IRECT(10, 10, 50, 30), TestGUIPlug::kMode);
  c->SetValueFromPlug(0.5);
  ChooseInMenu(-1);
  Press(gui, 20, 20, Right());
  EXPECT_EQ(gui.mMenusShown, 1);
  EXPECT_EQ(Value(TestGUIPlug::kMode), 1.0);
  EXPECT_TRUE(plug.mFromGUI.empty());
}

TEST_F(PromptTest, ABooleanWithTextsIsChosenFromAPopup)
{
  Add(IRECT(10, 10, 50, 30), TestGUIPlug::kBypass);
  ChooseInMenu(1);
  Press(gui, 20, 20, Right());
  // "off" is checked because the boolean starts at 0; choosing item 1 sets it to 1.
  EXPECT_EQ(shown, (std::vector<ShownItem>{{"off", true}, {"on", false}}));
  EXPECT_EQ(Value(TestGUIPlug::kBypass), 1.0);
}

TEST_F(PromptTest, ALeftClickOrADisabledPromptAsksNothing)
{
  TextTaker* c = Add(IRECT(10, 10, 50, 30), TestGUIPlug::kMode);
  // A left press must not prompt; a right press is then tried only after prompting has been
  // disabled.
  Press(gui, 20, 20, Left());
  c->DisablePrompt(true);
  Press(gui, 20, 20, Right());
  EXPECT_EQ(gui.mMenusShown, 0);
  EXPECT_TRUE(gui.mTextEntries.empty());
}

TEST_F(PromptTest, ANumberIsTypedIntoAFieldOverTheDefaultBox)
{
  TextTaker* c = Add(IRECT(10, 20, 51, 45), TestGUIPlug::kGain);
  Press(gui, 20, 30, Right());
  Release(gui, 20, 30, Right());

  ASSERT_EQ(gui.mTextEntries.size(), 1u);
  const TestGraphics::TextEntry& e = gui.mTextEntries[0];
  EXPECT_EQ(e.control, c);
  EXPECT_EQ(e.param, plug.GetParam(TestGUIPlug::kGain));
  // 40 x 16 around the centre (trunc(61 / 2), trunc(65 / 2)) = (30, 32).
  EXPECT_EQ(e.rect, IRECT(10, 24, 50, 40));
  // The field opens holding the parameter's current value, 0, as text.
  EXPECT_EQ(e.text, "0.0");
  EXPECT_EQ(gui.mMenusShown, 0);

  // The call returns the text the field received, and the parameter takes the number it reads.
  EXPECT_EQ(gui.TypeIntoTextEntry("-3.5"), "-3.5");
  EXPECT_EQ(Value(TestGUIPlug::kGain), -3.5);
  EXPECT_EQ(plug.mFromGUI, (Pushes{{TestGUIPlug::kGain, Normalized(TestGUIPlug::kGain, -3.5)}}));
}

TEST_F(PromptTest, TheFieldShowsTheNumberEvenWhereTheValueHasAText)
{
  plug.GetParam(TestGUIPlug::kFreq)->SetDisplayText(1000, "one k");
  Add(IRECT(10, 20, 51, 45), TestGUIPlug::kFreq);
  Press(gui, 20, 30, Right());
  ASSERT_EQ(gui.mTextEntries.size(), 1u);
  EXPECT_EQ(gui.mTextEntries[0].text, "1000");
  // With display texts the prompt covers the whole control.
  EXPECT_EQ(gui.mTextEntries[0].rect, IRECT(10, 20, 51, 45));
}

TEST_F(PromptTest, TheTypedTextIsReadWholeOrTheParameterKeepsItsValue)
{
  constexpr double kKept = 50.0;  // the value before each field
  struct Case
  {
    const char* typed;
    double value;
  };
  // Accepted: a decimal or exponent, k or K as a multiplier (also between digits, as in "1k5"),
  // and "Hz" or "hz" after at most one space. Refused: commas, a leading space, trailing words,
  // doubled spaces, a separated "k", hex, "inf" and overflow. None of the accepted values equals
  // 50, so kKept marks a refusal.
  const Case cases[] = {
      {"1.5k", 1500.0},     {"2K", 2000.0},       {"1k5", 1500.0},     {"1.5e3", 1500.0},
      {"1.5kHz", 1500.0},   {"440 Hz", 440.0},    {"1 kHz", 1000.0},   {"1k Hz", 1000.0},
      {"440hz", 440.0},     {"123456789", 20000.0},  // clamped to the range
      {"1,5k", kKept},      {"1e400", kKept},     {"5e3junk", kKept},  {"abc", kKept},
      {"", kKept},          {"1k0e1", kKept},     {"k5e1", kKept},     {"2k5e-1", kKept},
      {"1e3k", kKept},      {"1 k", kKept},       {"1.5 dB", kKept},   {" 7", kKept},
      {"7 volts", kKept},   {"1k2k", kKept},      {"0x10", kKept},     {"inf", kKept},
      {"440  Hz", kKept},   {"1 k Hz", kKept},
  };
  IParam* freq = plug.GetParam(TestGUIPlug::kFreq);
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.typed);
    gui.mTextEntries.clear();
    plug.mFromGUI.clear();
    // A new control for each case, opened on the same parameter; earlier ones stay attached.
    TextTaker* c = Add(IRECT(10, 20, 51, 45), TestGUIPlug::kFreq);
    // The parameter and the control are reset before each field, so every refusal must leave
    // exactly 50.
    freq->Set(kKept);
    c->SetValueFromPlug(freq->GetNormalized());
    // Prompts the control directly, with no click involved.
    c->PromptUserInput();
    ASSERT_EQ(gui.mTextEntries.size(), 1u);
    EXPECT_EQ(gui.TypeIntoTextEntry(k.typed), k.typed);
    // Through the normalised position and back.
    EXPECT_NEAR(Value(TestGUIPlug::kFreq), k.value, 1e-9 * k.value);
    // A push to the plug-in happens exactly when the text was accepted.
    EXPECT_EQ(plug.mFromGUI.empty(), k.value == kKept);
  }
}

TEST_F(PromptTest, ANegatedDisplayIsTypedNegated)
{
  IParam* gain = plug.GetParam(TestGUIPlug::kGain);
  gain->SetNegateDisplay(true);
  gain->Set(-3.0);
  TextTaker* c = Add(IRECT(10, 20, 51, 45), TestGUIPlug::kGain);
  c->PromptUserInput();
  ASSERT_EQ(gui.mTextEntries.size(), 1u);
  // With a negated display the stored value -3 is shown as 3.0, and a typed 6 is stored as -6.
  EXPECT_EQ(gui.mTextEntries[0].text, "3.0");
  gui.TypeIntoTextEntry("6");
  EXPECT_EQ(gain->Value(), -6.0);
}

TEST_F(PromptTest, AFieldWithoutAParameterHandsItsTextToTheControl)
{
  TextTaker* c = Add(IRECT(10, 20, 51, 45), -1);
  IRECT r(0, 0, 80, 16);
  // A null parameter makes the field hand its text to the control instead of setting any value.
  gui.CreateTextEntry(c, c->GetText(), &r, "name", nullptr);
  EXPECT_EQ(gui.TypeIntoTextEntry("any text at all, longer than seven"), "any text at all, longer than seven");
  EXPECT_EQ(c->mTaken, (std::vector<std::string>{"any text at all, longer than seven"}));
  EXPECT_TRUE(plug.mFromGUI.empty());
}

TEST_F(PromptTest, AListValueIsTheOneWhoseTextMatchesExactlyAndOtherTextsChangeNothing)
{
  constexpr double kKept = -1.0;
  struct Case
  {
    int paramIdx;
    const char* text;
    double value;
  };
  // Only an item's exact text counts: case differs in "high", and neither an index ("2", "1") nor
  // an empty text selects anything.
  const Case cases[] = {
      {TestGUIPlug::kMode, "High", 2.0},   {TestGUIPlug::kMode, "Mid", 1.0},
      {TestGUIPlug::kMode, "high", kKept}, {TestGUIPlug::kMode, "2", kKept},
      {TestGUIPlug::kMode, "", kKept},     {TestGUIPlug::kBypass, "on", 1.0},
      {TestGUIPlug::kBypass, "1", kKept},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.text);
    TextTaker* c = Add(IRECT(), k.paramIdx);
    // 0.25 is not the position of any item (0, 0.5 or 1 for three items; 0 or 1 for two), so every
    // accepted text visibly changes the control.
    c->SetValueFromPlug(0.25);  // no list value: every result is a change
    const double before = Value(k.paramIdx);
    gui.SetFromStringAfterPrompt(c, plug.GetParam(k.paramIdx), k.text);
    EXPECT_EQ(Value(k.paramIdx), k.value == kKept ? before : k.value);
    EXPECT_EQ(c->GetValue(), k.value == kKept ? 0.25 : Normalized(k.paramIdx, k.value));
  }
}

TEST_F(PromptTest, ANumberOutsideTheRangeIsClampedAndNoNumberChangesNothing)
{
  TextTaker* c = Add(IRECT(), TestGUIPlug::kGain);
  IParam* gain = plug.GetParam(TestGUIPlug::kGain);
  // 50000 is clamped to the top of the gain range, 12, and -4000 to the bottom, -12; unreadable or
  // null text then keeps -12.
  gui.SetFromStringAfterPrompt(c, gain, "50k");
  EXPECT_EQ(gain->Value(), 12.0);
  gui.SetFromStringAfterPrompt(c, gain, "-4k");
  EXPECT_EQ(gain->Value(), -12.0);
  gui.SetFromStringAfterPrompt(c, gain, "abc");
  EXPECT_EQ(gain->Value(), -12.0);
  gui.SetFromStringAfterPrompt(c, gain, nullptr);
  EXPECT_EQ(gain->Value(), -12.0);
}

TEST_F(PromptTest, NothingIsAskedOrAppliedWithoutControlParameterOrRectangle)
{
  TextTaker* c = Add(IRECT(10, 10, 50, 30), TestGUIPlug::kGain);
  IParam* gain = plug.GetParam(TestGUIPlug::kGain);
  IRECT r(0, 0, 10, 10);
  // Each call lacks exactly one of control, parameter or rectangle, and none of them may open a
  // field or a menu.
  gui.PromptUserInput(nullptr, gain, &r);
  gui.PromptUserInput(c, nullptr, &r);
  gui.PromptUserInput(c, gain, nullptr);
  EXPECT_TRUE(gui.mTextEntries.empty());
  EXPECT_EQ(gui.mMenusShown, 0);

  gui.SetFromStringAfterPrompt(c, nullptr, "3");
  gui.SetFromStringAfterPrompt(nullptr, gain, "3");
  EXPECT_TRUE(plug.mFromGUI.empty());
  // Gain keeps its starting 0, so neither call applied "3".
  EXPECT_EQ(gain->Value(), 0.0);
}
}  // namespace
