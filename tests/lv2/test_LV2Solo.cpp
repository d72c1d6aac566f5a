// The host's solo control is what plays: after any moves of it, and after a
// preset or session loads in whatever order the host hands it over (its port
// values before restore(), right after it, or with run()s between them, as a
// host does that keeps running the plug-in while it loads), with or without
// a worker. What plays is read from the plug-in's own state document.
#include "tests/lv2/LV2Suite.h"

#include <gtest/gtest.h>

#include <random>

using namespace lv2test;
using lilvhost::HostConfig;
using lilvhost::Instance;
using lilvhost::WorkerMode;

namespace
{
constexpr WorkerMode kWorkers[] = {WorkerMode::None, WorkerMode::Synchronous, WorkerMode::Deferred,
                                   WorkerMode::Threaded};

const char* WorkerName(WorkerMode worker)
{
  switch (worker)
  {
    case WorkerMode::None: return "no worker";
    case WorkerMode::Synchronous: return "synchronous worker";
    case WorkerMode::Deferred: return "deferred worker";
    case WorkerMode::Threaded: return "threaded worker";
  }
  return "";
}

HostConfig WithWorker(WorkerMode worker)
{
  HostConfig config;
  config.worker = worker;
  return config;
}

// The bands the document solos, as "2" or "2 5"; "" for none.
std::string SoloedIn(const std::map<std::string, float>& document)
{
  std::string bands;
  for (int b = 1; b <= 6; ++b)
    if (document.at("Solo " + std::to_string(b)) != 0.0f)
      bands += (bands.empty() ? "" : " ") + std::to_string(b);
  return bands;
}

// What the solo control's value says plays: "Off" is 0, "Band k" is k.
std::string Shown(float solo) { return solo == 0.0f ? "" : std::to_string(int(solo)); }

std::string Played(Instance& host) { return SoloedIn(DocumentValues(InstanceDocument(host))); }

constexpr RestoreOrder kOrders[] = {RestoreOrder::kPortsFirst, RestoreOrder::kPortsRightAfter,
                                   RestoreOrder::kRunsBetween};

// A saved state loaded as the host hands it over, and settled.
void Load(Instance& host, const std::string& saved, RestoreOrder order)
{
  RestoreSession(host, saved, order);
  Settle(host);
}

// A saved state of an instance at "Presence" with the solo moved through
// these values.
std::string SavedAfter(std::initializer_list<float> solos)
{
  Instance first(SharedWorld(), kURI);
  if (!ApplyHostPreset(first, "presence"))
    throw std::runtime_error("no preset \"presence\"");
  first.Activate();
  for (const float solo : solos)
  {
    first.Control("solo") = solo;
    Settle(first);
  }
  return SessionOf(first);
}

class LV2Solo : public LV2Test
{
};

// Moves of the host's control alone, each settled; what plays after each one.
TEST_F(LV2Solo, PlaysWhatTheHostsControlShowsAfterEveryMove)
{
  const std::vector<std::vector<float>> sequences = {
      {2, 3, 0}, {2, 3, 2, 0}, {6, 1, 1, 0, 5}, {3, 0, 3}, {4, 4, 0, 0, 1}};
  for (const WorkerMode worker : kWorkers)
  {
    SCOPED_TRACE(WorkerName(worker));
    Instance host(SharedWorld(), kURI, WithWorker(worker));
    ASSERT_TRUE(ApplyHostPreset(host, "presence"));
    host.Activate();
    Settle(host);
    for (const std::vector<float>& sequence : sequences)
      for (const float solo : sequence)
      {
        host.Control("solo") = solo;
        Settle(host);
        ASSERT_EQ(Played(host), Shown(solo)) << "after Solo " << solo;
      }
  }
}

// Several moves that the plug-in takes in one run(): the last one plays.
TEST_F(LV2Solo, TheLastOfSeveralMovesInOneCyclePlays)
{
  for (const WorkerMode worker : kWorkers)
  {
    SCOPED_TRACE(WorkerName(worker));
    Instance host(SharedWorld(), kURI, WithWorker(worker));
    host.Activate();
    Settle(host);
    for (const float solo : {3.0f, 5.0f, 0.0f, 2.0f})
    {
      host.Control("solo") = solo;
      host.Run(0);
    }
    host.Work().Drain();
    Settle(host);
    EXPECT_EQ(Played(host), "2");
  }
}

struct LoadCase
{
  const char* what;
  std::initializer_list<float> savedAfter;  // the solo's moves before the save
  std::vector<float> shownBefore;           // the host's solo before each load
  const char* plays;
};

// A state saved after some moves of the solo, loaded again and again over
// other solos, in every host order, with every kind of worker: what the host
// shows after each load is what plays. A threaded worker takes its changes
// whenever its thread comes: many loads.
TEST_F(LV2Solo, AStateLoadedInEveryHostOrderPlaysWhatTheHostShows)
{
  const LoadCase cases[] = {
      {"band 2 alone, over band 3", {2}, {3}, "2"},
      {"band 2 alone, over bands that change", {2}, {3, 0, 6, 2, 1}, "2"},
      {"band 3 then band 2, over nothing soloed", {3, 2}, {0}, "2"},
      {"a solo turned off, over band 4", {5, 0}, {4}, ""},
  };
  constexpr int kLoads = 12;
  for (const LoadCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    const std::string saved = SavedAfter(c.savedAfter);
    for (const WorkerMode worker : kWorkers)
      for (const RestoreOrder order : kOrders)
      {
        SCOPED_TRACE(std::string(WorkerName(worker)) + ", " + OrderName(order));
        Instance host(SharedWorld(), kURI, WithWorker(worker));
        host.Activate();
        for (int load = 0; load < kLoads; ++load)
        {
          host.Control("solo") = c.shownBefore[size_t(load) % c.shownBefore.size()];
          Settle(host);
          ASSERT_EQ(Played(host), Shown(host.Control("solo"))) << "before load " << load;
          Load(host, saved, order);
          ASSERT_EQ(Shown(host.Control("solo")), c.plays) << "load " << load << " left the host showing another";
          ASSERT_EQ(Played(host), c.plays) << "load " << load;
        }
      }
  }
}

// Random states loaded over random settings: every moved control, the solo
// among them, plays as the host shows it once the load is done.
TEST_F(LV2Solo, RandomStatesOverRandomSettingsPlayAsTheHostShows)
{
  std::mt19937 random(20261216);
  const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  struct Control
  {
    const char* symbol;
    const char* name;
    std::vector<float> values;
  };
  const std::vector<Control> controls = {
      {"solo", nullptr, {0, 1, 2, 3, 4, 5, 6}},
      {"active_2", "Active 2", {0, 1, 2}},
      {"active_5", "Active 5", {0, 1, 2}},
      {"chmode_3", "ChMode 3", {0, 1, 2, 3, 4}},
      {"freq_4", "Freq 4", {100, 1000, 5000}},
      {"makeup_1", "Makeup 1", {-6, 0, 6}},
      {"show_curve_mid", "Show Curve Mid", {0, 1}},
  };
  const auto randomize = [&](Instance& host) {
    for (const Control& c : controls)
      host.Control(c.symbol) = c.values[size_t(pick(int(c.values.size())))];
  };
  for (const WorkerMode worker : {WorkerMode::None, WorkerMode::Threaded})
  {
    SCOPED_TRACE(WorkerName(worker));
    Instance host(SharedWorld(), kURI, WithWorker(worker));
    host.Activate();
    for (int load = 0; load < 30; ++load)
    {
      Instance source(SharedWorld(), kURI);
      source.Activate();
      randomize(source);
      Settle(source);
      const std::string saved = SessionOf(source);
      randomize(host);
      Settle(host);
      const RestoreOrder order = kOrders[pick(3)];
      Load(host, saved, order);
      const std::map<std::string, float> played = DocumentValues(InstanceDocument(host));
      std::string differences;
      for (const Control& c : controls)
      {
        const float shown = host.Control(c.symbol);
        if (shown != source.Control(c.symbol))
          differences += std::string(c.symbol) + " not loaded; ";
        if (c.name ? played.at(c.name) != shown : SoloedIn(played) != Shown(shown))
          differences += std::string(c.symbol) + " shows " + std::to_string(shown) + "; ";
      }
      ASSERT_EQ(differences, "") << "load " << load << ", " << OrderName(order);
    }
  }
}
}  // namespace
