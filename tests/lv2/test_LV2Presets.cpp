// The factory presets as LV2 hosts list and load them, against what
// nubrik-host says the component's presets and defaults are.
#include "tests/lv2/LV2Suite.h"

#include <lv2/presets/presets.h>

#include <gtest/gtest.h>

#include <set>

using namespace lv2test;

namespace
{
struct PresetCase
{
  const char* symbol;
  const char* label;
  const char* hostPreset;  // nullptr: every parameter at its default
};
const PresetCase kPresets[] = {
    {"init", "Init", "Init"}, {"presence", "Presence", "Presence"}, {"factory_default", "Factory Default", nullptr}};

// The value of each parameter the preset should give, by name.
std::map<std::string, float> Expected(const PresetCase& c)
{
  std::map<std::string, float> values;
  if (!c.hostPreset)
  {
    for (const HostParameter& p : DefaultHostInfo().parameters)
      values[p.name] = p.def;
    return values;
  }
  std::string error;
  const std::string doc = HostStateDocument({"--preset", c.hostPreset}, &error);
  EXPECT_EQ(error, "");
  return DocumentValues(doc);
}

class LV2Presets : public LV2Test
{
protected:
  void SetUp() override
  {
    LV2Test::SetUp();
    ASSERT_EQ(DefaultHostInfo().error, "");
    ASSERT_EQ(DefaultHostInfo().parameters.size(), 120u);
  }
};

TEST_F(LV2Presets, LilvListsTheThreePresetsWithTheirLabels)
{
  const LilvPlugin* plugin = SharedWorld().Plugin(kURI);
  const lilvhost::Node presetClass = SharedWorld().URI(LV2_PRESETS__Preset);
  LilvNodes* related = lilv_plugin_get_related(plugin, presetClass.get());
  std::set<std::string> found;
  LILV_FOREACH (nodes, it, related)
    found.insert(lilv_node_as_uri(lilv_nodes_get(related, it)));
  lilv_nodes_free(related);
  std::set<std::string> expected;
  for (const PresetCase& c : kPresets)
    expected.insert(PresetURI(c.symbol));
  EXPECT_EQ(found, expected);

  lilvhost::Instance host(SharedWorld(), kURI);
  for (const PresetCase& c : kPresets)
  {
    const lilvhost::State state = host.LoadState(PresetURI(c.symbol));
    ASSERT_NE(state, nullptr) << c.symbol;
    EXPECT_EQ(std::string(lilv_state_get_label(state.get())), c.label);
  }
}

// Every control port has a value in every preset, the one the component's
// own preset (or default) values stand for: the solo, the band soloed.
TEST_F(LV2Presets, EachPresetHoldsTheComponentsValueOfEveryParameter)
{
  lilvhost::Instance host(SharedWorld(), kURI);
  for (const PresetCase& c : kPresets)
  {
    SCOPED_TRACE(c.label);
    const lilvhost::State state = host.LoadState(PresetURI(c.symbol));
    ASSERT_NE(state, nullptr);
    const std::map<std::string, float> values = host.PortValues(state.get());
    const std::map<std::string, float> parameters = Expected(c);
    ASSERT_EQ(parameters.size(), 120u);
    const std::map<std::string, float> expected = PortValuesOf(parameters);
    ASSERT_EQ(expected.size(), 115u);
    EXPECT_EQ(values.size(), expected.size());
    for (const HostParameter& p : ControlPortsOf(DefaultHostInfo().parameters))
    {
      const std::string symbol = Symbol(p.name);
      const auto v = values.find(symbol);
      ASSERT_NE(v, values.end()) << symbol;
      EXPECT_EQ(v->second, expected.at(symbol)) << symbol;
    }
  }
}

// A host that loads "Presence" onto the ports sets the component as
// nubrik-host's --preset does.
TEST_F(LV2Presets, LoadingPresenceSetsTheComponentAsNubrikHostDoes)
{
  lilvhost::Instance host(SharedWorld(), kURI);
  ASSERT_TRUE(host.Valid());
  host.Activate();
  const lilvhost::State presence = host.LoadState(PresetURI("presence"));
  ASSERT_NE(presence, nullptr);
  host.RestoreState(presence.get());
  host.Run(64);

  std::vector<lilvhost::Instance::Property> saved;
  ASSERT_EQ(host.SaveProperties(&saved), LV2_STATE_SUCCESS);
  ASSERT_FALSE(saved.empty());
  const std::map<std::string, float> now = DocumentValues(saved[0].value);
  const std::map<std::string, float> expected = Expected(kPresets[1]);
  for (const auto& [name, value] : expected)
  {
    const auto v = now.find(name);
    ASSERT_NE(v, now.end()) << name;
    EXPECT_EQ(v->second, value) << name;
  }
}
}  // namespace
