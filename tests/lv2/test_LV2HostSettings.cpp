// The host's control ports hold the settings. A saved "default" preset does
// not replace them; a host preset takes effect down to its defaults; and a
// session restores what the plug-in played (the band soloed last), but for a
// port the host moved after the plug-in last saw it, in any order the host
// hands the session over.
#include "tests/lv2/LV2Suite.h"

#include <gtest/gtest.h>

using namespace lv2test;
using lilvhost::HostConfig;
using lilvhost::Instance;
using lilvhost::WorkerMode;

namespace
{
constexpr uint32_t kBlock = 256;

class LV2HostSettings : public LV2Test
{
protected:
  static const Audio& Signal()
  {
    static const Audio signal = DemoSignal(48000, 0.25, 9);
    return signal;
  }
};

// The name of the preset a state document holds.
std::string PresetNameOf(const std::string& document)
{
  const std::string tag = "<Preset name=\"";
  const size_t at = document.find(tag);
  return at == std::string::npos ? "" : document.substr(at + tag.size(), document.find('"', at + tag.size()) - at - tag.size());
}

// Band 2 on and moved: settings of the host's beside the defaults.
void SetBand2(Instance& host)
{
  host.Control("active_2") = 1.0f;
  host.Control("freq_2") = 2000.0f;
  host.Control("makeup_2") = 6.0f;
}

TEST_F(LV2HostSettings, ASavedDefaultPresetLeavesTheInstanceAtItsPorts)
{
  Instance plain(SharedWorld(), kURI);
  SetBand2(plain);
  plain.Activate();
  const Channels expected = Render(plain, Signal(), kBlock);
  const std::string expectedDocument = InstanceDocument(plain);
  ASSERT_EQ(PresetNameOf(expectedDocument), "Init");

  const SavedDefaultPreset presence("Presence");
  Instance host(SharedWorld(), kURI);
  SetBand2(host);
  host.Activate();
  EXPECT_TRUE(SameSamples(expected, Render(host, Signal(), kBlock)));
  // The preset's name too: the editor's preset bar shows what plays.
  const std::string document = InstanceDocument(host);
  EXPECT_EQ(PresetNameOf(document), "Init");
  EXPECT_EQ(DocumentValues(document), DocumentValues(expectedDocument));
}

// "Factory Default" sets every control to its default (the Turtle's): an
// untouched instance takes it however it started.
TEST_F(LV2HostSettings, AHostPresetTakesEffectDownToItsDefaults)
{
  const SavedDefaultPreset presence("Presence");
  Instance host(SharedWorld(), kURI);
  host.Activate();
  ASSERT_TRUE(ApplyHostPreset(host, "factory_default"));
  Settle(host);
  // The ports the plug-in's settings stand for, each at its default.
  const std::map<std::string, float> values = PortValuesOf(DocumentValues(InstanceDocument(host)));
  ASSERT_EQ(values.size(), host.ControlInputs().size());
  std::string differing;
  for (const uint32_t port : host.ControlInputs())
  {
    const std::string& symbol = host.Symbol(port);
    if (values.at(symbol) != host.Default(port))
      differing += " " + symbol + "=" + std::to_string(values.at(symbol));
  }
  EXPECT_EQ(differing, "") << "not at their defaults";
}

class LV2SessionRestore : public LV2HostSettings, public ::testing::WithParamInterface<RestoreOrder>
{
};

// Band 3 soloed, then band 2, through the host's one solo port: the plug-in
// switches band 3's solo off, and the port shows band 2. The session,
// restored into a new instance in any order the host uses, plays band 2
// alone, as the first did.
TEST_P(LV2SessionRestore, PlaysTheBandSoloedLast)
{
  for (const WorkerMode worker : {WorkerMode::None, WorkerMode::Synchronous, WorkerMode::Threaded})
  {
    SCOPED_TRACE(int(worker));
    HostConfig config;
    config.worker = worker;
    Instance first(SharedWorld(), kURI, config);
    ASSERT_TRUE(ApplyHostPreset(first, "presence"));
    first.Activate();
    Settle(first);
    for (const float band : {3.0f, 2.0f})
    {
      first.Control("solo") = band;
      Settle(first);
    }
    const std::map<std::string, float> played = DocumentValues(InstanceDocument(first));
    ASSERT_EQ(played.at("Solo 2"), 1.0f);
    ASSERT_EQ(played.at("Solo 3"), 0.0f);
    ASSERT_EQ(first.Control("solo"), 2.0f);
    const std::string session = SessionOf(first);

    Instance restored(SharedWorld(), kURI, config);
    restored.Activate();
    RestoreSession(restored, session, GetParam());
    ASSERT_EQ(restored.Control("solo"), 2.0f);
    PlayASecond(restored);
    EXPECT_EQ(DocumentValues(InstanceDocument(restored)), played);

    Instance reference(SharedWorld(), kURI, config);
    ASSERT_TRUE(ApplyHostPreset(reference, "presence"));
    reference.Control("solo") = 2.0f;
    reference.Activate();
    PlayASecond(reference);
    EXPECT_TRUE(SameSamples(Render(reference, Signal(), kBlock), Render(restored, Signal(), kBlock)));
  }
}

// An instance plays band 2 at 1 kHz, 0 dB; deactivated, the host moves its
// gain to +12 dB, which no run() sees, and saves. The host shows +12 dB, so
// the restored session plays +12 dB.
TEST_P(LV2SessionRestore, PlaysAMoveMadeWhileDeactivated)
{
  const auto band2 = [](Instance& host, float gain) {
    host.Control("active_2") = 1.0f;
    host.Control("freq_2") = 1000.0f;
    host.Control("makeup_2") = gain;
  };
  Instance first(SharedWorld(), kURI);
  band2(first, 0.0f);
  first.Activate();
  Render(first, Signal(), kBlock);
  first.Deactivate();
  first.Control("makeup_2") = 12.0f;
  const std::string session = SessionOf(first);

  Instance restored(SharedWorld(), kURI);
  restored.Activate();
  RestoreSession(restored, session, GetParam());
  PlayASecond(restored);
  EXPECT_EQ(DocumentValues(InstanceDocument(restored)).at("Makeup 2"), 12.0f);

  Instance reference(SharedWorld(), kURI);
  band2(reference, 12.0f);
  reference.Activate();
  PlayASecond(reference);
  EXPECT_TRUE(SameSamples(Render(reference, Signal(), kBlock), Render(restored, Signal(), kBlock)));
}

INSTANTIATE_TEST_SUITE_P(Orders, LV2SessionRestore,
                         ::testing::Values(RestoreOrder::kPortsFirst, RestoreOrder::kPortsRightAfter,
                                           RestoreOrder::kRunsBetween),
                         [](const ::testing::TestParamInfo<RestoreOrder>& info) {
                           return std::string(OrderName(info.param));
                         });
}  // namespace
