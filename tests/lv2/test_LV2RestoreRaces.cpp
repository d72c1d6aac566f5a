// A restore against the other paths to the plug-in's settings: a change the
// worker applies for run(), a restore that fails, and a host that restores
// only as the bundle lets it. Where the outcome turns on which thread comes
// first, a lock gate stops one thread right before it takes the plug-in's
// lock, so that the order in question is tested every time; a stress run
// through a threaded worker besides. What is checked is what plays once the
// session has settled.
#include "LockGate.h"
#include "tests/lv2/LV2Suite.h"
#include "tests/support/ThreadWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

using namespace lv2test;
using lilvhost::HostConfig;
using lilvhost::Instance;
using lilvhost::WorkerMode;

namespace
{
constexpr uint32_t kBlock = 256;
const std::string kStateKey = kURI + "#state";
const std::string kPortsKey = kURI + "#ports";

HostConfig WithWorker(WorkerMode worker)
{
  HostConfig config;
  config.worker = worker;
  config.maxBlockLength = int32_t(kBlock);
  return config;
}

// "Presence" with band 2 soloed, settled.
void PlayBand2Soloed(Instance& host)
{
  ASSERT_TRUE(ApplyHostPreset(host, "presence"));
  host.Control("solo") = 2.0f;
  host.Activate();
  Settle(host);
}

std::map<std::string, float> Played(Instance& host) { return DocumentValues(InstanceDocument(host)); }

// Runs `watched` on a thread of its own, stopped right before it first takes
// the plug-in's lock, and `meanwhile` on this one while it waits there; then
// lets it go and joins it. False when the watched thread never came to the
// lock (meanwhile did not run then).
bool WhileHeldAtThePlugInsLock(Instance& host, const std::function<void()>& watched,
                               const std::function<void()>& meanwhile)
{
  WDL_Mutex& lock = PlugOf(host).GetMutex();
  LockGate gate(&lock, sizeof lock);
  std::atomic<bool> finished{false};
  std::thread thread([&] {
    gate.Watch();
    watched();
    finished = true;
  });
  const bool reached = threadwait::Until([&] { return gate.Reached() || finished.load(); }, std::chrono::seconds(60)) &&
                       gate.Reached();
  if (reached)
    meanwhile();
  gate.Open();
  thread.join();
  return reached;
}

// The state properties as the plug-in saves them now.
std::vector<Instance::Property> SavedProperties(Instance& host)
{
  std::vector<Instance::Property> properties;
  if (host.SaveProperties(&properties) != LV2_STATE_SUCCESS || properties.size() != 2)
    throw std::runtime_error("the plug-in saved no document and record");
  return properties;
}

// A document that does not load, with a record that reads.
std::vector<Instance::Property> BrokenDocumentWithRecord(Instance& host)
{
  std::vector<Instance::Property> properties = SavedProperties(host);
  properties[0].value = std::string("not a state at all", 19);
  return properties;
}

class LV2RestoreRaces : public LV2Test
{
};

struct OvertakenChange
{
  const char* symbol;
  float asked;
};

void PrintTo(const OvertakenChange& c, std::ostream* os) { *os << c.symbol; }

class LV2OvertakenChange : public LV2RestoreRaces, public ::testing::WithParamInterface<OvertakenChange>
{
};

// The host moves a control that run() hands to the worker, then restores a
// session (band 2 soloed) with its port values, with the audio paused as a
// host pauses it for a restore, but not the worker. The worker comes to the
// plug-in's lock after the restore: what run() asked for before the restore
// is superseded, and the session plays.
TEST_P(LV2OvertakenChange, NeverOutlivesTheRestore)
{
  const OvertakenChange& c = GetParam();
  Instance host(SharedWorld(), kURI, WithWorker(WorkerMode::Deferred));
  ASSERT_TRUE(host.Valid());
  PlayBand2Soloed(host);
  const std::map<std::string, float> session = Played(host);
  const std::string saved = SessionOf(host);
  ASSERT_NE(host.Control(c.symbol), c.asked);

  host.Control(c.symbol) = c.asked;
  const size_t scheduled = host.Work().Scheduled();
  lilv_instance_run(host.Get(), 0);
  ASSERT_EQ(host.Work().Scheduled(), scheduled + 1) << "run() handed nothing to the worker";
  ASSERT_TRUE(WhileHeldAtThePlugInsLock(
      host, [&] { host.Work().Drain(); }, [&] { RestoreSession(host, saved, RestoreOrder::kPortsRightAfter); }))
      << "the worker never took the plug-in's lock";

  PlayASecond(host);
  EXPECT_EQ(DifferentValues(session, Played(host)), "");
  EXPECT_EQ(host.Log().All(), "");
}

INSTANTIATE_TEST_SUITE_P(WorkerParameters, LV2OvertakenChange,
                         ::testing::Values(OvertakenChange{"solo", 3.0f}, OvertakenChange{"os_mode", 2.0f},
                                           OvertakenChange{"active_4", 2.0f}, OvertakenChange{"chmode_2", 2.0f},
                                           OvertakenChange{"show_curve_left", 1.0f},
                                           OvertakenChange{"hires_analyzer", 1.0f},
                                           OvertakenChange{"main_meter_mode", 2.0f},
                                           OvertakenChange{"analyzer_mode", 1.0f}),
                         [](const ::testing::TestParamInfo<OvertakenChange>& info) {
                           return std::string(info.param.symbol);
                         });

// The host moves OS Mode, then restores a state whose document does not load
// (with a record that reads). The restore comes to the plug-in's lock after
// the worker has come for the change: it fails, and the change applies as if
// no restore had been tried.
TEST_F(LV2RestoreRaces, AFailedRestoreLeavesAPendingWorkerChangeToApply)
{
  Instance host(SharedWorld(), kURI, WithWorker(WorkerMode::Deferred));
  ASSERT_TRUE(host.Valid());
  PlayBand2Soloed(host);
  const std::vector<Instance::Property> broken = BrokenDocumentWithRecord(host);

  host.Control("os_mode") = 2.0f;
  lilv_instance_run(host.Get(), 0);
  LV2_State_Status status = LV2_STATE_SUCCESS;
  ASSERT_TRUE(WhileHeldAtThePlugInsLock(
      host, [&] { status = host.RestoreProperties(broken); }, [&] { host.Work().Drain(); }))
      << "the restore never took the plug-in's lock";
  EXPECT_EQ(status, LV2_STATE_ERR_UNKNOWN);

  PlayASecond(host);
  Instance reference(SharedWorld(), kURI, WithWorker(WorkerMode::Deferred));
  PlayBand2Soloed(reference);
  reference.Control("os_mode") = 2.0f;
  PlayASecond(reference);
  EXPECT_EQ(DifferentValues(Played(reference), Played(host)), "");
  EXPECT_EQ(host.Control("latency"), reference.Control("latency"));
}

// A session (band 3 soloed, then band 2) restored with its ports into a
// running instance; before the next run() a restore
// whose document does not load fails. The good restore's record still holds:
// the instance plays band 2 alone.
TEST_F(LV2RestoreRaces, AFailedRestoreBeforeTheNextRunLeavesTheGoodOneToPlay)
{
  for (const WorkerMode worker : {WorkerMode::None, WorkerMode::Synchronous, WorkerMode::Threaded})
  {
    SCOPED_TRACE(int(worker));
    Instance first(SharedWorld(), kURI, WithWorker(worker));
    ASSERT_TRUE(ApplyHostPreset(first, "presence"));
    first.Activate();
    for (const float band : {3.0f, 2.0f})
    {
      first.Control("solo") = band;
      Settle(first);
    }
    const std::map<std::string, float> played = Played(first);
    ASSERT_EQ(played.at("Solo 3"), 0.0f);
    const std::string session = SessionOf(first);

    Instance restored(SharedWorld(), kURI, WithWorker(worker));
    restored.Activate();
    PlayASecond(restored);
    const std::vector<Instance::Property> broken = BrokenDocumentWithRecord(restored);
    RestoreSession(restored, session, RestoreOrder::kPortsRightAfter);
    EXPECT_EQ(restored.RestoreProperties(broken), LV2_STATE_ERR_UNKNOWN);
    PlayASecond(restored);
    EXPECT_EQ(DifferentValues(played, Played(restored)), "");
  }
}

// A host restores while it runs the plug-in only when the bundle claims a
// thread-safe restore; it then writes the session's ports from its audio
// thread, here a dozen blocks later. Otherwise it pauses its audio for the
// restore and writes the ports before it runs again. Either way, once
// settled, the instance plays what the host shows.
TEST_F(LV2RestoreRaces, AHostThatRestoresAsTheBundleLetsItPlaysTheSessionOnceSettled)
{
  const lilvhost::Node threadSafe = SharedWorld().URI(LV2_STATE__threadSafeRestore);
  const bool restoresWhileRunning = lilv_plugin_has_feature(SharedWorld().Plugin(kURI), threadSafe.get());

  Instance first(SharedWorld(), kURI, WithWorker(WorkerMode::Threaded));
  PlayBand2Soloed(first);
  const std::map<std::string, float> played = Played(first);
  const std::string session = SessionOf(first);

  // Band 3 soloed last.
  Instance host(SharedWorld(), kURI, WithWorker(WorkerMode::Threaded));
  PlayBand2Soloed(host);
  host.Control("solo") = 3.0f;
  Settle(host);
  ASSERT_EQ(Played(host).at("Solo 2"), 0.0f);

  const lilvhost::State loaded = host.StateFromString(session);
  ASSERT_NE(loaded, nullptr);
  host.RestoreState(loaded.get(), false);
  if (restoresWhileRunning)
    for (int k = 0; k < 12; ++k)
      RunSilence(host, kBlock);
  for (const auto& [symbol, value] : host.PortValues(loaded.get()))
    host.Control(symbol) = value;
  PlayASecond(host);
  EXPECT_EQ(DifferentValues(played, Played(host)), "");
}

// The worker on a thread of its own while the host restores with its audio
// paused, as jalv does: at 4x with six dynamic bands, so that run() holds the
// plug-in a while and the worker waits for it, a solo asked for in a block,
// then the restore at a random moment up to 0.6 ms after that block. Every
// trial ends with the session's band soloed.
TEST_F(LV2RestoreRaces, AThreadedWorkersSoloNeverOutlivesARestoreThatFollows)
{
  Instance host(SharedWorld(), kURI, WithWorker(WorkerMode::Threaded));
  ASSERT_TRUE(host.Valid());
  ASSERT_TRUE(ApplyHostPreset(host, "presence"));
  host.Control("os_mode") = 2.0f;
  for (int b = 1; b <= 6; ++b)
    host.Control("active_" + std::to_string(b)) = 2.0f;
  host.Control("solo") = 2.0f;
  host.Activate();
  Settle(host);
  const std::string session = SessionOf(host);
  const Audio in = DemoSignal(48000, double(kBlock) / 48000.0, 50);
  std::mt19937 random(50);
  std::uniform_int_distribution<int> microseconds(0, 600);
  constexpr int kTrials = 500;
  int wrong = 0;
  for (int trial = 0; trial < kTrials; ++trial)
  {
    host.Control("solo") = 3.0f;
    Render(host, in, kBlock);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds(random));
    while (std::chrono::steady_clock::now() < until)
      ;
    RestoreSession(host, session, RestoreOrder::kPortsRightAfter);
    Settle(host);
    const std::map<std::string, float> played = Played(host);
    if (played.at("Solo 2") != 1.0f || played.at("Solo 3") != 0.0f)
      ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "of " << kTrials << " trials";
}
}  // namespace
