#include "host/InfoCommand.h"

#include "host/HostUnit.h"
#include "host/Json.h"
#include "host/PluginIdentity.h"

#include <cmath>
#include <cstdio>

namespace
{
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

std::string Number(float v)
{
  char buf[48];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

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
  HostUnit unit(componentFolder);
  const PluginIdentity id = PluginIdentity::Of(unit);
  const Float64 rate = unit.SampleRate();
  const long latency = std::lround(unit.LatencySeconds() * rate);
  const std::vector<HostUnit::Preset> presets = unit.FactoryPresets();
  const std::vector<HostUnit::ParameterDesc> params = unit.Parameters();

  if (options.mJson)
  {
    Json j;
    j.BeginObject();
    j.Key("name").String(id.mName);
    j.Key("manufacturer").String(id.mMaker);
    j.Key("version").String(id.mVersion);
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

  const ComponentDescription d = HostUnit::Description();
  out << id.mName << " by " << id.mMaker << ", version " << id.mVersion << "\n";
  out << "Bundle identifier: " << unit.BundleIdentifier() << "\n";
  out << "Component: " << FourCC(d.componentType) << " " << FourCC(d.componentSubType) << " "
      << FourCC(d.componentManufacturer) << "\n";
  out << "Latency: " << latency << " samples at " << Number(float(rate)) << " Hz\n";
  out << "Channel configurations (in-out):";
  for (const auto& c : unit.ChannelConfigurations())
    out << " " << c.inChannels << "-" << c.outChannels;
  out << "\n";
  out << "Factory presets:\n";
  for (const auto& p : presets)
    out << "  " << p.mNumber << "  " << p.mName << "\n";
  out << "Parameters (index, name, minimum, maximum, default, unit, display texts):\n";
  for (const auto& p : params)
  {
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
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
  return 0;
}
