// The generated bundle as hosts read it: the validator over its Turtle files,
// lilv and lv2info finding the plug-in on LV2_PATH, and every port as
// nubrik-host describes the parameter behind it.
#include "tests/lv2/LV2Suite.h"

#include <lv2/port-props/port-props.h>
#include <lv2/units/units.h>

#include <gtest/gtest.h>

#include <set>

using namespace lv2test;

namespace
{
const std::string kBundle = std::string(NUBRIK_LV2_PATH) + "/Nubrik.lv2";
constexpr uint32_t kParameters = 120;
// A control input per parameter, but one for the six band solos.
constexpr uint32_t kControls = 115;
constexpr uint32_t kFirstControl = 6;
constexpr uint32_t kLatencyPort = kFirstControl + kControls;
// In the core vocabulary, though this version's headers have no macro for it.
constexpr const char* kIsSideChain = LV2_CORE_PREFIX "isSideChain";

class LV2Bundle : public LV2Test
{
protected:
  void SetUp() override
  {
    LV2Test::SetUp();
    ASSERT_EQ(DefaultHostInfo().error, "");
    mPlugin = SharedWorld().Plugin(kURI);
  }

  const LilvPort* PortAt(uint32_t i) const { return lilv_plugin_get_port_by_index(mPlugin, i); }
  bool Is(uint32_t i, const char* classURI) const
  {
    return lilv_port_is_a(mPlugin, PortAt(i), SharedWorld().URI(classURI).get());
  }
  bool Has(uint32_t i, const char* propertyURI) const
  {
    return lilv_port_has_property(mPlugin, PortAt(i), SharedWorld().URI(propertyURI).get());
  }
  std::string Symbol(uint32_t i) const { return lilv_node_as_string(lilv_port_get_symbol(mPlugin, PortAt(i))); }
  std::string Name(uint32_t i) const
  {
    LilvNode* name = lilv_port_get_name(mPlugin, PortAt(i));
    const std::string s = name ? lilv_node_as_string(name) : "";
    lilv_node_free(name);
    return s;
  }
  // The units:unit of a port, "" when it has none.
  std::string Unit(uint32_t i) const
  {
    LilvNodes* units = lilv_port_get_value(mPlugin, PortAt(i), SharedWorld().URI(LV2_UNITS__unit).get());
    std::string unit;
    if (units && lilv_nodes_size(units) > 0)
      unit = lilv_node_as_uri(lilv_nodes_get(units, lilv_nodes_begin(units)));
    lilv_nodes_free(units);
    return unit;
  }
  struct Range
  {
    float min = NAN, max = NAN, def = NAN;
  };
  Range RangeOf(uint32_t i) const
  {
    LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
    lilv_port_get_range(mPlugin, PortAt(i), &def, &min, &max);
    Range r;
    if (def)
      r.def = lilv_node_as_float(def);
    if (min)
      r.min = lilv_node_as_float(min);
    if (max)
      r.max = lilv_node_as_float(max);
    lilv_node_free(def);
    lilv_node_free(min);
    lilv_node_free(max);
    return r;
  }
  std::map<std::string, float> ScalePoints(uint32_t i) const
  {
    std::map<std::string, float> points;
    LilvScalePoints* sp = lilv_port_get_scale_points(mPlugin, PortAt(i));
    LILV_FOREACH (scale_points, it, sp)
    {
      const LilvScalePoint* p = lilv_scale_points_get(sp, it);
      points[lilv_node_as_string(lilv_scale_point_get_label(p))] = lilv_node_as_float(lilv_scale_point_get_value(p));
    }
    lilv_scale_points_free(sp);
    return points;
  }

  const LilvPlugin* mPlugin = nullptr;
};

TEST_F(LV2Bundle, TheValidatorFindsNoErrorInTheTurtleFiles)
{
  const std::vector<std::string> files{kBundle + "/manifest.ttl", kBundle + "/Nubrik.ttl", kBundle + "/presets.ttl"};
  std::vector<std::string> args{"lv2_validate"};
  args.insert(args.end(), files.begin(), files.end());
  const RunResult r = RunProgram(args);
  const std::string all = r.out + r.err;
  EXPECT_EQ(r.status, 0) << all;
  EXPECT_NE(all.find("Found 0 errors"), std::string::npos) << all;
  EXPECT_EQ(all.find("error:"), std::string::npos) << all;

  // The same run over a port index that is no integer reports it, so the
  // check above reads what the validator says.
  const TempDir dir;
  std::string broken = ReadFile(kBundle + "/Nubrik.ttl");
  const size_t at = broken.find("lv2:index 6 ;");
  ASSERT_NE(at, std::string::npos);
  broken.replace(at, 13, "lv2:index \"six\" ;");
  WriteFile(dir.Folder() + "Nubrik.ttl", broken);
  const RunResult bad = RunProgram({"lv2_validate", kBundle + "/manifest.ttl", dir.Folder() + "Nubrik.ttl"});
  EXPECT_EQ((bad.out + bad.err).find("Found 0 errors"), std::string::npos) << bad.out << bad.err;
}

TEST_F(LV2Bundle, LilvFindsThePluginWithItsAudioLatencyAndMeterPorts)
{
  const LilvNode* uri = lilv_plugin_get_uri(mPlugin);
  EXPECT_EQ(std::string(lilv_node_as_uri(uri)), kURI);
  LilvNode* name = lilv_plugin_get_name(mPlugin);
  EXPECT_EQ(std::string(lilv_node_as_string(name)), "Nubrik");
  lilv_node_free(name);
  ASSERT_EQ(lilv_plugin_get_num_ports(mPlugin), kLatencyPort + 1 + 8);

  const struct
  {
    const char* symbol;
    const char* name;
    bool input;
    bool sidechain;
  } audio[] = {{"in_l", "Input L", true, false},      {"in_r", "Input R", true, false},
               {"out_l", "Output L", false, false},   {"out_r", "Output R", false, false},
               {"sc_l", "Sidechain L", true, true},   {"sc_r", "Sidechain R", true, true}};
  for (uint32_t i = 0; i < 6; ++i)
  {
    SCOPED_TRACE(audio[i].symbol);
    EXPECT_EQ(Symbol(i), audio[i].symbol);
    EXPECT_EQ(Name(i), audio[i].name);
    EXPECT_TRUE(Is(i, LV2_CORE__AudioPort));
    EXPECT_TRUE(Is(i, audio[i].input ? LV2_CORE__InputPort : LV2_CORE__OutputPort));
    EXPECT_EQ(Has(i, kIsSideChain), audio[i].sidechain);
    EXPECT_EQ(Has(i, LV2_CORE__connectionOptional), audio[i].sidechain);
  }

  // Hosts take the latency from the port lilv names.
  EXPECT_TRUE(lilv_plugin_has_latency(mPlugin));
  EXPECT_EQ(lilv_plugin_get_latency_port_index(mPlugin), kLatencyPort);
  EXPECT_EQ(Symbol(kLatencyPort), "latency");
  EXPECT_TRUE(Is(kLatencyPort, LV2_CORE__ControlPort));
  EXPECT_TRUE(Is(kLatencyPort, LV2_CORE__OutputPort));
  EXPECT_TRUE(Has(kLatencyPort, LV2_CORE__reportsLatency));
  EXPECT_EQ(RangeOf(kLatencyPort).max, 3093.0f);

  const char* meters[][2] = {{"meter_in", "Input Level"},       {"meter_out", "Output Level"},
                             {"gr_1", "Gain Reduction 1"},      {"gr_2", "Gain Reduction 2"},
                             {"gr_3", "Gain Reduction 3"},      {"gr_4", "Gain Reduction 4"},
                             {"gr_5", "Gain Reduction 5"},      {"gr_6", "Gain Reduction 6"}};
  for (uint32_t m = 0; m < 8; ++m)
  {
    const uint32_t i = kLatencyPort + 1 + m;
    SCOPED_TRACE(meters[m][0]);
    EXPECT_EQ(Symbol(i), meters[m][0]);
    EXPECT_EQ(Name(i), meters[m][1]);
    EXPECT_TRUE(Is(i, LV2_CORE__ControlPort));
    EXPECT_TRUE(Is(i, LV2_CORE__OutputPort));
    EXPECT_EQ(Unit(i), LV2_UNITS__db);
  }
}

// Each control input: its place, symbol, name, range, default and unit as
// nubrik-host prints the parameter behind it (the solo as one choice).
TEST_F(LV2Bundle, EveryParameterIsAControlInputAsNubrikHostDescribesIt)
{
  const std::vector<HostParameter>& params = DefaultHostInfo().parameters;
  ASSERT_EQ(params.size(), kParameters);
  for (uint32_t k = 0; k < params.size(); ++k)
    EXPECT_EQ(params[k].index, int(k)) << params[k].name;
  const std::vector<HostParameter> controls = ControlPortsOf(params);
  ASSERT_EQ(controls.size(), kControls);
  const std::map<std::string, std::string> units{
      {"Hz", LV2_UNITS__hz}, {"dB", LV2_UNITS__db}, {"ms", LV2_UNITS__ms}, {"%", LV2_UNITS__pc}};
  std::set<std::string> symbols;
  for (uint32_t k = 0; k < controls.size(); ++k)
  {
    const HostParameter& p = controls[k];
    const uint32_t i = kFirstControl + k;
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Symbol(i), lv2test::Symbol(p.name));
    EXPECT_TRUE(symbols.insert(Symbol(i)).second) << "a second port " << Symbol(i);
    EXPECT_EQ(Name(i), p.name);
    EXPECT_TRUE(Is(i, LV2_CORE__ControlPort));
    EXPECT_TRUE(Is(i, LV2_CORE__InputPort));
    const Range r = RangeOf(i);
    EXPECT_EQ(r.min, p.min);
    EXPECT_EQ(r.max, p.max);
    EXPECT_EQ(r.def, p.def);
    const auto unit = units.find(p.unit);
    EXPECT_EQ(Unit(i), unit == units.end() ? "" : unit->second) << "unit \"" << p.unit << "\"";
    // Frequencies move on a logarithmic scale, nothing else does.
    EXPECT_EQ(Has(i, LV2_PORT_PROPS__logarithmic), p.unit == "Hz");
  }
  // Every parameter has its port.
  for (const HostParameter& p : params)
    EXPECT_EQ(symbols.count(PortSymbolOf(p.name)), 1u) << p.name;
  // The names hosts automate by, as users know them, at their places.
  const struct
  {
    const char* name;
    const char* symbol;
    uint32_t index;
  } known[] = {{"OS Mode", "os_mode", 7},
               {"Freq 1", "freq_1", 13},
               {"Solo 1", "solo", 21},
               {"Active 2", "active_2", 23},
               {"Freq 2", "freq_2", 26},
               {"ExtSC 2", "extsc_2", 34},
               {"Solo 6", "solo", 21},
               {"Show Pre-Filter Curves", "show_pre_filter_curves", 93},
               {"Delta In/Out Spectrum", "delta_in_out_spectrum", 120}};
  for (const auto& k : known)
  {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(PortSymbolOf(k.name), k.symbol);
    EXPECT_EQ(Symbol(k.index), k.symbol);
  }
}

// The band solo is one integer choice of "Off" or a band, where "Solo 1"
// stood among the parameters: port 21, the ports before it at their places.
// The six switches it stands for are no ports.
TEST_F(LV2Bundle, TheBandSoloIsOneChoiceWhereSolo1Stands)
{
  constexpr uint32_t kSolo = 21;
  EXPECT_EQ(Symbol(kSolo), "solo");
  EXPECT_EQ(Name(kSolo), "Solo");
  EXPECT_TRUE(Is(kSolo, LV2_CORE__ControlPort));
  EXPECT_TRUE(Is(kSolo, LV2_CORE__InputPort));
  const Range r = RangeOf(kSolo);
  EXPECT_EQ(r.min, 0.0f);
  EXPECT_EQ(r.max, 6.0f);
  EXPECT_EQ(r.def, 0.0f);
  EXPECT_TRUE(Has(kSolo, LV2_CORE__integer));
  EXPECT_TRUE(Has(kSolo, LV2_CORE__enumeration));
  EXPECT_FALSE(Has(kSolo, LV2_CORE__toggled));
  EXPECT_EQ(Unit(kSolo), "");
  const std::map<std::string, float> points{{"Off", 0.0f},    {"Band 1", 1.0f}, {"Band 2", 2.0f}, {"Band 3", 3.0f},
                                            {"Band 4", 4.0f}, {"Band 5", 5.0f}, {"Band 6", 6.0f}};
  EXPECT_EQ(ScalePoints(kSolo), points);
  // Its neighbours: band 1's range before it, its side-chain after.
  EXPECT_EQ(Symbol(kSolo - 1), "range_1");
  EXPECT_EQ(Symbol(kSolo + 1), "extsc_1");
  for (uint32_t i = 0; i < lilv_plugin_get_num_ports(mPlugin); ++i)
  {
    EXPECT_EQ(Symbol(i).rfind("solo_", 0), std::string::npos) << "port " << i << " is " << Symbol(i);
    if (i != kSolo)
    {
      EXPECT_NE(Symbol(i), "solo") << "port " << i;
    }
  }
}

// Display texts become scale points: Off/On switches are toggles, texts
// that name every value of a range from its minimum up are integer choices.
TEST_F(LV2Bundle, DisplayTextsOfIndexedParametersAreTogglesOrChoices)
{
  ASSERT_EQ(DefaultHostInfo().parameters.size(), kParameters);
  const std::vector<HostParameter> params = ControlPortsOf(DefaultHostInfo().parameters);
  ASSERT_EQ(params.size(), kControls);
  int indexed = 0;
  for (uint32_t k = 0; k < params.size(); ++k)
  {
    const HostParameter& p = params[k];
    const uint32_t i = kFirstControl + k;
    SCOPED_TRACE(p.name);
    const std::map<std::string, float> points = ScalePoints(i);
    if (!p.hasTexts)
    {
      EXPECT_TRUE(points.empty());
      EXPECT_FALSE(Has(i, LV2_CORE__toggled) || Has(i, LV2_CORE__enumeration));
      continue;
    }
    if (float(p.texts.size()) != p.max - p.min + 1.0f)
      continue;  // a range with a few named values: below
    ++indexed;
    ASSERT_EQ(points.size(), p.texts.size());
    const bool toggle = p.texts == std::vector<std::string>{"Off", "On"};
    EXPECT_EQ(Has(i, LV2_CORE__toggled), toggle);
    EXPECT_EQ(Has(i, LV2_CORE__enumeration), !toggle);
    EXPECT_EQ(Has(i, LV2_CORE__integer), !toggle);
    for (size_t t = 0; t < p.texts.size(); ++t)
    {
      const auto point = points.find(p.texts[t]);
      ASSERT_NE(point, points.end()) << p.texts[t];
      EXPECT_EQ(point->second, p.min + float(t)) << p.texts[t];
    }
  }
  EXPECT_GT(indexed, 0);
}

// A range with a few named values ("Analyzer Speed": 1 to 9999 ms, 9999
// shown as "AVG") keeps its range, with a scale point at the value the
// component gives the text.
TEST_F(LV2Bundle, NamedValuesInARangeAreScalePointsAtTheirValues)
{
  ASSERT_EQ(DefaultHostInfo().parameters.size(), kParameters);
  const std::vector<HostParameter> params = ControlPortsOf(DefaultHostInfo().parameters);
  ASSERT_EQ(params.size(), kControls);
  int named = 0;
  for (uint32_t k = 0; k < params.size(); ++k)
  {
    const HostParameter& p = params[k];
    if (!p.hasTexts || float(p.texts.size()) == p.max - p.min + 1.0f)
      continue;
    ++named;
    const uint32_t i = kFirstControl + k;
    SCOPED_TRACE(p.name);
    EXPECT_FALSE(Has(i, LV2_CORE__enumeration));
    EXPECT_FALSE(Has(i, LV2_CORE__toggled));
    const std::map<std::string, float> points = ScalePoints(i);
    ASSERT_EQ(points.size(), p.texts.size());
    for (const std::string& text : p.texts)
    {
      const auto point = points.find(text);
      ASSERT_NE(point, points.end()) << text;
      // The component says which value the text stands for.
      std::string error;
      const std::string doc = HostStateDocument({"--set", p.name + "=" + text}, &error);
      ASSERT_EQ(error, "");
      EXPECT_EQ(point->second, DocumentValues(doc).at(p.name)) << text;
    }
  }
  EXPECT_GT(named, 0);
}

TEST_F(LV2Bundle, Lv2infoFindsItOnLV2PathWithItsLatencyPortAndPresets)
{
  const RunResult r = RunProgram({"lv2info", kURI}, {{"LV2_PATH", NUBRIK_LV2_PATH}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Name:              Nubrik"), std::string::npos) << r.out.substr(0, 800);
  EXPECT_NE(r.out.find("Has latency:       yes, reported by port " + std::to_string(kLatencyPort)), std::string::npos)
      << r.out.substr(0, 800);
  for (const char* preset : {"Init", "Presence", "Factory Default"})
    EXPECT_NE(r.out.find(std::string(" ") + preset + "\n"), std::string::npos) << preset;
}
}  // namespace
