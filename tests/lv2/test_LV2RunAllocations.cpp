// run() is real-time safe: with the host's worker, moving any control port
// between runs neither allocates nor takes a lock other than the plug-in's
// own on run()'s thread, the set-up work going to the worker. The counters
// watch only the calling thread.
#include "plugin/Nubrik.h"
#include "tests/lv2/LV2RealTime.h"
#include "tests/lv2/LV2Suite.h"
#include "tests/support/Noise.h"
#include "tests/support/ThreadWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace lv2test;
using lilvhost::Instance;

namespace
{
constexpr uint32_t kBlock = 256;

struct Background
{
  const char* what;
  std::vector<std::pair<const char*, float>> ports;  // beside "Presence"
  float latency;                                      // what they add
  bool analysing = false;  // the analysers stepped as an open editor steps them
};

void PrintTo(const Background& c, std::ostream* os) { *os << c.what; }

// The analysis an open editor runs, without one: a thread that steps the
// plug-in's analysers at the editor's 60 frames a second, reaching the
// plug-in as the editor does.
class EditorAnalysis
{
public:
  explicit EditorAnalysis(Instance& host)
    : mPlug(static_cast<Nubrik&>(PlugOf(host))), mThread([this] { Loop(); })
  {
  }
  ~EditorAnalysis()
  {
    mStop = true;
    mThread.join();
  }
  EditorAnalysis(const EditorAnalysis&) = delete;
  EditorAnalysis& operator=(const EditorAnalysis&) = delete;

  // Until the analysers have stepped n times more; false when they have not
  // within a time far longer than that takes.
  bool WaitForSteps(int n) const
  {
    const int until = mSteps.load() + n;
    return threadwait::Until([&] { return mSteps.load() >= until; }, std::chrono::seconds(60),
                             std::chrono::milliseconds(2));
  }

private:
  void Loop()
  {
    while (!mStop.load())
    {
      mPlug.RunAnalyzers();
      ++mSteps;
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }

  Nubrik& mPlug;
  std::atomic<bool> mStop{false};
  std::atomic<int> mSteps{0};
  std::thread mThread;
};

class LV2RunAllocations : public LV2Test, public ::testing::WithParamInterface<Background>
{
protected:
  void SetUp() override
  {
    LV2Test::SetUp();
    mHost = std::make_unique<Instance>(SharedWorld(), kURI, RealTimeConfig(kBlock));
    ASSERT_TRUE(mHost->Valid());
    ASSERT_NO_FATAL_FAILURE(Prepare());
    ASSERT_EQ(mHost->Control("latency"), GetParam().latency);
    if (GetParam().analysing)
    {
      mAnalysis = std::make_unique<EditorAnalysis>(*mHost);
      ASSERT_TRUE(mAnalysis->WaitForSteps(3));
    }
  }
  void TearDown() override
  {
    mAnalysis.reset();
    mHost.reset();
  }

  // The instance at "Presence" and the background's settings, with signal on
  // its inputs and side-chain, run a while so that everything it sets up
  // lazily exists.
  void Prepare()
  {
    Instance& host = *mHost;
    ASSERT_TRUE(ApplyHostPreset(host, "presence"));
    for (const auto& [symbol, value] : GetParam().ports)
      host.Control(symbol) = value;
    host.Activate();
    uint32_t seed = 5;
    for (const char* port : {"in_l", "in_r", "sc_l", "sc_r"})
    {
      NoiseGenerator noise(seed++);
      float* buffer = host.Buffer(host.Port(port));
      for (uint32_t i = 0; i < kBlock; ++i)
        buffer[i] = float(0.5 * noise.Next());
    }
    for (int k = 0; k < 16; ++k)
    {
      host.Run(kBlock);
      host.Work().Drain();
      SettleLatency(host);
    }
  }

  // The background holds for every control: a setting of it that the
  // plug-in changed on its own is set again through its port, as a host
  // that follows the plug-in would.
  void KeepBackground()
  {
    if (GetParam().ports.empty())
      return;
    Instance& host = *mHost;
    const std::map<std::string, float> values = PortValuesOf(DocumentValues(InstanceDocument(host)));
    for (const auto& [symbol, value] : GetParam().ports)
      if (values.at(symbol) != value)
        for (const float v : {values.at(symbol), value})
        {
          host.Control(symbol) = v;
          host.Run(kBlock);
          host.Work().Drain();
          SettleLatency(host);
        }
  }

  std::unique_ptr<Instance> mHost;
  std::unique_ptr<EditorAnalysis> mAnalysis;
};

using LV2AllocationCounter = LV2Test;

TEST_F(LV2AllocationCounter, SeesThePluginsOwnAllocations)
{
  Instance host(SharedWorld(), kURI);
  host.Activate();
  std::vector<Instance::Property> saved;
  size_t counted = 0;
  {
    const AllocationCounter counter;
    host.SaveProperties(&saved);
    counted = counter.Count();
  }
  EXPECT_GT(counted, 0u);
}

// run() takes the plug-in's own lock, inside the library that lilv opened:
// the counter sees it, and passes over it only when told to. The test
// host's own locks are not the plug-in's.
using LV2LockCounter = LV2Test;

TEST_F(LV2LockCounter, SeesThePluginsOwnLocksAndNotTheHosts)
{
  Instance host(SharedWorld(), kURI, RealTimeConfig(kBlock));
  host.Activate();
  const WDL_Mutex& renderLock = PlugOf(host).GetMutex();
  for (const bool ignoring : {false, true})
  {
    const LockCounter locks(ignoring ? &renderLock : nullptr, sizeof renderLock);
    lilv_instance_run(host.Get(), kBlock);
    if (ignoring)
    {
      EXPECT_EQ(locks.Count(), 0u) << locks.Callers();
    }
    else
    {
      EXPECT_GT(locks.Count(), 0u);
      EXPECT_NE(locks.Callers().find("Nubrik.so+"), std::string::npos) << locks.Callers();
    }
  }

  // The host's worker queue takes a mutex of its own when run() schedules.
  host.Control("os_mode") = 1.0f;
  std::mutex hostsOwn;
  const LockCounter locks(&renderLock, sizeof renderLock);
  {
    const std::lock_guard<std::mutex> hold(hostsOwn);
  }
  lilv_instance_run(host.Get(), kBlock);
  EXPECT_EQ(locks.Count(), 0u) << locks.Callers();
  EXPECT_EQ(host.Work().Scheduled(), 1u);
  host.Work().Drain();
}

// Every control port, one at a time, through its values: the run that
// applies each and the run after the worker is done.
TEST_P(LV2RunAllocations, MovingAnyControlNeitherAllocatesNorLocksInRun)
{
  ASSERT_EQ(DefaultHostInfo().error, "");
  const std::string found = WalkEveryControl(*mHost, kBlock, {}, [this] { KeepBackground(); });
  EXPECT_EQ(found, "") << "run() allocated or locked after these changes";
  // The set-up changes went to the worker.
  EXPECT_GE(mHost->Work().Scheduled(), 3u);
  if (mAnalysis)
  {
    EXPECT_TRUE(mAnalysis->WaitForSteps(1)) << "the analysis stopped";
  }
}

// Each band chosen in turn on the solo port while another is soloed: the
// plug-in switches that one off through its controls, which tell every
// listener.
TEST_P(LV2RunAllocations, SoloWhileAnotherBandIsSoloedNeitherAllocatesNorLocksInRun)
{
  Instance& host = *mHost;
  std::string found;
  for (const float band : {1.0f, 4.0f, 2.0f, 6.0f, 3.0f, 5.0f})
  {
    host.Control("solo") = band;
    const RunCost cost = CountedStep(host, kBlock);
    if (!cost.Clean())
      found += " band " + std::to_string(int(band)) + cost.Describe();
  }
  EXPECT_EQ(found, "") << "run() allocated or locked after these solos";
  // The plug-in holds one solo, the last.
  const std::map<std::string, float> values = DocumentValues(InstanceDocument(host));
  for (int b = 1; b <= 6; ++b)
    EXPECT_EQ(values.at("Solo " + std::to_string(b)), b == 5 ? 1.0f : 0.0f) << b;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LV2RunAllocations,
    ::testing::Values(Background{"Presence", {}, 0},
                      // Everything that sets up more: 4x, the longest meter
                      // window, the matcher, every analyser, every band dynamic
                      // and some on the side-chain.
                      Background{"Busy",
                                 {{"os_mode", 2},          {"main_meter_mode", 3},   {"main_channel_mode", 3},
                                  {"pelvo_lite_mode", 2},  {"hires_analyzer", 1},    {"spectrogram_mode", 2},
                                  {"sidechain_spectrum", 1}, {"predictive_post_spectrum", 1},
                                  {"delta_in_out_spectrum", 1}, {"frequency_tracking", 2}, {"show_max", 1},
                                  {"active_1", 2},         {"active_3", 2},          {"active_4", 2},
                                  {"extsc_1", 2},          {"extsc_4", 3},           {"monitor", 1},
                                  {"analyzer_speed", 9999}},
                                 3093},
                      // Another band soloed: a band's solo switches it off,
                      // and what the plug-in does while one band plays alone.
                      Background{"Soloed", {{"solo", 2}}, 0},
                      // The analysers at their largest transform, stepped as
                      // the editor steps them, holding their lock for a whole
                      // frame at a time.
                      Background{"Analysing",
                                 {{"hires_analyzer", 1}, {"sidechain_spectrum", 1}, {"delta_in_out_spectrum", 1}},
                                 0,
                                 true}),
    [](const ::testing::TestParamInfo<Background>& info) { return std::string(info.param.what); });
}  // namespace
