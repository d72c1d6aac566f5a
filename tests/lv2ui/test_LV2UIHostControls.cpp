// The host's side of the controls: a port event moves the editor's control
// (the plug-in's value and the control's pixels as nubrik-host draws them at
// that value) without a write back, and a GUI Scale change resizes the
// window and tells the host through ui:resize.
#include "LV2UISuite.h"

namespace
{
using namespace lv2uitest;

using LV2UIPortEvents = LV2UITest;

TEST_F(LV2UIPortEvents, APortEventMovesTheEditorsControl)
{
  const struct
  {
    const char* name;
    float value;
    const char* setText;
  } kCases[] = {{"Freq 2", 2000.0f, "2000"}, {"Threshold 4", -24.0f, "-24"}, {"Active 5", 2.0f, "Dynamic"}};
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  rig.Ticks(3);
  const std::vector<Control> controls = ControlMap(kFull);
  std::string error;
  const std::unique_ptr<LICE_IBitmap> before = HostPicture({"--ticks", "3"}, &error);
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const Control control = FindControl(controls, c.name);
    const std::unique_ptr<LICE_IBitmap> after =
        HostPicture({"--ticks", "3", "--set", std::string(c.name) + "=" + c.setText}, &error);
    ASSERT_TRUE(before && after) << error;
    EXPECT_EQ(PictureDifference(rig.Grab(), *before, control.left, control.top, control.right, control.bottom), "");

    rig.UI().ClearRecords();
    rig.UI().PortEvent(rig.Port(c.name), c.value);
    rig.Ticks(3);
    EXPECT_EQ(rig.Value(c.name), c.value);
    EXPECT_EQ(PictureDifference(rig.Grab(), *after, control.left, control.top, control.right, control.bottom), "");
    // Both pictures differ there: the control moved.
    EXPECT_NE(PictureDifference(rig.Grab(), *before, control.left, control.top, control.right, control.bottom), "");
    EXPECT_TRUE(rig.UI().Writes().empty()) << "the UI wrote the host's own value back, port "
                                           << rig.UI().Writes()[0].port;
  }
}

TEST_F(LV2UIPortEvents, PortEventsOfOtherPortsAndFormatsAreIgnored)
{
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI());
  rig.Ticks(2);
  const float freq = rig.Value("Freq 2");
  const uint32_t port = rig.Port("Freq 2");
  // An atom-sized event, the latency and meter outputs, a port past the end.
  const double wide = 1234.0;
  rig.UI().SendPortEvent(rig.Plugin().Port("latency"), 99.0f);
  rig.UI().SendPortEvent(rig.Plugin().Port("meter_in"), -3.0f);
  rig.UI().SendPortEvent(rig.Plugin().NumPorts() + 5, 1.0f);
  lv2uihost::UI& ui = rig.UI();
  // Straight through the descriptor: a double where a float belongs.
  lv2uihost::UI::RawPortEvent(ui, port, sizeof wide, 0, &wide);
  lv2uihost::UI::RawPortEvent(ui, port, sizeof(float), 77, &freq);
  rig.Ticks(2);
  EXPECT_EQ(rig.Value("Freq 2"), freq);
  EXPECT_TRUE(rig.UI().Writes().empty());
}

using LV2UIResize = LV2UITest;

TEST_F(LV2UIResize, AGUIScaleChangeResizesTheWindowAndTellsTheHost)
{
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI());
  std::string error;
  std::unique_ptr<LICE_IBitmap> full = HostPicture({"--ticks", "1"}, &error);
  ASSERT_NE(full, nullptr) << error;
  // The size the UI gave at once.
  ASSERT_FALSE(rig.UI().Resizes().empty());
  EXPECT_EQ(rig.UI().Resizes().back().width, full->getWidth());
  EXPECT_EQ(rig.UI().Resizes().back().height, full->getHeight());
  rig.Ticks(2);

  for (const float choice : {kDouble, kHalf, kFull})
  {
    SCOPED_TRACE(choice);
    const std::unique_ptr<LICE_IBitmap> expected = HostPicture({"--ticks", "1", "--set", "GUI Scale=" + ScaleText(choice)},
                                                               &error);
    ASSERT_NE(expected, nullptr) << error;
    rig.UI().ClearRecords();
    rig.UI().PortEvent(rig.Plugin().Port("gui_scale"), choice);
    rig.Ticks(3);
    ASSERT_FALSE(rig.UI().Resizes().empty());
    EXPECT_EQ(rig.UI().Resizes().back().width, expected->getWidth());
    EXPECT_EQ(rig.UI().Resizes().back().height, expected->getHeight());
    const auto [w, h] = rig.WidgetSize();
    EXPECT_EQ(w, expected->getWidth());
    EXPECT_EQ(h, expected->getHeight());
  }
}
}  // namespace
