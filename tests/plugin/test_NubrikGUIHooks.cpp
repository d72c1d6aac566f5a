// What a reset means for the editor: its frame rate follows the host's
// rendering (60 frames a second, or 6 offline), and after a rate change the
// scope draws at the new rate. What the plug-in sends to the scope after the
// editor's controls went.
#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "platform/audiounit/AudioUnit.h"
#include "plugin/NubrikParams.h"
#include "tests/plugin/NubrikTestHost.h"
#include "tests/support/NubrikEditorHost.h"

#include <gtest/gtest.h>

namespace
{
void SetOffline(Nubrik& plug, bool offline)
{
  UInt32 value = offline ? 1 : 0;
  UInt32 size = sizeof value;
  ASSERT_EQ(plug.SetProperty(kAudioUnitProperty_OfflineRender, kAudioUnitScope_Global, 0, &size, &value), noErr);
}

TEST(NubrikFrameRate, EveryResetSetsTheEditorsFrameRate)
{
  NubrikEditorHost host;
  host.plug->Reset();  // nothing to rebuild: the rate is set all the same
  ASSERT_FALSE(host.gui->mFPSUpdates.empty());
  EXPECT_EQ(host.gui->mFPSUpdates.back(), 60);

  SetOffline(*host.plug, true);
  EXPECT_EQ(host.gui->mFPSUpdates.back(), 6);
  host.plug->Reset();
  EXPECT_EQ(host.gui->mFPSUpdates.back(), 6);

  SetOffline(*host.plug, false);
  EXPECT_EQ(host.gui->mFPSUpdates.back(), 60);
}
TEST(NubrikRateChange, TheScopeDrawsAtTheNewRate)
{
  NubrikTestHost host;
  Nubrik& plug = *host.plug;
  IScope* scope = plug.Editor().mScope;
  ASSERT_NE(scope, nullptr);
  host.SetBand(0, kFilter_Active, 1);
  host.SetBand(0, kFilter_Type, 2);  // a high shelf
  host.SetBand(0, kFilter_Freq, 15000.0);
  host.SetBand(0, kFilter_Gain, 6.0);

  plug.SetSampleRate(96000.0);
  plug.Reset();
  // The next frame of the scope: the analysers' arrays and the curves anew.
  scope->mRunAnalyzers.fn(scope->mRunAnalyzers.ctx, plug.GetGUI());
  EXPECT_EQ(scope->mSampleRate, 96000.0);
  EXPECT_EQ(scope->mPreBins.count, Nubrik::kAnalyzerBins);
  const auto curve = [&](double f) { return scope->mCurveResponse.fn(scope->mCurveResponse.ctx, 0, -1, 1, f); };
  // The band runs at 96 kHz: 30 kHz is a frequency of its own, 60 kHz is
  // taken at 48 kHz.
  EXPECT_NE(curve(30000.0), curve(22050.0));
  EXPECT_EQ(curve(60000.0), curve(48000.0));
  EXPECT_NEAR(curve(30000.0), 6.0, 0.5);
}

// A rebuild, or a resize that does not keep the controls, deletes the scope
// with the other controls. The handler's settings and the timer's redraw that
// follow reach the scope the resize builds anew, and nothing after a rebuild,
// which leaves the editor empty (the sanitizers catch a write into the scope
// that went).
TEST(NubrikEditorControlsGone, TheScopeGoesWithTheControls)
{
  for (const bool rebuild : {true, false})
  {
    SCOPED_TRACE(rebuild ? "rebuild" : "resize");
    NubrikTestHost host;
    Nubrik& plug = *host.plug;
    IGraphics* gui = plug.GetGUI();
    ASSERT_NE(plug.Editor().mScope, nullptr);
    if (rebuild)
      gui->RebuildGUI();
    else
      gui->Resize(gui->Width(), gui->Height(), false);

    host.Set(kAnalyzerMode, 3);
    host.Set(kAB, 0);
    std::vector<double> outL, outR;
    host.Render(Noise(22050, 0.5, 1), Noise(22050, 0.5, 2), outL, outR, 512);
    plug.OnGUITimer();

    const NubrikEditor& editor = plug.Editor();
    auto* scope = dynamic_cast<IScope*>(editor.EditorControl(editor.mScopeControlIdx));
    if (rebuild)
    {
      EXPECT_EQ(gui->NControls(), 0);
      EXPECT_EQ(scope, nullptr);
      continue;
    }
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(editor.mScope, scope);
    EXPECT_EQ(scope->mAnalyzerMode, 3);
    EXPECT_EQ(scope->mFiltersOn, 0);
  }
}
}  // namespace
