// run() stays real-time safe with the editor open: while the user holds the
// mouse button down in the editor and its analysers run at their largest
// transform, moving any control port neither allocates nor takes a lock other
// than the plug-in's own on run()'s thread. The host's worker runs on a
// thread of its own, as in a real-time host.
#include "LV2UISuite.h"
#include "tests/lv2/LV2RealTime.h"

namespace
{
using namespace lv2uitest;
using lilvhost::Instance;

constexpr uint32_t kBlock = 256;

using LV2UIRunAllocations = LV2UITest;

TEST_F(LV2UIRunAllocations, MovingAnyControlWithTheMouseHeldDownNeitherAllocatesNorLocksInRun)
{
  ASSERT_EQ(DefaultHostInfo().error, "");
  Rig rig(kFull, lv2uihost::UIFeatures(), {}, RealTimeConfig(kBlock));
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  Instance& host = rig.Plugin();
  ASSERT_TRUE(ApplyHostPreset(host, "presence"));
  for (const char* port : {"hires_analyzer", "sidechain_spectrum", "delta_in_out_spectrum"})
    host.Control(port) = 1.0f;
  // Noise for the analysers to show, the same block every run.
  uint32_t seed = 9;
  for (const uint32_t in : host.AudioInputs())
    if (float* buffer = host.Connection(in))
    {
      NoiseGenerator noise(seed++);
      for (uint32_t i = 0; i < kBlock; ++i)
        buffer[i] = float(0.5 * noise.Next());
    }
  // Long enough for the editor to set up what it sets up lazily, and for
  // the analysers to fill a frame of the largest transform.
  for (int k = 0; k < 16; ++k)
  {
    host.Run(kBlock);
    host.Work().Drain();
    rig.UI().TickingIdle();
  }

  const HeldButton held(rig);
  bool released = false;
  const std::string found = WalkEveryControl(host, kBlock, [&] {
    rig.UI().TickingIdle();
    released = released || !held.Down();
  });
  EXPECT_EQ(found, "") << "run() allocated or locked after these changes";
  EXPECT_FALSE(released) << "the editor's mouse went up during the walk";
}
}  // namespace
