// The real editor in a window on an X server, worked with XTest's keyboard
// and mouse, against the same gestures made of NSEvents in a window of the
// headless display: after every step both editors hold the same parameter
// values. The gestures cover the value bars (wheel, drag out of the window
// and back, reset, typed values), the band switches and the scope's band
// handles (double clicks, modified wheel steps, the band menu), with every
// PC modifier key and button that stands for one of the editor's.
#include "editor/IScope.h"
#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "gui/IControl.h"
#include "gui/mac/IGraphicsCocoa_vNubrik_au.h"
#include "platform/cocoa/NubrikMenuScript.h"
#include "tests/support/LiveEditor.h"

#include "X11TestKit.h"

#include <X11/keysym.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace
{
// PC modifier keys held through a gesture.
enum PcKey : unsigned
{
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kSuper = 8,
};

// What the editor is to hear for them: Shift, Control, Option, Command.
NSEventModifierFlags MacFlags(unsigned keys)
{
  NSEventModifierFlags f = 0;
  if (keys & kShift)
    f |= NSShiftKeyMask;
  if (keys & kCtrl)
    f |= NSControlKeyMask;
  if (keys & kAlt)
    f |= NSAlternateKeyMask;
  if (keys & kSuper)
    f |= NSCommandKeyMask;
  return f;
}

// The choices of "GUI Scale": 50 %, 100 % and 200 %.
constexpr int kHalf = 0, kFull = 2, kDouble = 6;

using Point = std::array<int, 2>;

// A user's gestures on one editor, in its GUI pixels, with the parameter
// values after each step.
class Gestures
{
public:
  explicit Gestures(LiveEditor& editor) : mEditor(editor) { Snapshot(); }
  virtual ~Gestures() = default;

  // Button1 left, Button2 middle, Button3 right.
  virtual void Click(Point p, unsigned button, unsigned keys = 0) = 0;
  // Both start a while after any click before them.
  virtual void DoubleClick(Point p) = 0;
  // Two clicks further apart than a double click's.
  virtual void TwoSlowClicks(Point p) = 0;
  // Pressed at the first point, moved through the others, released at the
  // last; the values after every move.
  virtual void Drag(const std::vector<Point>& path, unsigned button, unsigned keys = 0) = 0;
  // Steps up (> 0) or down.
  virtual void Wheel(Point p, int steps, unsigned keys = 0) = 0;
  // Printable characters; '\b' Backspace, '<' the left arrow, '\r' Return.
  virtual void Type(const std::string& text) = 0;

  // Where a parameter's value bar or switch is, and a band's scope handle.
  Point Centre(const std::string& name) const
  {
    const IPlugBase* plug = mEditor.Editor()->GetPlug();
    for (int i = 0; i < mEditor.Editor()->NControls(); ++i)
    {
      const IControl* c = mEditor.Editor()->GetControl(i);
      if (c->IsHidden() || c->ParamIdx() < 0 || name != plug->GetParam(c->ParamIdx())->GetNameForHost())
        continue;
      const IRECT& r = c->GetRECT();
      return {(r.L + r.R) / 2, (r.T + r.B) / 2};
    }
    throw std::runtime_error("no control for " + name);
  }
  Point Handle(int band) const
  {
    for (int i = 0; i < mEditor.Editor()->NControls(); ++i)
      if (const auto* scope = dynamic_cast<const IScope*>(mEditor.Editor()->GetControl(i)))
        return {scope->mHandleCentre[band].L, scope->mHandleCentre[band].T};
    throw std::runtime_error("no scope");
  }

  const std::vector<std::vector<double>>& Snapshots() const { return mSnapshots; }

protected:
  void Snapshot()
  {
    const IPlugBase* plug = mEditor.Editor()->GetPlug();
    std::vector<double> values;
    for (int i = 0; i < plug->NParams(); ++i)
      values.push_back(plug->GetParam(i)->Value());
    mSnapshots.push_back(values);
  }

  LiveEditor& mEditor;
  std::vector<std::vector<double>> mSnapshots;
};

// The gestures as NSEvents, the way the host's mouse scripts send them,
// with the buttons and keys the input map is meant to give.
class NSEventGestures : public Gestures
{
public:
  using Gestures::Gestures;

  void Click(Point p, unsigned button, unsigned keys) override
  {
    const NSEventModifierFlags f = MacFlags(keys) | (button == Button2 ? NSEventModifierFlags(NSCommandKeyMask) : 0);
    mEditor.Mouse(NSMouseMoved, p[0], p[1], MacFlags(keys), 0);
    mEditor.Mouse(button == Button3 ? NSRightMouseDown : NSLeftMouseDown, p[0], p[1], f, 1);
    mEditor.Mouse(button == Button3 ? NSRightMouseUp : NSLeftMouseUp, p[0], p[1], f, 1);
    Step();
  }
  void DoubleClick(Point p) override
  {
    mEditor.Mouse(NSMouseMoved, p[0], p[1], 0, 0);
    for (const NSInteger n : {1, 2})
    {
      mEditor.Mouse(NSLeftMouseDown, p[0], p[1], 0, n);
      mEditor.Mouse(NSLeftMouseUp, p[0], p[1], 0, n);
    }
    Step();
  }
  void TwoSlowClicks(Point p) override
  {
    mEditor.Mouse(NSMouseMoved, p[0], p[1], 0, 0);
    for (int k = 0; k < 2; ++k)
    {
      mEditor.Mouse(NSLeftMouseDown, p[0], p[1], 0, 1);
      mEditor.Mouse(NSLeftMouseUp, p[0], p[1], 0, 1);
    }
    Step();
  }
  void Drag(const std::vector<Point>& path, unsigned button, unsigned keys) override
  {
    const bool right = button == Button3;
    const NSEventModifierFlags f = MacFlags(keys) | (button == Button2 ? NSEventModifierFlags(NSCommandKeyMask) : 0);
    mEditor.Mouse(NSMouseMoved, path[0][0], path[0][1], MacFlags(keys), 0);
    mEditor.Mouse(right ? NSRightMouseDown : NSLeftMouseDown, path[0][0], path[0][1], f, 1);
    for (std::size_t k = 1; k < path.size(); ++k)
    {
      mEditor.Mouse(right ? NSRightMouseDragged : NSLeftMouseDragged, path[k][0], path[k][1], f, 1);
      Snapshot();
    }
    mEditor.Mouse(right ? NSRightMouseUp : NSLeftMouseUp, path.back()[0], path.back()[1], f, 1);
    Step();
  }
  void Wheel(Point p, int steps, unsigned keys) override
  {
    for (int k = 0; k < std::abs(steps); ++k)
      mEditor.Wheel(p[0], p[1], MacFlags(keys), steps > 0 ? 1 : -1);
    Step();
  }
  void Type(const std::string& text) override
  {
    for (const char c : text)
      mEditor.Key(c == '\b' ? unichar(0x7F) : c == '<' ? unichar(NSLeftArrowFunctionKey) : unichar(c));
    Step();
  }

private:
  void Step()
  {
    mEditor.Tick();
    Snapshot();
  }
};

// The gestures at the X server's keyboard and mouse.
class XTestGestures : public Gestures
{
public:
  XTestGestures(LiveEditor& editor, XTestInput& user, std::function<void()> settle,
                std::function<Point(Point)> toScreen)
    : Gestures(editor), mUser(user), mSettle(std::move(settle)), mToScreen(std::move(toScreen))
  {
  }

  void Click(Point p, unsigned button, unsigned keys) override
  {
    MoveTo(p);
    Hold(keys, true);
    mUser.Click(button);
    Hold(keys, false);
    Step();
  }
  void DoubleClick(Point p) override
  {
    MoveTo(p);
    mUser.Click(Button1, kLate);
    mUser.Click(Button1);
    Step();
  }
  void TwoSlowClicks(Point p) override
  {
    MoveTo(p);
    mUser.Click(Button1, kLate);
    mUser.Click(Button1, kLate);
    Step();
  }
  void Drag(const std::vector<Point>& path, unsigned button, unsigned keys) override
  {
    MoveTo(path[0]);
    Hold(keys, true);
    mUser.Button(button, true);
    mSettle();
    for (std::size_t k = 1; k < path.size(); ++k)
    {
      MoveTo(path[k]);
      mSettle();
      Snapshot();
    }
    mUser.Button(button, false);
    Hold(keys, false);
    Step();
  }
  void Wheel(Point p, int steps, unsigned keys) override
  {
    MoveTo(p);
    Hold(keys, true);
    for (int k = 0; k < std::abs(steps); ++k)
      mUser.Click(steps > 0 ? Button4 : Button5);
    Hold(keys, false);
    Step();
  }
  void Type(const std::string& text) override
  {
    for (const char c : text)
    {
      if (c == '\b')
        mUser.Tap(XK_BackSpace);
      else if (c == '<')
        mUser.Tap(XK_Left);
      else if (c == '\r')
        mUser.Tap(XK_Return);
      else
        mUser.Type(std::string(1, c));
    }
    Step();
  }

private:
  // Longer than a double click takes, in the server's time.
  static constexpr unsigned long kLate = NubrikX11Window::kDoubleClickMs + 150;

  void MoveTo(Point p)
  {
    const Point s = mToScreen(p);
    mUser.MoveTo(s[0], s[1]);
  }
  void Hold(unsigned keys, bool down)
  {
    const KeySym syms[] = {XK_Shift_L, XK_Control_L, XK_Alt_L, XK_Super_L};
    for (unsigned k = 0; k < 4; ++k)
      if (keys & (1u << k))
        mUser.Key(syms[k], down);
  }
  void Step()
  {
    mSettle();
    mEditor.Tick();
    Snapshot();
  }

  XTestInput& mUser;
  std::function<void()> mSettle;
  std::function<Point(Point)> mToScreen;
};

struct Case
{
  const char* name;
  int scale;
  std::function<void(Gestures&)> gesture;
};

// The parameters whose values differ, by name.
std::string Differences(const IPlugBase& plug, const std::vector<double>& a, const std::vector<double>& b)
{
  std::ostringstream out;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i])
      out << " " << plug.GetParam(int(i))->GetNameForHost() << " " << a[i] << " / " << b[i] << ";";
  return out.str();
}

class X11Editor : public X11Test, public ::testing::WithParamInterface<Case>
{
protected:
  void TearDown() override
  {
    X11Test::TearDown();
    NubrikMenuScript().Clear();
  }
};

LiveEditorOptions Options(int scale)
{
  LiveEditorOptions o;
  o.guiScaleIndex = scale;
  o.audio = LiveEditorAudio::kSilence;
  return o;
}

TEST_P(X11Editor, GesturesAtTheXServerDoWhatTheirNSEventsDo)
{
  const Case& c = GetParam();
  std::vector<std::vector<double>> expected;
  {
    LiveEditor editor(Options(c.scale));
    NSEventGestures g(editor);
    c.gesture(g);
    expected = g.Snapshots();
  }
  ASSERT_NE(expected.front(), expected.back()) << "the gesture changes nothing";
  NubrikMenuScript().Clear();

  ResetHeadlessDisplay();
  LiveEditor editor(Options(c.scale));
  const NubrikFrame& store = editor.Window()->backingStore();
  Connect(true, store.width, store.height);
  // The editor's view reports points 2 to the left of and 3 above where
  // they land.
  NubrikX11Window* window = Show(*editor.Window(), NSMakePoint(2, -3));
  ASSERT_NE(window, nullptr);
  XTestGestures g(editor, *mUser, [&] {
    Settle();
    window->Present();
  }, [](Point p) { return Point{ScreenX(p[0]), ScreenY(p[1])}; });
  c.gesture(g);
  const auto& got = g.Snapshots();
  ASSERT_EQ(got.size(), expected.size());
  const IPlugBase& plug = *editor.Editor()->GetPlug();
  for (std::size_t k = 0; k < got.size(); ++k)
    EXPECT_EQ(got[k], expected[k]) << "after step " << k << ":" << Differences(plug, got[k], expected[k]);
  mWindow.reset();
}

// Band 2 (index 1) is a dynamic peak in "Presence".
constexpr int kBand2 = 1;

const Case kCases[] = {
    {"WheelStepsOnAValueBar", kFull, [](Gestures& g) { g.Wheel(g.Centre("Freq 2"), 3); }},
    {"ShiftWheelIsFineAndCtrlWheelCoarse", kFull,
     [](Gestures& g) {
       g.Wheel(g.Centre("Freq 2"), -2, kShift);
       g.Wheel(g.Centre("Freq 2"), 2, kCtrl);
     }},
    {"AltClickResetsAValueBar", kFull,
     [](Gestures& g) {
       g.Wheel(g.Centre("Q 2"), 5);
       g.Click(g.Centre("Q 2"), Button1, kAlt);
     }},
    {"ARightClickOpensTheTextFieldForTypedValues", kFull,
     [](Gestures& g) {
       g.Click(g.Centre("Freq 2"), Button3);
       g.Type("2k\b\b800\r");
       g.Click(g.Centre("Freq 3"), Button3);
       g.Type("1k<5\r");
     }},
    {"TheMiddleButtonIsCommandClick", kFull,
     [](Gestures& g) {
       g.Click(g.Centre("Makeup 2"), Button2);
       g.Type("-3\r");
     }},
    {"SuperClickIsCommandClick", kFull,
     [](Gestures& g) {
       g.Click(g.Centre("Threshold 2"), Button1, kSuper);
       g.Type("-2<1\r");
     }},
    {"TheBandSwitchesByCtrlAltRightAndPlainClicks", kFull,
     [](Gestures& g) {
       g.Click(g.Centre("Active 1"), Button1, kCtrl);
       g.Click(g.Centre("Active 3"), Button1, kAlt);
       g.Click(g.Centre("Active 2"), Button3);
       g.Click(g.Centre("Active 4"), Button1);
     }},
    {"ADragOutOfTheWindowAndBack", kFull,
     [](Gestures& g) {
       const Point p = g.Centre("Freq 2");
       g.Drag({p, {p[0], p[1] + 40}, {p[0], 760}, {-30, 800}, {p[0], 600}, {p[0], p[1] + 20}}, Button1);
     }},
    {"ShiftAndCtrlDrags", kFull,
     [](Gestures& g) {
       const Point p = g.Centre("Freq 2"), q = g.Centre("Freq 3");
       g.Drag({p, {p[0], p[1] + 30}, {p[0] + 40, p[1] + 10}}, Button1, kShift);
       g.Drag({q, {q[0], q[1] - 25}}, Button1, kCtrl);
     }},
    {"ADoubleClickOnABandsHandle", kFull, [](Gestures& g) { g.DoubleClick(g.Handle(kBand2)); }},
    {"TwoSlowClicksOnABandsHandle", kFull,
     [](Gestures& g) {
       // Two single clicks, then a double click.
       g.TwoSlowClicks(g.Handle(kBand2));
       g.DoubleClick(g.Handle(kBand2));
     }},
    {"ModifiedWheelStepsOnABandsHandle", kFull,
     [](Gestures& g) {
       g.Wheel(g.Handle(kBand2), 1, kCtrl | kShift);
       g.Wheel(g.Handle(kBand2), 1, kCtrl);
       g.Wheel(g.Handle(kBand2), -2, kAlt);
       g.Wheel(g.Handle(kBand2), -1, kAlt | kCtrl);
       g.Wheel(g.Handle(kBand2), 2);
     }},
    {"TheBandMenuByRightShiftCtrlAndMiddleClicks", kFull,
     [](Gestures& g) {
       for (const auto& [button, keys] : {std::pair<unsigned, unsigned>{Button3, 0}, {Button1, kShift | kCtrl},
                                          {Button2, 0}})
       {
         NubrikMenuScript().Push(NubrikMenuAnswer::TitlePath({"Solo"}));
         g.Click(g.Handle(kBand2), button, keys);
       }
     }},
    {"WheelStepsAtHalfScale", kHalf, [](Gestures& g) { g.Wheel(g.Centre("Release 2"), -4); }},
    {"ATypedValueAtDoubleScale", kDouble,
     [](Gestures& g) {
       g.Click(g.Centre("Freq 5"), Button3);
       g.Type("3k\r");
       g.Click(g.Centre("Active 6"), Button1, kCtrl);
     }},
};

INSTANTIATE_TEST_SUITE_P(, X11Editor, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using X11EditorTextField = X11Test;

// The field the editor opens shows on the X server what it draws: the value
// selected, then the typed text, and once return is pressed nothing of it.
TEST_F(X11EditorTextField, TheTypedTextShowsInTheWindowUntilReturn)
{
  LiveEditor editor(Options(kFull));
  const NubrikFrame& store = editor.Window()->backingStore();
  Connect(true, store.width, store.height);
  NubrikX11Window* window = Show(*editor.Window(), NSMakePoint(2, -3));
  ASSERT_NE(window, nullptr);
  auto present = [&] {
    Settle();
    window->Present();
  };
  XTestGestures g(editor, *mUser, present, [](Point p) { return Point{ScreenX(p[0]), ScreenY(p[1])}; });
  const auto* view = dynamic_cast<const IGraphicsCocoa_vNubrik_au*>(editor.View());
  ASSERT_NE(view, nullptr);

  g.Click(g.Centre("Freq 2"), Button3, 0);
  present();
  const NSTextField* field = view->GetTextField();
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->isEditing());
  // The field's device pixels (whole points at scale 1).
  const NSRect r = field->convertRectToView(field->bounds(), nullptr);
  const int x0 = int(std::lround(NSMinX(r))), x1 = int(std::lround(NSMaxX(r)));
  const int y0 = int(std::lround(NSHeight(editor.Window()->frame()) - NSMaxY(r)));
  const int y1 = int(std::lround(NSHeight(editor.Window()->frame()) - NSMinY(r)));
  ASSERT_LT(x0, x1);
  ASSERT_LT(y0, y1);
  auto byte = [](CGFloat v) { return int(std::lround(v * 255)); };
  const std::array<int, 3> ink{byte(field->textColor().redComponent()), byte(field->textColor().greenComponent()),
                               byte(field->textColor().blueComponent())};
  const std::array<int, 3> paper{byte(field->backgroundColor().redComponent()),
                                 byte(field->backgroundColor().greenComponent()),
                                 byte(field->backgroundColor().blueComponent())};
  // Pixels of the field on the screen that differ from the store, and those
  // in its text and background colours.
  struct Seen
  {
    long wrong = 0, inked = 0, papered = 0;
  };
  auto look = [&](const NubrikFrame& shot) {
    Seen s;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
      {
        const std::uint8_t* p = shot.Pixel(x, y);
        const std::uint8_t* q = store.Pixel(x, y);
        const std::array<int, 3> c{p[0], p[1], p[2]};
        s.wrong += c != std::array<int, 3>{q[0], q[1], q[2]};
        s.inked += c == ink;
        s.papered += c == paper;
      }
    return s;
  };
  XSync(mDisplay->XDisplay(), False);
  const NubrikFrame selected = Grab(mUser->XDisplay(), mWindow->XWindow());
  const Seen before = look(selected);
  EXPECT_EQ(before.wrong, 0);
  EXPECT_GT(before.papered, 0) << "the field shows as it opens";

  g.Type("1k");
  present();
  field = view->GetTextField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->stringValue(), NSString("1k"));
  XSync(mDisplay->XDisplay(), False);
  const NubrikFrame typed = Grab(mUser->XDisplay(), mWindow->XWindow());
  const Seen after = look(typed);
  EXPECT_EQ(after.wrong, 0) << "the field on the screen is the field in the store";
  // More ink than the caret alone, on the field's own background.
  EXPECT_GT(after.inked, y1 - y0);
  EXPECT_GT(after.papered, 0);
  long changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      changed += std::memcmp(selected.Pixel(x, y), typed.Pixel(x, y), 3) != 0;
  EXPECT_GT(changed, 0) << "typing changed the field on the screen";

  g.Type("\r");
  present();
  EXPECT_EQ(view->GetTextField(), nullptr);
  EXPECT_EQ(OnScreenDifference(*editor.Window()), "");
  const NubrikFrame closed = Grab(mUser->XDisplay(), mWindow->XWindow());
  long paperLeft = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
    {
      const std::uint8_t* p = closed.Pixel(x, y);
      paperLeft += std::array<int, 3>{p[0], p[1], p[2]} == paper;
    }
  EXPECT_LT(paperLeft, (x1 - x0) * (y1 - y0) / 2) << "the field's background is gone";
  mWindow.reset();
}
}  // namespace
