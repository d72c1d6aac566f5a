// run() is real-time safe: with the host's worker, moving any control port
// between runs allocates nothing on run()'s thread, the set-up work going to
// the worker. The counting allocator watches only the calling thread.
#include "tests/lv2/LV2RealTime.h"
#include "tests/lv2/LV2Suite.h"
#include "tests/support/Noise.h"

#include <gtest/gtest.h>

using namespace lv2test;
using lilvhost::Instance;

namespace
{
constexpr uint32_t kBlock = 256;

// The values a parameter's port moves through, ending where it started:
// every display text of an indexed one, else both ends and the middle.
std::vector<float> Walk(const HostParameter& p, float start)
{
  std::vector<float> values;
  const bool indexed = p.hasTexts && float(p.texts.size()) == p.max - p.min + 1.0f;
  if (indexed)
    for (float v = p.min; v <= p.max; v += 1.0f)
    {
      if (v != start)
        values.push_back(v);
    }
  else
    values = {p.max, p.min, 0.5f * (p.min + p.max)};
  values.push_back(start);
  return values;
}

struct Background
{
  const char* what;
  std::vector<std::pair<const char*, float>> ports;  // beside "Presence"
  float latency;                                      // what they add
};

void PrintTo(const Background& c, std::ostream* os) { *os << c.what; }

class LV2RunAllocations : public LV2Test, public ::testing::WithParamInterface<Background>
{
protected:
  // An instance at "Presence" and these settings, with signal on its inputs
  // and side-chain, run a while so that everything it sets up lazily exists.
  static void Prepare(Instance& host, const Background& background)
  {
    const lilvhost::State presence = host.LoadState(PresetURI("presence"));
    ASSERT_NE(presence, nullptr);
    host.RestoreState(presence.get());
    for (const auto& [symbol, value] : background.ports)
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
    }
  }

  static size_t CountedRun(Instance& host) { return lv2test::CountedRun(host, kBlock); }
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

// Every parameter, one at a time, through its values: the run that applies
// each and the run after the worker is done.
TEST_P(LV2RunAllocations, MovingAnyControlAllocatesNothingInRun)
{
  ASSERT_EQ(DefaultHostInfo().error, "");
  Instance host(SharedWorld(), kURI, RealTimeConfig(kBlock));
  ASSERT_TRUE(host.Valid());
  Prepare(host, GetParam());
  ASSERT_EQ(host.Control("latency"), GetParam().latency);

  std::string allocating;
  for (const HostParameter& p : DefaultHostInfo().parameters)
  {
    float& port = host.Control(Symbol(p.name));
    for (const float value : Walk(p, port))
    {
      port = value;
      size_t count = CountedRun(host);
      host.Work().Drain();
      count += CountedRun(host);
      if (count > 0)
        allocating += " \"" + p.name + "\"=" + std::to_string(value) + " (" + std::to_string(count) + ")";
    }
  }
  EXPECT_EQ(allocating, "") << "run() allocated after these changes";
  // The set-up changes went to the worker.
  EXPECT_GE(host.Work().Scheduled(), 3u);
}

// A band's solo while another is soloed: the plug-in switches that one off
// through its controls, which tell every listener. A walk of one parameter
// at a time never gets there.
TEST_P(LV2RunAllocations, SoloWhileAnotherBandIsSoloedAllocatesNothingInRun)
{
  Instance host(SharedWorld(), kURI, RealTimeConfig(kBlock));
  ASSERT_TRUE(host.Valid());
  Prepare(host, GetParam());
  std::string allocating;
  for (const char* solo : {"solo_1", "solo_4", "solo_2", "solo_6", "solo_3", "solo_5"})
  {
    host.Control(solo) = 1.0f;
    size_t count = CountedRun(host);
    host.Work().Drain();
    count += CountedRun(host);
    if (count > 0)
      allocating += std::string(" ") + solo + " (" + std::to_string(count) + ")";
  }
  EXPECT_EQ(allocating, "") << "run() allocated after these solos";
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
                                 3093}),
    [](const ::testing::TestParamInfo<Background>& info) { return std::string(info.param.what); });
}  // namespace
