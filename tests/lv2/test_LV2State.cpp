// The state extension: the plug-in's state document and the port values its
// settings stand for, saved and restored through lilv as a session does, and
// documents the plug-in cannot use refused without touching its settings.
#include "tests/lv2/LV2Suite.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace lv2test;
using lilvhost::HostConfig;
using lilvhost::Instance;

namespace
{
const std::string kStateKey = kURI + "#state";
const std::string kPortsKey = kURI + "#ports";

// Settings beyond a preset: "Presence", 2x, band 2 moved, the output lower.
void UseSettings(Instance& host)
{
  const lilvhost::State presence = host.LoadState(PresetURI("presence"));
  ASSERT_NE(presence, nullptr);
  host.RestoreState(presence.get());
  host.Control("os_mode") = 1.0f;
  host.Control("freq_2") = 1000.0f;
  host.Control("output_gain") = -2.5f;
}

std::string Document(Instance& host)
{
  std::vector<Instance::Property> properties;
  EXPECT_EQ(host.SaveProperties(&properties), LV2_STATE_SUCCESS);
  EXPECT_EQ(properties.size(), 2u);
  return properties.empty() ? "" : properties[0].value;
}

class LV2State : public LV2Test
{
protected:
  static const Audio& Signal()
  {
    static const Audio signal = DemoSignal(48000, 0.5, 3);
    return signal;
  }
};

// "symbol value" lines, by symbol.
std::map<std::string, float> RecordValues(const std::string& record)
{
  std::map<std::string, float> values;
  std::istringstream lines(record.c_str());
  std::string symbol;
  float value = 0.0f;
  while (lines >> symbol >> value)
    values[symbol] = value;
  return values;
}

TEST_F(LV2State, TheStateIsTheDocumentAndThePortValuesItStandsFor)
{
  Instance host(SharedWorld(), kURI);
  UseSettings(host);
  host.Activate();
  host.Run(256);
  // A move that run() has not seen yet is no setting of the plug-in's.
  host.Control("freq_3") = 1234.0f;
  std::vector<Instance::Property> properties;
  ASSERT_EQ(host.SaveProperties(&properties), LV2_STATE_SUCCESS);
  ASSERT_EQ(properties.size(), 2u);
  EXPECT_EQ(properties[0].key, kStateKey);
  EXPECT_EQ(properties[1].key, kPortsKey);
  for (const Instance::Property& p : properties)
  {
    SCOPED_TRACE(p.key);
    EXPECT_EQ(p.type, LV2_ATOM__String);
    EXPECT_TRUE(p.flags & LV2_STATE_IS_POD);
    EXPECT_TRUE(p.flags & LV2_STATE_IS_PORTABLE);
    // An atom:String's bytes end with its one NUL.
    ASSERT_FALSE(p.value.empty());
    EXPECT_EQ(p.value.back(), '\0');
    EXPECT_EQ(std::strlen(p.value.c_str()) + 1, p.value.size());
  }
  // A line per control port: one for the band solo, none per band.
  const std::map<std::string, float> record = RecordValues(properties[1].value);
  EXPECT_EQ(record.size(), 115u);
  EXPECT_EQ(record.size(), host.ControlInputs().size());
  for (const uint32_t port : host.ControlInputs())
  {
    if (host.Symbol(port) == "freq_3")
      continue;
    EXPECT_EQ(record.at(host.Symbol(port)), host.Control(port)) << host.Symbol(port);
  }
  EXPECT_EQ(record.at("freq_3"), 400.0f);
  const std::map<std::string, float> values = DocumentValues(properties[0].value);
  EXPECT_EQ(values.size(), 120u);
  EXPECT_EQ(values.at("OS Mode"), 1.0f);
  EXPECT_EQ(values.at("Freq 2"), 1000.0f);
  EXPECT_EQ(values.at("Output Gain"), -2.5f);
  EXPECT_EQ(values.at("Active 5"), 2.0f);
}

// A session: the state saved through lilv, written as Turtle, read back and
// restored into a new instance, which then holds the same document and
// renders what nubrik-host renders from that document.
TEST_F(LV2State, ASavedStateRestoresIntoAnotherInstance)
{
  Instance first(SharedWorld(), kURI);
  UseSettings(first);
  first.Activate();
  Render(first, Signal(), 256);
  const lilvhost::State saved = first.SaveState();
  ASSERT_NE(saved, nullptr);
  const std::string document = Document(first);
  const std::string turtle = first.StateToString(saved.get());
  ASSERT_FALSE(turtle.empty());

  Instance second(SharedWorld(), kURI);
  const lilvhost::State loaded = second.StateFromString(turtle);
  ASSERT_NE(loaded, nullptr) << turtle;
  second.RestoreState(loaded.get());
  second.Activate();
  const Channels out = Render(second, Signal(), 256);
  EXPECT_EQ(Document(second), document);

  const TempDir dir;
  const std::string statePath = dir.Folder() + "state.xml";
  WriteFile(statePath, document.c_str());
  std::string error;
  const std::optional<Audio> reference =
      HostProcess(Signal(), {"--no-compensate", "--block", "256", "--state", statePath}, &error);
  ASSERT_TRUE(reference) << error;
  EXPECT_TRUE(SameSamples(reference->channels, out));
  EXPECT_EQ(second.Control("latency"), 3070.0f);
}

// The state without lilv's port values: the document and the plug-in's
// record. Once settled, the document plays where the host's ports hold what
// the record gives them, and a port that holds another value is the host's
// change, which wins.
TEST_F(LV2State, TheDocumentAlonePlaysWhereThePortsSayTheSameAndThePortsWinElsewhere)
{
  Instance first(SharedWorld(), kURI);
  UseSettings(first);
  first.Activate();
  first.Run(256);
  const lilvhost::State saved = first.SaveState(false);
  ASSERT_NE(saved, nullptr);

  Instance same(SharedWorld(), kURI);
  for (const uint32_t port : first.ControlInputs())
    same.Control(port) = first.Control(port);
  same.RestoreState(saved.get(), false);
  same.Activate();
  PlayASecond(same);
  EXPECT_EQ(Document(same), Document(first));
  EXPECT_EQ(same.Control("latency"), 3070.0f);

  Instance defaults(SharedWorld(), kURI);
  defaults.RestoreState(saved.get(), false);
  defaults.Activate();
  PlayASecond(defaults);
  const std::map<std::string, float> values = DocumentValues(Document(defaults));
  for (const char* name : {"OS Mode", "Freq 2", "Output Gain", "Active 5"})
    EXPECT_EQ(values.at(name), defaults.Default(defaults.Port(Symbol(name)))) << name;
}

struct BadState
{
  const char* what;
  const char* type;            // URI
  std::string value;           // the bytes handed over; "GOOD" a good document, "CUT" its first half
  LV2_State_Status status;
  bool logs;
};

void PrintTo(const BadState& c, std::ostream* os) { *os << c.what; }

class LV2BadState : public LV2State, public ::testing::WithParamInterface<BadState>
{
};

// Two instances with the same settings and the same past; one is handed the
// bad state. It says no, with the extension's code and a log message, and
// goes on exactly as the other.
TEST_P(LV2BadState, IsRefusedAndTheSettingsStay)
{
  const BadState& c = GetParam();
  for (const bool withLog : {true, false})
  {
    SCOPED_TRACE(withLog ? "with log" : "without log");
    HostConfig config;
    config.log = withLog;
    Instance refused(SharedWorld(), kURI, config);
    Instance untouched(SharedWorld(), kURI, config);
    for (Instance* host : {&refused, &untouched})
    {
      UseSettings(*host);
      host->Activate();
    }
    const Audio first = Half(Signal(), false);
    const Audio second = Half(Signal(), true);
    Render(refused, first, 256);
    Render(untouched, first, 256);
    const std::string before = Document(refused);

    std::string value = c.value;
    if (value == "GOOD")
      value = before;
    else if (value == "CUT")
      value = before.substr(0, before.size() / 2) + '\0';
    refused.Log().Clear();
    EXPECT_EQ(refused.RestoreProperties({{kStateKey, c.type, value, LV2_STATE_IS_POD}}), c.status);
    if (withLog && c.logs)
    {
      EXPECT_EQ(refused.Log().Texts(LV2_LOG__Error).size(), 1u) << refused.Log().All();
    }
    else if (withLog)
    {
      EXPECT_EQ(refused.Log().All(), "");
    }

    EXPECT_EQ(Document(refused), before);
    EXPECT_TRUE(SameSamples(Render(untouched, second, 256), Render(refused, second, 256)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, LV2BadState,
    ::testing::Values(BadState{"notXML", LV2_ATOM__String, std::string("not a state at all", 19),
                               LV2_STATE_ERR_UNKNOWN, true},
                      BadState{"empty", LV2_ATOM__String, std::string(1, '\0'), LV2_STATE_ERR_UNKNOWN, true},
                      BadState{"cutShort", LV2_ATOM__String, "CUT", LV2_STATE_ERR_UNKNOWN, true},
                      BadState{"otherPlugin", LV2_ATOM__String,
                               "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n<PluginVendor>Other"
                               "</PluginVendor>\n<PluginName>Other</PluginName>\n</PresetXMLTree>\n",
                               LV2_STATE_ERR_UNKNOWN, true},
                      BadState{"intType", LV2_ATOM__Int, "GOOD", LV2_STATE_ERR_BAD_TYPE, true},
                      BadState{"chunkType", LV2_ATOM__Chunk, "GOOD", LV2_STATE_ERR_BAD_TYPE, true}),
    [](const ::testing::TestParamInfo<BadState>& info) { return std::string(info.param.what); });
}  // namespace
