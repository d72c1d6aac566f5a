// The LV2 instance on the threads a host uses: run() on the audio thread
// while other threads save its state and move its controls, the worker on a
// thread of its own, and restores as well, which a host may not do while it
// runs the plug-in but which must not break it; run() while another thread
// holds the plug-in; and two instances rendering at once on two threads.
// Meant for ThreadSanitizer too.
#include "framework/au/IPlugAU.h"
#include "lv2/NubrikLV2.h"
#include "tests/lv2/LV2Suite.h"
#include "tests/support/ControlMailbox.h"
#include "tests/support/ThreadWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace lv2test;
using lilvhost::HostConfig;
using lilvhost::Instance;
using lilvhost::WorkerMode;

namespace
{
constexpr uint32_t kBlock = 256;

void LoadPresence(Instance& host) { ASSERT_TRUE(ApplyHostPreset(host, "presence")); }


class LV2Threads : public LV2Test
{
};

TEST_F(LV2Threads, RunGoesOnWhileOtherThreadsSaveRestoreAndMoveControlsAndALastSessionThenPlays)
{
  HostConfig config;
  config.worker = WorkerMode::Threaded;
  config.maxBlockLength = int32_t(kBlock);
  Instance host(SharedWorld(), kURI, config);
  ASSERT_TRUE(host.Valid());
  LoadPresence(host);
  host.Activate();
  host.Run(kBlock);

  // Two documents to restore by turns: these settings and others; and these
  // settings as a session with the port values, for the last restore.
  const lilvhost::State session = host.SaveState();
  const lilvhost::State first = host.SaveState(false);
  host.Control("os_mode") = 2.0f;
  host.Control("freq_2") = 2000.0f;
  host.Control("main_meter_mode") = 2.0f;
  host.Run(kBlock);
  host.Work().Drain();
  const lilvhost::State second = host.SaveState(false);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(lilv_state_get_num_properties(first.get()), 2u);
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
      if (saved && lilv_state_get_num_properties(saved.get()) == 2)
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
  // Still itself: a last session restored with its port values plays once
  // settled, and the latency follows OS Mode again (moved twice, so that the
  // port changes whatever it held last).
  host.RestoreState(session.get());
  PlayASecond(host, kBlock);
  std::vector<Instance::Property> saved;
  ASSERT_EQ(host.SaveProperties(&saved), LV2_STATE_SUCCESS);
  EXPECT_EQ(DocumentValues(saved.at(0).value).at("Freq 2"), 275.0f);
  for (const float mode : {2.0f, 1.0f})
  {
    host.Control("os_mode") = mode;
    host.Run(kBlock);
    host.Work().Drain();
    SettleLatency(host);
  }
  host.Run(kBlock);
  EXPECT_EQ(host.Control("latency"), 3070.0f);
}

// A host without a worker (a file renderer such as lv2apply) has set-up
// work done in run(), and run() takes the latency its block asks for there
// too: the plug-in's own thread, which a render could meet at the plug-in's
// lock and leave a block silent for, has nothing to take while such a host
// renders. With a worker, that thread takes it.
TEST_F(LV2Threads, WithoutAWorkerTheBlockThatAsksForALatencyTakesIt)
{
  for (const WorkerMode worker : {WorkerMode::None, WorkerMode::Synchronous})
  {
    SCOPED_TRACE(worker == WorkerMode::None ? "no worker" : "worker");
    HostConfig config;
    config.worker = worker;
    Instance host(SharedWorld(), kURI, config);
    ASSERT_TRUE(host.Valid());
    host.Activate();
    const IPlugAU& plug = PlugOf(host);
    for (const auto& [mode, latency] : {std::pair{2.0f, 3093}, std::pair{1.0f, 3070}, std::pair{0.0f, 0}})
    {
      host.Control("os_mode") = mode;
      RunSilence(host, kBlock);
      ASSERT_EQ(plug.GetLatencyRequest(), latency);
      if (worker == WorkerMode::None)
      {
        EXPECT_EQ(plug.GetLatency(), latency) << "OS Mode " << mode;
      }
      SettleLatency(host);
      EXPECT_EQ(plug.GetLatency(), latency) << "OS Mode " << mode;
    }
    EXPECT_EQ(ShellOf(host).SilentBlocks(), 0u);
  }
}

// Another thread holds the plug-in's lock (through instance-access, as the
// editor reaches the plug-in) and lets it go only once the block that run()
// renders meanwhile is done. run() must not wait for it: not at all while
// the holder marks set-up work (a restore, a preset load, a rebuild), and no
// longer than its bound for any other holder. Either way the block is
// silent, the latency port keeps its value, and the control moved meanwhile
// applies in the next block that renders.
TEST_F(LV2Threads, RunWhileAnotherThreadHoldsThePlugInIsSilentAndGoesOn)
{
  const struct
  {
    const char* holder;
    bool setUpWork;
  } cases[] = {{"set-up work", true}, {"a holder that marks nothing", false}};
  const Audio in = DemoSignal(48000, 0.05, 8);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.holder);
    Instance host(SharedWorld(), kURI);
    ASSERT_TRUE(host.Valid());
    LoadPresence(host);
    host.Control("os_mode") = 1.0f;
    host.Activate();
    const auto feed = [&] {
      std::copy_n(in.channels[0].data(), kBlock, host.Buffer(host.Port("in_l")));
      std::copy_n(in.channels[1].data(), kBlock, host.Buffer(host.Port("in_r")));
    };
    // Past the latency, so that a block rendered shows in the output; the
    // plug-in's own thread done with the latency after each block, so that
    // no block but the held one is silent.
    const float* left = host.Buffer(host.Port("out_l"));
    const auto shows = [&] { return std::any_of(left, left + kBlock, [](float v) { return v != 0.0f; }); };
    for (int k = 0; k < 16; ++k)
    {
      feed();
      host.Run(kBlock);
      SettleLatency(host);
    }
    ASSERT_TRUE(shows());
    ASSERT_EQ(host.Control("latency"), 3070.0f);
    ASSERT_EQ(ShellOf(host).SilentBlocks(), 0u);
    IPlugAU* plug = &PlugOf(host);

    std::atomic<bool> held{false}, rendered{false}, outwaited{false};
    std::thread holder([&] {
      WDL_MutexLock lock(&plug->GetMutex());
      std::optional<IPlugBase::SetUpWork> work;
      if (c.setUpWork)
        work.emplace(*plug);
      held = true;
      // Far longer than a block takes; a run() that waits for the lock ends
      // the test here instead of hanging it.
      outwaited = !threadwait::Until([&] { return rendered.load(); }, std::chrono::seconds(60),
                                     std::chrono::milliseconds(1));
    });
    if (!threadwait::Until([&] { return held.load(); }))
    {
      rendered = true;
      holder.join();
      FAIL() << "the holder never took the lock";
    }
    host.Control("freq_2") = 5000.0f;
    host.Control("latency") = -1.0f;
    feed();
    host.Run(kBlock);
    rendered = true;
    holder.join();
    EXPECT_FALSE(outwaited.load()) << "run() waited for the holder";
    for (const char* port : {"out_l", "out_r"})
    {
      const float* out = host.Buffer(host.Port(port));
      EXPECT_TRUE(std::all_of(out, out + kBlock, [](float v) { return v == 0.0f; })) << port;
    }
    EXPECT_EQ(host.Control("latency"), -1.0f);
    EXPECT_EQ(ShellOf(host).SilentBlocks(), 1u);

    // The next block renders.
    feed();
    host.Run(kBlock);
    EXPECT_TRUE(shows());
    EXPECT_EQ(host.Control("latency"), 3070.0f);
    EXPECT_EQ(ShellOf(host).SilentBlocks(), 1u);
    EXPECT_EQ(DocumentValues(InstanceDocument(host)).at("Freq 2"), 5000.0f);
  }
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
    // A block that asks for the latency of these settings, and the
    // plug-in's own thread done with it: run() never meets that thread at
    // the plug-in's lock during the renders compared.
    RunSilence(*host, kBlock);
    if (PlugOf(*host).GetLatencyRequest() == 0)
      throw std::runtime_error("the block asked for no latency");
    SettleLatency(*host);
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
