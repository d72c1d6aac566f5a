// Instantiation and activation: the sample rates the plug-in takes, what it
// says when it takes none, and activation again.
#include "tests/lv2/LV2Suite.h"

#include <gtest/gtest.h>

using namespace lv2test;
using lilvhost::HostConfig;
using lilvhost::Instance;

namespace
{
class LV2Instance : public LV2Test
{
};

TEST_F(LV2Instance, SampleRatesOutsideTheRangeAreRefusedWithAMessage)
{
  for (const double rate : {7999.0, 7999.99, 768000.01, 768001.0, 0.0, -48000.0, 1.0e7, double(NAN)})
  {
    SCOPED_TRACE(rate);
    HostConfig config;
    config.sampleRate = rate;
    Instance logged(SharedWorld(), kURI, config);
    EXPECT_FALSE(logged.Valid());
    const std::vector<std::string> errors = logged.Log().Texts(LV2_LOG__Error);
    ASSERT_EQ(errors.size(), 1u) << logged.Log().All();
    EXPECT_NE(errors[0].find("sample rate"), std::string::npos) << errors[0];

    config.log = false;
    EXPECT_FALSE(Instance(SharedWorld(), kURI, config).Valid());
  }
}

// The ends of the range work and render as nubrik-host does at that rate.
TEST_F(LV2Instance, TheLowestAndHighestRatesRenderAsNubrikHost)
{
  for (const int rate : {8000, 768000})
  {
    SCOPED_TRACE(rate);
    HostConfig config;
    config.sampleRate = rate;
    Instance host(SharedWorld(), kURI, config);
    ASSERT_TRUE(host.Valid()) << host.Log().All();
    EXPECT_EQ(host.Log().All(), "");
    const lilvhost::State presence = host.LoadState(PresetURI("presence"));
    ASSERT_NE(presence, nullptr);
    host.RestoreState(presence.get());
    host.Control("os_mode") = 1.0f;
    host.Activate();
    const Audio in = DemoSignal(rate, rate == 8000 ? 1.0 : 0.1);
    const Channels out = Render(host, in, 512);

    std::string error;
    const std::optional<Audio> reference =
        HostProcess(in, {"--no-compensate", "--block", "512", "--preset", "Presence", "--set", "OS Mode=2x"}, &error);
    ASSERT_TRUE(reference) << error;
    EXPECT_TRUE(SameSamples(reference->channels, out));
    EXPECT_GT(Energy(out[0]), 0.0);
  }
}

// Deactivate and activate again (a host that stops and restarts the
// transport) do what the component's Uninitialize, Initialize and Reset do:
// the settings stay, and so does what its filters and delay lines hold, so
// the two renders together are one render of the two signals in a row.
TEST_F(LV2Instance, ActivatingAgainKeepsTheSettingsAndGoesOnAsTheComponentDoes)
{
  Instance host(SharedWorld(), kURI);
  const lilvhost::State presence = host.LoadState(PresetURI("presence"));
  ASSERT_NE(presence, nullptr);
  host.RestoreState(presence.get());
  host.Control("os_mode") = 2.0f;
  host.Activate();
  const Audio first = DemoSignal(48000, 0.5, 11);
  const Audio second = DemoSignal(48000, 0.5, 12);
  Channels out = Render(host, first, 256);
  std::vector<Instance::Property> before, after;
  ASSERT_EQ(host.SaveProperties(&before), LV2_STATE_SUCCESS);
  host.Deactivate();
  host.Activate();
  ASSERT_EQ(host.SaveProperties(&after), LV2_STATE_SUCCESS);
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < after.size(); ++k)
    EXPECT_EQ(after[k].value, before[k].value) << after[k].key;
  const Channels more = Render(host, second, 256);
  for (size_t c = 0; c < out.size(); ++c)
    out[c].insert(out[c].end(), more[c].begin(), more[c].end());
  EXPECT_EQ(host.Control("latency"), 3093.0f);
  EXPECT_EQ(host.Log().All(), "");

  Audio both = first;
  for (size_t c = 0; c < both.channels.size(); ++c)
    both.channels[c].insert(both.channels[c].end(), second.channels[c].begin(), second.channels[c].end());
  std::string error;
  const std::optional<Audio> reference =
      HostProcess(both, {"--no-compensate", "--block", "256", "--preset", "Presence", "--set", "OS Mode=4x"}, &error);
  ASSERT_TRUE(reference) << error;
  EXPECT_TRUE(SameSamples(reference->channels, out));
}

// Hosts may write anything into a control port: values past either end
// (and infinities) are taken as the nearest end, never as a broken setting;
// the component then holds what nubrik-host sets every parameter to that
// end gives (the solo's top end is band 6, the one solo left when every
// band's solo is turned on in band order).
TEST_F(LV2Instance, ControlsPastTheirRangesAreHeldAtTheEnds)
{
  ASSERT_EQ(DefaultHostInfo().error, "");
  std::vector<std::string> minima, maxima;
  for (const HostParameter& p : DefaultHostInfo().parameters)
  {
    minima.insert(minima.end(), {"--set", std::to_string(p.index) + "=" + std::to_string(p.min)});
    maxima.insert(maxima.end(), {"--set", std::to_string(p.index) + "=" + std::to_string(p.max)});
  }
  std::string error;
  const std::map<std::string, float> atMin = DocumentValues(HostStateDocument(minima, &error));
  ASSERT_EQ(error, "");
  const std::map<std::string, float> atMax = DocumentValues(HostStateDocument(maxima, &error));
  ASSERT_EQ(error, "");

  Instance host(SharedWorld(), kURI);
  host.Activate();
  const Audio in = DemoSignal(48000, 0.05, 3);
  for (const float v : {-1.0e9f, 1.0e9f, -INFINITY, INFINITY})
  {
    SCOPED_TRACE(v);
    for (const uint32_t port : host.ControlInputs())
      host.Control(port) = v;
    EXPECT_TRUE(AllFinite(Render(host, in, 256)));
    std::vector<Instance::Property> saved;
    ASSERT_EQ(host.SaveProperties(&saved), LV2_STATE_SUCCESS);
    const std::map<std::string, float> held = DocumentValues(saved.at(0).value);
    EXPECT_EQ(held, v < 0 ? atMin : atMax) << DifferentValues(v < 0 ? atMin : atMax, held);
    EXPECT_EQ(host.Control("latency"), v < 0 ? 0.0f : 3093.0f);
  }
}
}  // namespace
