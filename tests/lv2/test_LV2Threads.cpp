// The LV2 instance on the threads a host uses: run() on the audio thread
// while other threads save and restore its state (state:threadSafeRestore)
// and move its controls, the worker on a thread of its own; run() while a
// restore or a rebuild holds the plug-in; and two instances rendering at once
// on two threads. Meant for ThreadSanitizer too.
#include "tests/lv2/LV2Suite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace lv2test;
using lilvhost::HostConfig;
using lilvhost::Instance;
using lilvhost::WorkerMode;

namespace
{
constexpr uint32_t kBlock = 256;

// Control values on their way to the audio thread: the host's side writes
// them here, the audio thread copies them into the port buffers it owns
// before each run(), as a host hands them over.
class ControlMailbox
{
public:
  explicit ControlMailbox(Instance& host) : mPorts(host.ControlInputs()), mValues(host.NumPorts())
  {
    for (const uint32_t port : mPorts)
      mValues[port].store(host.Control(port), std::memory_order_relaxed);
  }
  void Post(uint32_t port, float value) { mValues[port].store(value, std::memory_order_relaxed); }
  void Deliver(Instance& host) const
  {
    for (const uint32_t port : mPorts)
      host.Control(port) = mValues[port].load(std::memory_order_relaxed);
  }

private:
  std::vector<uint32_t> mPorts;
  std::vector<std::atomic<float>> mValues;
};

void LoadPresence(Instance& host) { ASSERT_TRUE(ApplyHostPreset(host, "presence")); }

class LV2Threads : public LV2Test
{
};

TEST_F(LV2Threads, RunGoesOnWhileOtherThreadsSaveRestoreAndMoveControls)
{
  HostConfig config;
  config.worker = WorkerMode::Threaded;
  config.maxBlockLength = int32_t(kBlock);
  Instance host(SharedWorld(), kURI, config);
  ASSERT_TRUE(host.Valid());
  LoadPresence(host);
  host.Activate();
  host.Run(kBlock);

  // Two documents to restore by turns: these settings and others.
  const lilvhost::State first = host.SaveState(false);
  host.Control("os_mode") = 2.0f;
  host.Control("freq_2") = 2000.0f;
  host.Control("main_meter_mode") = 2.0f;
  host.Run(kBlock);
  host.Work().Drain();
  const lilvhost::State second = host.SaveState(false);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(lilv_state_get_num_properties(first.get()), 1u);
  host.Log().Clear();

  ControlMailbox mailbox(host);
  const Audio in = DemoSignal(48000, 0.25, 21);
  std::atomic<int> ready{0};
  std::atomic<bool> done{false};
  const auto waitForAll = [&] {
    ++ready;
    while (ready.load() < 3)
      std::this_thread::yield();
  };

  std::atomic<int> saves{0}, restores{0}, moves{0};
  std::thread state([&] {
    waitForAll();
    for (int k = 0; !done.load(); ++k)
    {
      const lilvhost::State saved = host.SaveState(false);
      if (saved && lilv_state_get_num_properties(saved.get()) == 1)
        ++saves;
      host.RestoreState(k % 2 ? first.get() : second.get(), false);
      ++restores;
    }
  });
  std::thread controls([&] {
    waitForAll();
    const struct
    {
      const char* symbol;
      float values[3];
    } moved[] = {{"os_mode", {0, 1, 2}},          {"freq_5", {500, 2500, 8000}},
                 {"active_3", {0, 1, 2}},         {"main_meter_mode", {0, 3, 4}},
                 {"hires_analyzer", {1, 0, 1}},   {"gui_scale", {3, 2, 4}},
                 {"threshold_2", {-40, -10, 0}},  {"pelvo_lite_mode", {1, 2, 0}}};
    for (int k = 0; !done.load(); ++k)
    {
      const auto& m = moved[k % std::size(moved)];
      mailbox.Post(host.Port(m.symbol), m.values[(k / std::size(moved)) % 3]);
      ++moves;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  // The audio thread: this one.
  waitForAll();
  bool finite = true;
  // A while: some hundred blocks, and long enough for the others to have
  // done their part several times.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const auto enough = [&](int blocks) {
    return blocks >= 200 && saves.load() >= 3 && restores.load() >= 3 && moves.load() >= 20;
  };
  for (int blocks = 0; !enough(blocks) && std::chrono::steady_clock::now() < deadline;)
  {
    for (size_t at = 0; at + kBlock <= in.Frames(); at += kBlock, ++blocks)
    {
      mailbox.Deliver(host);
      std::copy_n(in.channels[0].data() + at, kBlock, host.Buffer(host.Port("in_l")));
      std::copy_n(in.channels[1].data() + at, kBlock, host.Buffer(host.Port("in_r")));
      host.Run(kBlock);
      for (const char* port : {"out_l", "out_r"})
        finite = finite && std::all_of(host.Buffer(host.Port(port)), host.Buffer(host.Port(port)) + kBlock,
                                       [](float v) { return std::isfinite(v); });
    }
  }
  done = true;
  state.join();
  controls.join();
  host.Work().Drain();

  EXPECT_TRUE(finite);
  EXPECT_GE(saves.load(), 3);
  EXPECT_GE(restores.load(), 3);
  EXPECT_GE(moves.load(), 20);
  EXPECT_EQ(host.Log().All(), "");
  // Still itself: a last restore takes, and the latency follows OS Mode
  // again (moved twice, so that the port changes whatever it held last).
  host.RestoreState(first.get(), false);
  host.Run(kBlock);
  std::vector<Instance::Property> saved;
  ASSERT_EQ(host.SaveProperties(&saved), LV2_STATE_SUCCESS);
  EXPECT_EQ(DocumentValues(saved.at(0).value).at("Freq 2"), 275.0f);
  for (const float mode : {2.0f, 1.0f})
  {
    host.Control("os_mode") = mode;
    host.Run(kBlock);
    host.Work().Drain();
  }
  host.Run(kBlock);
  EXPECT_EQ(host.Control("latency"), 3070.0f);
}

// A restore or a rebuild marks the time it holds the plug-in's lock as
// set-up work; a thread here does the same (through instance-access, as the
// editor reaches the plug-in), and waits for the block that run() renders
// meanwhile. run() must not wait for it: the block is silent, the latency
// port keeps its value, and the control moved meanwhile applies in the next
// block.
TEST_F(LV2Threads, RunDuringSetUpWorkIsSilentAtOnce)
{
  Instance host(SharedWorld(), kURI);
  ASSERT_TRUE(host.Valid());
  LoadPresence(host);
  host.Control("os_mode") = 1.0f;
  host.Activate();
  const Audio in = DemoSignal(48000, 0.05, 8);
  const auto feed = [&] {
    std::copy_n(in.channels[0].data(), kBlock, host.Buffer(host.Port("in_l")));
    std::copy_n(in.channels[1].data(), kBlock, host.Buffer(host.Port("in_r")));
  };
  feed();
  host.Run(kBlock);
  ASSERT_EQ(host.Control("latency"), 3070.0f);
  IPlugAU* plug = &PlugOf(host);

  std::atomic<bool> held{false}, rendered{false}, outwaited{false};
  std::thread setUp([&] {
    WDL_MutexLock lock(&plug->GetMutex());
    const IPlugBase::SetUpWork work(*plug);
    held = true;
    // Far longer than a block takes; a run() that waits for the lock ends
    // the test here instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!rendered.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    outwaited = !rendered.load();
  });
  while (!held.load())
    std::this_thread::yield();
  host.Control("freq_2") = 5000.0f;
  host.Control("latency") = -1.0f;
  feed();
  host.Run(kBlock);
  rendered = true;
  setUp.join();
  EXPECT_FALSE(outwaited.load()) << "run() waited for the set-up work";
  for (const char* port : {"out_l", "out_r"})
  {
    const float* out = host.Buffer(host.Port(port));
    EXPECT_TRUE(std::all_of(out, out + kBlock, [](float v) { return v == 0.0f; })) << port;
  }
  EXPECT_EQ(host.Control("latency"), -1.0f);

  feed();
  host.Run(kBlock);
  EXPECT_EQ(host.Control("latency"), 3070.0f);
  EXPECT_EQ(DocumentValues(InstanceDocument(host)).at("Freq 2"), 5000.0f);
}

// Two instances with different settings, each run on a thread of its own at
// the same time, give what each gives alone.
TEST_F(LV2Threads, TwoInstancesOnTwoThreadsRenderAsEachDoesAlone)
{
  const auto make = [](int which) {
    auto host = std::make_unique<Instance>(SharedWorld(), kURI);
    LoadPresence(*host);
    if (which == 0)
      host->Control("os_mode") = 2.0f;
    else
    {
      host->Control("os_mode") = 1.0f;
      host->Control("active_1") = 1.0f;
      host->Control("makeup_1") = 9.0f;
      host->Control("main_meter_mode") = 3.0f;
    }
    host->Activate();
    return host;
  };
  const Audio in = DemoSignal(48000, 0.1, 5);
  Channels alone[2];
  for (int k = 0; k < 2; ++k)
  {
    const auto host = make(k);
    alone[k] = Render(*host, in, kBlock);
  }
  ASSERT_FALSE(SameSamples(alone[0], alone[1]));

  std::unique_ptr<Instance> hosts[2] = {make(0), make(1)};
  Channels together[2];
  std::atomic<int> ready{0};
  std::thread threads[2];
  for (int k = 0; k < 2; ++k)
    threads[k] = std::thread([&, k] {
      ++ready;
      while (ready.load() < 2)
        std::this_thread::yield();
      together[k] = Render(*hosts[k], in, kBlock);
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_TRUE(SameSamples(alone[0], together[0]));
  EXPECT_TRUE(SameSamples(alone[1], together[1]));
}
}  // namespace
