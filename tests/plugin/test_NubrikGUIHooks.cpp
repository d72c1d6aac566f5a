// The editor's frame rate follows the host's rendering: every reset sets it,
// 60 frames a second, or 6 while the host renders offline.
#include "platform/audiounit/AudioUnit.h"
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
}  // namespace
