// The UI idles on the main thread while another thread runs the plug-in's
// run() and the host changes ports: values cross to the audio thread through
// atomics, as a host hands them over, and the UI's writes go the same way.
#include "LV2UISuite.h"

#include <array>
#include <atomic>

namespace
{
using namespace lv2uitest;

using LV2UIThreads = LV2UITest;

TEST_F(LV2UIThreads, TheUIIdlesWhileAnotherThreadRunsThePluginAndTheHostChangesPorts)
{
  // One atomic per port: what the host's main thread wants the buffer to hold.
  constexpr size_t kMaxPorts = 256;
  auto wanted = std::make_unique<std::array<std::atomic<float>, kMaxPorts>>();
  auto written = std::make_unique<std::array<std::atomic<bool>, kMaxPorts>>();
  for (auto& w : *written)
    w = false;
  Rig rig(kFull, lv2uihost::UIFeatures(), [&](uint32_t port, float value) {
    (*wanted)[port].store(value);
    (*written)[port].store(true);
  });
  ASSERT_TRUE(rig.HasUI());
  lilvhost::Instance& plugin = rig.Plugin();
  ASSERT_LT(plugin.NumPorts(), kMaxPorts);
  const uint32_t freq = rig.Port("Freq 2");
  const uint32_t gain = rig.Port("Makeup 3");

  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    NoiseGenerator noise(3);
    const std::vector<uint32_t> ins = plugin.AudioInputs();
    while (!stop.load())
    {
      for (uint32_t p = 0; p < plugin.NumPorts(); ++p)
        if ((*written)[p].exchange(false))
          plugin.Control(p) = (*wanted)[p].load();
      for (const uint32_t in : ins)
        if (float* to = plugin.Connection(in))
          for (uint32_t i = 0; i < 256; ++i)
            to[i] = float(0.3 * noise.Next());
      plugin.Run(256);
      ++blocks;
    }
  });

  for (int i = 0; i < 60; ++i)
  {
    // The host moves two controls and tells the UI.
    const float f = 200.0f + 50.0f * float(i);
    const float g = float(i % 12) - 6.0f;
    (*wanted)[freq].store(f);
    (*written)[freq].store(true);
    rig.UI().SendPortEvent(freq, f);
    (*wanted)[gain].store(g);
    (*written)[gain].store(true);
    rig.UI().SendPortEvent(gain, g);
    rig.UI().TickingIdle();
  }
  // The last values reach the plug-in through the audio thread.
  const long seen = blocks.load();
  while (blocks.load() < seen + 8)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop = true;
  audio.join();
  EXPECT_EQ(rig.Value("Freq 2"), 200.0f + 50.0f * 59);
  EXPECT_EQ(rig.Value("Makeup 3"), float(59 % 12) - 6.0f);
  EXPECT_GT(blocks.load(), 0);
}
}  // namespace
