// The UI idles on the main thread while another thread runs the plug-in's
// run() and the host changes ports: values cross to the audio thread through
// atomics, as a host hands them over, and the UI's writes go the same way.
#include "LV2UISuite.h"
#include "tests/support/ThreadWait.h"

#include <array>
#include <atomic>

namespace
{
using namespace lv2uitest;

// One 256-frame block of noise through the plug-in, on the audio thread.
void RunNoiseBlock(lilvhost::Instance& plugin, const std::vector<uint32_t>& ins, NoiseGenerator& noise)
{
  for (const uint32_t in : ins)
    if (float* to = plugin.Connection(in))
      for (uint32_t i = 0; i < 256; ++i)
        to[i] = float(0.3 * noise.Next());
  plugin.Run(256);
}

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
      RunNoiseBlock(plugin, ins, noise);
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

// The editor opens and closes on the main thread, many times, while another
// thread runs the plug-in, moves controls that the host's worker applies
// (the solo from band to band, the set-up controls) and has the plug-in tell
// its listeners of each band soloed, as its Audio Unit entry tells them of a
// change (no host move makes it tell them any more: the solo turns bands off
// before it turns one on). Closing waits for a call into the editor's
// listener under way there.
TEST_F(LV2UIThreads, TheEditorOpensAndClosesWhileOtherThreadsNotifyItsListener)
{
  lilvhost::HostConfig host;
  host.worker = lilvhost::WorkerMode::Threaded;
  uint32_t solo = 0;
  int soloWrites = 0;  // the editor's writes of the band that plays
  Rig rig(kFull, lv2uihost::UIFeatures(),
          [&](uint32_t port, float) {
            if (port == solo)
              ++soloWrites;
          },
          host);
  ASSERT_TRUE(rig.HasUI());
  lilvhost::Instance& plugin = rig.Plugin();
  solo = rig.Port("Solo 1");
  // The component's index of each band's Solo, as nubrik-host prints it.
  std::vector<int> soloIndices;
  for (const HostParameter& p : DefaultHostInfo().parameters)
    if (SoloBandOf(p.name) != 0)
      soloIndices.push_back(p.index);
  ASSERT_EQ(soloIndices.size(), 6u);
  IPlugAU& plug = PlugOf(plugin);
  struct Move
  {
    uint32_t port;
    float value;
  };
  const Move setUp[] = {{rig.Port("OS Mode"), 1},         {rig.Port("HiRes Analyzer"), 1},
                        {rig.Port("Main Meter Mode"), 3}, {rig.Port("OS Mode"), 0},
                        {rig.Port("HiRes Analyzer"), 0},  {rig.Port("Main Meter Mode"), 0}};

  // The solo through Off and each band, one a block (each band turns the
  // one before off), the chosen band's notice after the block; a set-up
  // control every third block.
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    NoiseGenerator noise(5);
    const std::vector<uint32_t> ins = plugin.AudioInputs();
    for (long k = 0; !stop.load(); ++k)
    {
      const long band = k % 7;
      plugin.Control(solo) = float(band);
      if (k % 3 == 0)
      {
        const Move& m = setUp[size_t(k / 3) % std::size(setUp)];
        plugin.Control(m.port) = m.value;
      }
      RunNoiseBlock(plugin, ins, noise);
      if (band > 0)
        plug.InformHostOfParamChange(soloIndices[size_t(band - 1)], 1.0);
      ++blocks;
    }
  });
  struct Joiner
  {
    std::atomic<bool>& stop;
    std::thread& thread;
    ~Joiner()
    {
      stop = true;
      thread.join();
    }
  } joiner{stop, audio};

  constexpr int kOpenings = 20;
  for (int i = 0; i < kOpenings; ++i)
  {
    if (i > 0)
      rig.OpenUI();
    ASSERT_TRUE(rig.HasUI()) << "opening " << i;
    // A few blocks while it is open, their events passed on by idle calls.
    const long seen = blocks.load();
    ASSERT_TRUE(rig.IdleUntil([&] { return blocks.load() >= seen + 6; }, threadwait::kDeadline)) << "opening " << i;
    rig.CloseUI();
  }
  stop = true;
  const long ran = blocks.load();
  EXPECT_GT(ran, 6 * kOpenings);
  EXPECT_GT(soloWrites, 0) << "the editor heard of no solo";
  EXPECT_GT(plugin.Work().Scheduled(), 0u) << "no set-up control went to the worker";
}
}  // namespace
