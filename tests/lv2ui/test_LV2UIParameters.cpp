// The user's gestures in the UI's window (XTest on the X server) reach the
// host as write_function calls on the parameter's port with the value the
// plug-in then holds, drags wrapped in ui:touch, and the host's port buffers
// carrying those values back into run() leave them in place. The host's
// port events move the editor's controls.
#include "LV2UISuite.h"

#include <algorithm>

namespace
{
using namespace lv2uitest;

const std::vector<Control>& Controls()
{
  static const std::vector<Control> controls = ControlMap(kFull);
  return controls;
}

struct GestureCase
{
  const char* name;
  const char* param;
  // What the user does, at the control's centre on the screen.
  std::function<void(XTestInput&, int x, int y)> gesture;
  // The value it must leave; NaN when only a change is known, kDefault for
  // the parameter's default.
  float expected;
  bool wrappedInTouch;
};

constexpr float kDefault = -1e30f;

float DefaultOf(const std::string& name)
{
  for (const HostParameter& p : DefaultHostInfo().parameters)
    if (p.name == name)
      return p.def;
  throw std::runtime_error("no parameter " + name);
}

class LV2UIGestures : public LV2UITest, public ::testing::WithParamInterface<GestureCase>
{
};

TEST_P(LV2UIGestures, ReachWriteFunctionAndStayThroughRun)
{
  const GestureCase& c = GetParam();
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  rig.Ticks(3);
  const uint32_t port = rig.Port(c.param);
  const float before = rig.Value(c.param);
  const Control control = FindControl(Controls(), c.param);
  const auto [x, y] = rig.OnScreen(control.CentreX(), control.CentreY());
  rig.UI().ClearRecords();

  AsUser(rig, [&](XTestInput& user) { c.gesture(user, x, y); });
  rig.Ticks(3);

  std::vector<float> values;
  for (const lv2uihost::Write& w : rig.UI().Writes())
  {
    EXPECT_EQ(w.port, port) << "a write to another port";
    values.push_back(w.value);
  }
  ASSERT_FALSE(values.empty()) << "no write_function call";
  const float held = rig.Value(c.param);
  EXPECT_EQ(values.back(), held);
  if (c.expected == kDefault)
  {
    // The steps before it moved the value away first.
    EXPECT_EQ(held, DefaultOf(c.param));
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](float v) { return v != held; }));
  }
  else
  {
    EXPECT_NE(held, before);
    if (!std::isnan(c.expected))
    {
      EXPECT_EQ(held, c.expected);
    }
  }
  EXPECT_EQ(rig.Plugin().Control(port), held);

  if (c.wrappedInTouch)
  {
    const auto& touches = rig.UI().Touches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].port, port);
    EXPECT_TRUE(touches[0].grabbed);
    EXPECT_EQ(touches[1].port, port);
    EXPECT_FALSE(touches[1].grabbed);
  }

  // More blocks with the host's buffers as they are.
  rig.Ticks(10);
  EXPECT_EQ(rig.Value(c.param), held);
}

void Press(XTestInput& u, int x, int y, unsigned button)
{
  u.MoveTo(x, y);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  u.Click(button);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

const GestureCase kGestures[] = {
    {"AClickOnABandNumberTurnsItOn", "Active 2",
     [](XTestInput& u, int x, int y) { Press(u, x, y, Button1); }, 1.0f, false},
    {"ADragOnAValueBar", "Freq 2",
     [](XTestInput& u, int x, int y) {
       u.MoveTo(x, y);
       std::this_thread::sleep_for(std::chrono::milliseconds(30));
       u.Button(Button1, true);
       for (int k = 1; k <= 6; ++k)
       {
         std::this_thread::sleep_for(std::chrono::milliseconds(30));
         u.MoveTo(x, y - 8 * k);
       }
       std::this_thread::sleep_for(std::chrono::milliseconds(30));
       u.Button(Button1, false);
       std::this_thread::sleep_for(std::chrono::milliseconds(30));
     },
     std::nanf(""), true},
    {"WheelStepsOnAValueBar", "Release 2",
     [](XTestInput& u, int x, int y) {
       u.MoveTo(x, y);
       for (int k = 0; k < 3; ++k)
       {
         std::this_thread::sleep_for(std::chrono::milliseconds(30));
         u.Click(Button4);
       }
       std::this_thread::sleep_for(std::chrono::milliseconds(30));
     },
     std::nanf(""), false},
    {"ATypedValue", "Freq 5",
     [](XTestInput& u, int x, int y) {
       Press(u, x, y, Button3);
       u.Type("3k5");
       u.Tap(XK_Return);
       std::this_thread::sleep_for(std::chrono::milliseconds(30));
     },
     3500.0f, false},
    {"ADoubleClickAfterWheelStepsResetsToTheDefault", "Freq 3",
     [](XTestInput& u, int x, int y) {
       u.MoveTo(x, y);
       for (int k = 0; k < 2; ++k)
       {
         std::this_thread::sleep_for(std::chrono::milliseconds(30));
         u.Click(Button5);
       }
       // Well apart from the wheel steps, then two quick clicks.
       std::this_thread::sleep_for(std::chrono::milliseconds(600));
       u.Click(Button1);
       u.Click(Button1);
       std::this_thread::sleep_for(std::chrono::milliseconds(30));
     },
     kDefault, false},
};

INSTANTIATE_TEST_SUITE_P(, LV2UIGestures, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });
}  // namespace
