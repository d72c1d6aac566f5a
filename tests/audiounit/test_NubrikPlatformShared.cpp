/*
 * Checks that NubrikPlatformShared makes each named object once and returns that same pointer on
 * later calls, and that after NubrikPlatformAttach the lookup goes through the attached table's
 * mSharedObject until attaching null brings back the local objects.
 */
#include "platform/audiounit/NubrikPlatform.h"

#include <gtest/gtest.h>

namespace
{
int gMade = 0;
void* MakeInt()
{
  ++gMade;
  return new int(41);
}

int gHostObject = 7;
void* HostShared(const char*, void* (*)()) { return &gHostObject; }
}  // namespace

TEST(PlatformShared, OneObjectANameMadeOnceAndReachedThroughTheAttachedTable)
{
  gMade = 0;
  auto* a = static_cast<int*>(NubrikPlatformShared("test.PlatformShared.int", MakeInt));
  auto* b = static_cast<int*>(NubrikPlatformShared("test.PlatformShared.int", MakeInt));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(gMade, 1);
  EXPECT_NE(NubrikPlatformShared("test.PlatformShared.other", MakeInt), a);

  // A component attached to its host reaches the host's objects.
  NubrikPlatformServices host = *NubrikPlatformLocalServices();
  host.mSharedObject = HostShared;
  NubrikPlatformAttach(&host);
  EXPECT_EQ(NubrikPlatformShared("test.PlatformShared.int", MakeInt), &gHostObject);
  NubrikPlatformAttach(nullptr);
  EXPECT_EQ(NubrikPlatformShared("test.PlatformShared.int", MakeInt), a);
}
