// The UI's life beside the plug-in's: opened and closed while audio runs and
// opened again, two instances with a UI each, the UI gone before the
// plug-in, and no UI for a host without ui:parent or instance-access.
#include "LV2UISuite.h"

namespace
{
using namespace lv2uitest;

using LV2UILifetime = LV2UITest;

TEST_F(LV2UILifetime, CloseAndOpenAgainWhileAudioRuns)
{
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI());
  rig.Ticks(5);
  rig.CloseUI();
  for (int i = 0; i < 10; ++i)
    rig.RunBlock(Rig::kTickFrames);
  rig.OpenUI();
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  rig.Ticks(5);
  // The new editor works: a port event reaches the plug-in through it.
  rig.UI().PortEvent(rig.Port("Freq 3"), 900.0f);
  rig.Ticks(2);
  EXPECT_EQ(rig.Value("Freq 3"), 900.0f);
  EXPECT_EQ(rig.UI().Idle(), 0);
}

TEST_F(LV2UILifetime, TwoInstancesWithAUIEach)
{
  Rig a(kFull), b(kHalf);
  ASSERT_TRUE(a.HasUI());
  ASSERT_TRUE(b.HasUI());
  for (int i = 0; i < 4; ++i)
  {
    a.Ticks(1);
    b.Ticks(1);
  }
  a.UI().PortEvent(a.Port("Freq 2"), 700.0f);
  b.UI().PortEvent(b.Port("Freq 2"), 3000.0f);
  a.Ticks(2);
  b.Ticks(2);
  EXPECT_EQ(a.Value("Freq 2"), 700.0f);
  EXPECT_EQ(b.Value("Freq 2"), 3000.0f);
  EXPECT_NE(a.WidgetSize(), b.WidgetSize());
}

TEST_F(LV2UILifetime, TheUIGoesBeforeThePlugin)
{
  {
    Rig rig(kFull);
    rig.Ticks(3);
    rig.CloseUI();
    rig.RunBlock(Rig::kTickFrames);
  }
  // And the other way round is the fixture's own order; a new pair works.
  Rig again(kFull);
  ASSERT_TRUE(again.HasUI());
  again.Ticks(2);
  EXPECT_EQ(again.UI().Idle(), 0);
}

TEST_F(LV2UILifetime, AHostLackingParentOrInstanceAccessGetsNoUIAndALogMessage)
{
  const struct
  {
    const char* name;
    bool parent;
    bool instanceAccess;
    const char* mentions;
  } kCases[] = {{"no parent", false, true, LV2_UI__parent},
                {"no instance access", true, false, LV2_INSTANCE_ACCESS_URI}};
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    lv2uihost::UIFeatures features;
    features.parent = c.parent;
    features.instanceAccess = c.instanceAccess;
    Rig rig(kFull, features);
    EXPECT_FALSE(rig.HasUI());
    const std::vector<std::string> errors = rig.UI().Log().Texts(LV2_LOG__Error);
    ASSERT_EQ(errors.size(), 1u) << rig.UI().Log().All();
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
    // The plug-in runs on without it.
    rig.RunBlock(Rig::kTickFrames);
  }
}
}  // namespace
