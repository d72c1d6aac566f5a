/*
 * Reports what a component offers. It loads the unit from the folder, resolves the user's settings
 * against it, and gathers identity, component codes, channel layouts, factory presets and
 * parameters. Latency is measured the way processing would see it: prepare at the requested rate
 * with 512-frame blocks, apply the settings, pre-roll silence, then wait for the reported latency
 * to settle. The same data is written either as one JSON object or as a text report, and both
 * paths return 0.
 */
#include "host/InfoCommand.h"

#include "hosting/HostUnit.h"
#include "host/InputFiles.h"
#include "host/Json.h"
#include "hosting/PluginIdentity.h"
#include "host/SettledLatency.h"
#include "host/StereoBlocks.h"
#include "host/UnitSettings.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int kBlock = 512;

// Works byte by byte from the top byte; a byte outside printable ASCII becomes '?', so a code
// holding 0x07 prints that position as '?'.
std::string FourCC(OSType t)
{
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const char c = char((t >> shift) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

// %g keeps six significant digits: 0.5 prints "0.5" and 1234567 prints "1.23457e+06".
std::string Number(float v)
{
  char buf[48];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

// A unit name from the plug-in wins; generic parameters print nothing, and any unit without a case
// here prints its number, such as "unit 5".
std::string UnitText(const HostUnit::ParameterDesc& p)
{
  if (!p.mUnitName.empty())
    return p.mUnitName;
  switch (p.mUnit)
  {
    case kAudioUnitParameterUnit_Indexed: return "indexed";
    case kAudioUnitParameterUnit_Boolean: return "boolean";
    case kAudioUnitParameterUnit_Generic: return "";
    default: return "unit " + std::to_string(p.mUnit);
  }
}
}  // namespace

int RunInfo(const InfoOptions& options, const std::string& componentFolder, std::ostream& out)
{
  UnitSettings settings(options);
  HostUnit unit(componentFolder);
  settings.Resolve(unit);
  const PluginIdentity id = PluginIdentity::Of(unit);
  const ComponentDescription d = HostUnit::Description();
  const std::vector<AUChannelInfo> channels = unit.ChannelConfigurations();
  const std::vector<HostUnit::Preset> presets = unit.FactoryPresets();
  const std::vector<HostUnit::ParameterDesc> params = unit.Parameters();

  // The latency of these settings at this rate, as process would compensate it.
  const InputFiles silence("", "");
  StereoBlocks blocks(kBlock);
  // The order is prepare, apply settings, pre-roll, then wait, so the latency read is that of the
  // applied settings at options.mRate.
  unit.Prepare(Float64(options.mRate), false, UInt32(kBlock));
  settings.Apply(unit);
  SettledLatency::Preroll(unit, silence, blocks, kBlock);
  const long long latency = SettledLatency::Wait(unit, options.mRate);

  if (options.mJson)
  {
    Json j;
    j.BeginObject();
    j.Key("name").String(id.mName);
    j.Key("manufacturer").String(id.mMaker);
    j.Key("version").String(id.mVersion);
    j.Key("bundle_identifier").String(unit.BundleIdentifier());
    j.Key("component").BeginObject();
    j.Key("type").String(FourCC(d.componentType));
    j.Key("subtype").String(FourCC(d.componentSubType));
    j.Key("manufacturer").String(FourCC(d.componentManufacturer));
    j.EndObject();
    j.Key("channel_configurations").BeginArray();
    for (const auto& c : channels)
    {
      j.BeginObject();
      j.Key("inputs").Int(c.inChannels);
      j.Key("outputs").Int(c.outChannels);
      j.EndObject();
    }
    j.EndArray();
    j.Key("sample_rate").Int(options.mRate);
    j.Key("latency_samples").Int(latency);
    j.Key("factory_presets").BeginArray();
    for (const auto& p : presets)
      j.String(p.mName);
    j.EndArray();
    j.Key("parameters").BeginArray();
    for (const auto& p : params)
    {
      j.BeginObject();
      j.Key("index").Int(p.mID);
      j.Key("name").String(p.mName);
      j.Key("min").Float(p.mMin);
      j.Key("max").Float(p.mMax);
      j.Key("default").Float(p.mDefault);
      j.Key("unit").String(UnitText(p));
      // The key is written alone; the array or null that follows completes it without a comma.
      j.Key("values");
      if (p.mHasValueStrings)
      {
        j.BeginArray();
        for (const auto& v : p.mValueStrings)
          j.String(v);
        j.EndArray();
      }
      else
        j.Null();
      j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    out << j.Text() << "\n";
    return 0;
  }

  out << id.mName << " by " << id.mMaker << ", version " << id.mVersion << "\n";
  out << "Bundle identifier: " << unit.BundleIdentifier() << "\n";
  out << "Component: " << FourCC(d.componentType) << " " << FourCC(d.componentSubType) << " "
      << FourCC(d.componentManufacturer) << "\n";
  out << "Channel configurations (in-out):";
  for (const auto& c : channels)
    out << " " << c.inChannels << "-" << c.outChannels;
  out << "\n";
  out << "Latency: " << latency << " samples at " << options.mRate << " Hz\n";
  out << "Factory presets:\n";
  for (const auto& p : presets)
    out << "  " << p.mNumber << "  " << p.mName << "\n";
  out << "Parameters (index, name, minimum, maximum, default, unit, display texts):\n";
  for (const auto& p : params)
  {
    // Columns are padded, not cut: a name longer than 26 characters pushes the later columns
    // right.
    char line[160];
    std::snprintf(line, sizeof line, "  %3u  %-26s %10s %10s %10s  %-8s", p.mID, p.mName.c_str(),
                  Number(p.mMin).c_str(), Number(p.mMax).c_str(), Number(p.mDefault).c_str(), UnitText(p).c_str());
    std::string text = line;
    if (p.mHasValueStrings)
    {
      text += " ";
      for (size_t i = 0; i < p.mValueStrings.size(); ++i)
        text += (i ? " | " : "") + p.mValueStrings[i];
    }
    // Drops the padding of the last columns when the unit and the display texts are empty.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
  return 0;
}
