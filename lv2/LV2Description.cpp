/*
 * Writes the LV2 Turtle text for the plug-in: a manifest naming the plugin, its X11 editor and
 * each preset; a plugin file describing every port; and a presets file with each preset's control
 * values. Port indices and symbols come from the LV2PortLayout, and names, ranges, units and value
 * texts come from the HostUnit parameter descriptions. Number and Literal turn floats and strings
 * into Turtle literals, and PresetURI gives the manifest and the presets file the same URI for
 * each preset.
 */
#include "lv2/LV2Description.h"

#include "lv2/NubrikLV2.h"
#include "lv2/NubrikLV2URIs.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
// Every document written here starts with these, so each declares its prefixes on its own.
constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix work: <http://lv2plug.in/ns/ext/worker#> .\n\n";

// The LV2 unit of a parameter: by the component's unit, else by the unit
// name it shows.
const char* UnitOf(const HostUnit::ParameterDesc& p)
{
  // The component's unit decides first, and the shown unit name is consulted only when that unit
  // has no case here; nullptr leaves the port without a units:unit line.
  switch (p.mUnit)
  {
    case kAudioUnitParameterUnit_Hertz:
      return "units:hz";
    case kAudioUnitParameterUnit_Decibels:
      return "units:db";
    case kAudioUnitParameterUnit_Milliseconds:
      return "units:ms";
    case kAudioUnitParameterUnit_Seconds:
      return "units:s";
    case kAudioUnitParameterUnit_Percent:
      return "units:pc";
    default:
      break;
  }
  if (p.mUnitName == "Hz")
    return "units:hz";
  if (p.mUnitName == "dB")
    return "units:db";
  if (p.mUnitName == "ms")
    return "units:ms";
  if (p.mUnitName == "%")
    return "units:pc";
  return nullptr;
}

bool IsFrequency(const HostUnit::ParameterDesc& p)
{
  const char* unit = UnitOf(p);
  return unit && std::string(unit) == "units:hz";
}

std::string URI(const std::string& uri) { return "<" + uri + ">"; }
}  // namespace

LV2Description::LV2Description(const LV2PortLayout& layout, Plugin plugin, std::vector<Preset> presets,
                               std::vector<std::vector<float>> textValues)
  : mLayout(layout), mPlugin(std::move(plugin)), mPresets(std::move(presets)), mTextValues(std::move(textValues))
{
}

// Tries 6 to 9 significant digits and keeps the first text that reads back as the same float; 9
// digits always round-trip a float. For example, 0.1f gives "0.1" at 6 digits.
std::string LV2Description::Number(float value)
{
  char text[32];
  for (int digits = 6; digits <= 9; ++digits)
  {
    std::snprintf(text, sizeof text, "%.*g", digits, double(value));
    if (std::strtof(text, nullptr) == value)
      break;
  }
  std::string s = text;
  // Turtle reads "1e-05" as a double; a plain integer stays one.
  if (s.find_first_of(".e") == std::string::npos)
    return s;
  // "1e-05" becomes "1.0e-05", while texts that already have a point, such as "0.25", stay
  // unchanged.
  if (s.find('e') != std::string::npos && s.find('.') == std::string::npos)
    s.insert(s.find('e'), ".0");
  return s;
}

// Wraps the text in double quotes and puts a backslash before each double quote and backslash in
// it.
std::string LV2Description::Literal(const std::string& text)
{
  std::string s = "\"";
  for (const char c : text)
  {
    if (c == '"' || c == '\\')
      s += '\\';
    s += c;
  }
  return s + "\"";
}

std::string LV2Description::PresetURI(const std::string& name)
{
  // The URI depends only on the symbol made from the name, so the manifest and the presets file
  // compute the same one for a preset.
  return kNubrikLV2PresetPrefix + LV2PortLayout::SymbolOf(name);
}

std::string LV2Description::Manifest() const
{
  std::ostringstream t;
  t << kPrefixes;
  // The plugin and its editor are both found in the same binary, and their details are in the
  // plugin file.
  t << URI(kNubrikLV2URI) << "\n  a lv2:Plugin ;\n  lv2:binary " << URI(mPlugin.mBinary) << " ;\n  rdfs:seeAlso "
    << URI(kPluginFile) << " .\n";
  t << "\n"
    << URI(kNubrikLV2UIURI) << "\n  a ui:X11UI ;\n  ui:binary " << URI(mPlugin.mBinary) << " ;\n  rdfs:seeAlso "
    << URI(kPluginFile) << " .\n";
  for (const Preset& p : mPresets)
    t << "\n"
      << URI(PresetURI(p.mName)) << "\n  a pset:Preset ;\n  lv2:appliesTo " << URI(kNubrikLV2URI)
      << " ;\n  rdfs:label " << Literal(p.mName) << " ;\n  rdfs:seeAlso " << URI(kPresetsFile) << " .\n";
  return t.str();
}

std::string LV2Description::ControlPort(uint32_t control) const
{
  // Index and symbol come from the layout, which places control ports among the others; name,
  // default and range come from the parameter.
  const HostUnit::ParameterDesc& p = mLayout.Control(control);
  std::ostringstream t;
  t << "    a lv2:InputPort, lv2:ControlPort ;\n"
    << "    lv2:index " << mLayout.ControlPort(control) << " ;\n"
    << "    lv2:symbol " << Literal(mLayout.ControlSymbol(control)) << " ;\n"
    << "    lv2:name " << Literal(p.mName) << " ;\n"
    << "    lv2:default " << Number(p.mDefault) << " ;\n"
    << "    lv2:minimum " << Number(p.mMin) << " ;\n"
    << "    lv2:maximum " << Number(p.mMax);
  // Holds the values a control's texts stand for; a control beyond the end of mTextValues has
  // none.
  const std::vector<float>& values = control < mTextValues.size() ? mTextValues[control] : std::vector<float>();
  const size_t texts = p.mHasValueStrings ? p.mValueStrings.size() : 0;
  // Texts for every step of the range make a switch or a choice; a few named
  // values in a range ("AVG" for the slowest speed) are points on it.
  bool everyStep = texts > 0 && float(texts) == p.mMax - p.mMin + 1.0f;
  // Any given values must also be min, min+1 and so on, in order: a 0 to 2 control with three
  // texts is a choice only if its values, when present, are 0, 1, 2.
  for (size_t k = 0; everyStep && k < values.size(); ++k)
    everyStep = values[k] == p.mMin + float(k);
  if (everyStep)
  {
    // Two texts over 0 to 1 make an on/off switch; any other full set of step texts makes an
    // integer list.
    const bool toggle = texts == 2 && p.mMin == 0.0f && p.mMax == 1.0f;
    t << " ;\n    lv2:portProperty " << (toggle ? "lv2:toggled" : "lv2:integer, lv2:enumeration");
  }
  else if (IsFrequency(p))
    t << " ;\n    lv2:portProperty pprops:logarithmic";
  // Points are written for a full set of step texts, at min plus their position, or when every
  // text has its own value: a 0 to 100 range with one text "AVG" and values {0} gets a single
  // point at 0.
  if (texts > 0 && (everyStep || values.size() == texts))
  {
    t << " ;\n    lv2:scalePoint ";
    for (size_t k = 0; k < texts; ++k)
      t << (k ? " ,\n      " : "") << "[ rdfs:label " << Literal(p.mValueStrings[k]) << " ; rdf:value "
        << Number(everyStep ? p.mMin + float(k) : values[k]) << " ]";
  }
  if (const char* unit = UnitOf(p))
    t << " ;\n    units:unit " << unit;
  return t.str();
}

std::string LV2Description::PluginTurtle() const
{
  std::ostringstream t;
  t << kPrefixes;
  // Only the minor and micro fields are written, so 0x030205 gives minor 2 and micro 5.
  const UInt32 v = mPlugin.mVersion;
  t << URI(kNubrikLV2URI) << "\n"
    << "  a lv2:Plugin, lv2:EQPlugin, doap:Project ;\n"
    << "  doap:name " << Literal(mPlugin.mName) << " ;\n"
    << "  doap:maintainer [ foaf:name " << Literal(mPlugin.mMaker) << " ] ;\n"
    << "  lv2:minorVersion " << ((v >> 8) & 0xFF) << " ;\n"
    << "  lv2:microVersion " << (v & 0xFF) << " ;\n"
    << "  lv2:optionalFeature lv2:hardRTCapable, urid:map, log:log, opts:options, work:schedule ;\n"
    << "  opts:supportedOption bufsz:maxBlockLength, bufsz:nominalBlockLength ;\n"
    << "  lv2:extensionData state:interface, work:interface ;\n"
    << "  ui:ui " << URI(kNubrikLV2UIURI) << " ;\n"
    << "  lv2:port ";
  bool first = true;
  // Opens each port's blank node with a comma before all but the first, so ports can be appended
  // in any number.
  const auto open = [&]() -> std::ostringstream& {
    t << (first ? "[\n" : " , [\n");
    first = false;
    return t;
  };
  // Audio ports take indices 0 up to kNumAudioPorts, and every one other than the two outputs is
  // an input; the sidechain pair is marked optional so a host may leave it unconnected.
  for (uint32_t port = 0; port < LV2PortLayout::kNumAudioPorts; ++port)
  {
    const bool input = port != LV2PortLayout::kOutputL && port != LV2PortLayout::kOutputR;
    open() << "    a lv2:" << (input ? "InputPort" : "OutputPort") << ", lv2:AudioPort ;\n"
           << "    lv2:index " << port << " ;\n"
           << "    lv2:symbol " << Literal(LV2PortLayout::AudioSymbol(port)) << " ;\n"
           << "    lv2:name " << Literal(LV2PortLayout::AudioName(port));
    if (port == LV2PortLayout::kSidechainL || port == LV2PortLayout::kSidechainR)
      t << " ;\n    lv2:portProperty lv2:isSideChain, lv2:connectionOptional";
    t << "\n  ]";
  }
  // Control, latency and meter ports follow, with their indices taken from the layout.
  for (uint32_t c = 0; c < mLayout.NumControls(); ++c)
    open() << ControlPort(c) << "\n  ]";
  // The lv2:latency designation marks this output as the one reporting the plug-in's delay in
  // frames, up to its largest latency.
  open() << "    a lv2:OutputPort, lv2:ControlPort ;\n"
         << "    lv2:index " << mLayout.LatencyPort() << " ;\n"
         << "    lv2:symbol \"latency\" ;\n"
         << "    lv2:name \"Latency\" ;\n"
         << "    lv2:designation lv2:latency ;\n"
         << "    lv2:portProperty lv2:reportsLatency, lv2:integer ;\n"
         << "    lv2:minimum 0 ;\n"
         << "    lv2:maximum " << mPlugin.mMaxLatency << " ;\n"
         << "    units:unit units:frame\n  ]";
  // Each meter is a dB output bounded by NubrikLV2's floor and ceiling.
  for (uint32_t m = 0; m < LV2PortLayout::kNumMeters; ++m)
    open() << "    a lv2:OutputPort, lv2:ControlPort ;\n"
           << "    lv2:index " << mLayout.MeterPort(m) << " ;\n"
           << "    lv2:symbol " << Literal(LV2PortLayout::MeterSymbol(m)) << " ;\n"
           << "    lv2:name " << Literal(LV2PortLayout::MeterName(m)) << " ;\n"
           << "    lv2:minimum " << Number(NubrikLV2::kMeterFloorDb) << " ;\n"
           << "    lv2:maximum " << Number(NubrikLV2::kMeterCeilingDb) << " ;\n"
           << "    units:unit units:db\n  ]";
  t << " .\n";
  // The editor works on the plug-in instance itself, in the host's window.
  t << "\n"
    << URI(kNubrikLV2UIURI) << "\n"
    << "  a ui:X11UI ;\n"
    << "  lv2:requiredFeature ui:parent, <http://lv2plug.in/ns/ext/instance-access> ;\n"
    << "  lv2:optionalFeature ui:resize, ui:touch, ui:idleInterface, log:log, urid:map ;\n"
    << "  lv2:extensionData ui:idleInterface .\n";
  return t.str();
}

std::string LV2Description::PresetsTurtle() const
{
  std::ostringstream t;
  t << kPrefixes;
  for (const Preset& p : mPresets)
  {
    t << URI(PresetURI(p.mName)) << "\n  a pset:Preset ;\n  lv2:appliesTo " << URI(kNubrikLV2URI)
      << " ;\n  rdfs:label " << Literal(p.mName) << " ;\n  lv2:port ";
    // Entry c of the converted values is written under ControlSymbol(c).
    const std::vector<float> values = mLayout.ControlValues(p.mValues);
    for (uint32_t c = 0; c < values.size(); ++c)
      t << (c ? " ,\n    " : "") << "[ lv2:symbol " << Literal(mLayout.ControlSymbol(c)) << " ; pset:value "
        << Number(values[c]) << " ]";
    t << " .\n\n";
  }
  return t.str();
}
