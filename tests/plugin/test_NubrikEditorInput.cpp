// The plug-in's handler reads the mouse state of the editor event that
// changed a value: a press on a curve button with Shift held shows that
// curve alone.
#include "gui/IControl.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikParams.h"
#include "tests/plugin/NubrikTestHost.h"
#include "tests/support/GuiEvents.h"

#include <gtest/gtest.h>

namespace
{
using namespace GuiEvents;

// A switch: every press flips its parameter.
class Switch : public IControl
{
public:
  Switch(IPlugBase* plug, const IRECT& r, int paramIdx) : IControl(plug, r, paramIdx) {}
  bool Draw(IGraphics*) override { return true; }
  void OnMouseDown(int, int, IMouseMod*) override { SetValueFromUserInput(GetValue() < 0.5 ? 1.0 : 0.0); }
};

class EditorInput : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (int k = 0; k < 5; ++k)
      host.Set(kShowCurveAll + k, 1.0);
    gui = host.plug->GetGUI();
    ASSERT_NE(gui, nullptr);
    gui->AttachControl(new Switch(host.plug.get(), IRECT(10, 10, 30, 30), kShowCurveLeft));
    host.plug->RedrawParamControls();
  }
  int Curves() const
  {
    const Nubrik& p = *host.plug;
    return p.mShowCurveAll * 10000 + p.mShowCurveLeft * 1000 + p.mShowCurveRight * 100 + p.mShowCurveMid * 10 +
           p.mShowCurveSide;
  }

  NubrikTestHost host;
  IGraphics* gui = nullptr;
};

TEST_F(EditorInput, AShiftPressOnACurveButtonShowsThatCurveAlone)
{
  Click(*gui, 20, 20, Left(true));
  EXPECT_EQ(Curves(), 1000);  // Left only
  EXPECT_FALSE(gui->mMouseDown);
}

TEST_F(EditorInput, APlainPressOnACurveButtonTogglesOnlyThatCurve)
{
  Click(*gui, 20, 20, Left());
  EXPECT_EQ(Curves(), 10111);  // Left off, the others as they were
}
}  // namespace
