// What a reset means for the editor: its frame rate follows the host's
// rendering (60 frames a second, or 6 offline), and after a rate change the
// scope draws at the new rate.
#include "editor/IScope.h"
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
}  // namespace
