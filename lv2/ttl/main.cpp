// nubrik-lv2-ttl BUNDLE BINARY: writes the bundle's manifest.ttl, Nubrik.ttl
// and presets.ttl from the component linked into this program, opened from
// the bundle folder as the LV2 shell opens it. Run by the build.
#include "hosting/HostError.h"
#include "hosting/NubrikHostReadings.h"
#include "hosting/PluginIdentity.h"
#include "lv2/LV2Description.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

extern "C" ComponentResult Nubrik_Entry(ComponentParameters* params, void* storage);

namespace
{
namespace fs = std::filesystem;

// A user's own "default" preset must not end up in the bundle: the component
// reads its presets from an empty folder of its own.
class PrivateDataFolder
{
public:
  PrivateDataFolder()
  {
    std::string pattern = (fs::temp_directory_path() / "nubrik-lv2-ttl.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder");
    mPath = pattern;
    setenv("XDG_DATA_HOME", mPath.c_str(), 1);
  }
  ~PrivateDataFolder()
  {
    std::error_code ec;
    fs::remove_all(mPath, ec);
  }

private:
  fs::path mPath;
};

void WriteFile(const fs::path& path, const std::string& text)
{
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f.flush())
      throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

std::vector<float> Values(const HostUnit& unit, const LV2PortLayout& layout)
{
  std::vector<float> values;
  for (const HostUnit::ParameterDesc& p : layout.Parameters())
    values.push_back(unit.GetParameter(p.mID));
  return values;
}

// The most latency any oversampling mode adds, as the component reports
// what it rendered.
int MaxLatency(const std::string& bundle, const LV2PortLayout& layout)
{
  int most = 0;
  for (const HostUnit::ParameterDesc& p : layout.Parameters())
  {
    if (p.mName != "OS Mode")
      continue;
    for (float v = p.mMin; v <= p.mMax; v += 1.0f)
    {
      HostUnit unit(bundle, Nubrik_Entry);
      constexpr UInt32 kFrames = 64;
      unit.Prepare(48000.0, true, kFrames);
      unit.SetParameter(p.mID, v);
      std::vector<float> silence(kFrames), left(kFrames), right(kFrames);
      const float* in[2] = {silence.data(), silence.data()};
      float* out[2] = {left.data(), right.data()};
      unit.Render(kFrames, in, nullptr, out);
      NubrikHostReadings r = NubrikFreshReadings();
      if (Nubrik_HostReadings(unit.Unit(), &r))
        most = std::max(most, r.latency);
    }
  }
  return most;
}
}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::cerr << "usage: nubrik-lv2-ttl BUNDLE_FOLDER BINARY_NAME\n";
    return 2;
  }
  try
  {
    const PrivateDataFolder data;
    const std::string bundle = argv[1];
    HostUnit unit(bundle, Nubrik_Entry);
    const LV2PortLayout layout(unit.Parameters());

    std::vector<LV2Description::Preset> presets;
    for (const HostUnit::Preset& p : unit.FactoryPresets())
    {
      HostUnit fresh(bundle, Nubrik_Entry);
      if (fresh.ChoosePreset(p) != noErr)
        throw std::runtime_error("the factory preset \"" + p.mName + "\" does not load");
      presets.push_back({p.mName, Values(fresh, layout)});
    }
    // The preset bar's "Reset to Default": every parameter at its default.
    LV2Description::Preset defaults{"Factory Default", {}};
    for (const HostUnit::ParameterDesc& p : layout.Parameters())
      defaults.mValues.push_back(p.mDefault);
    presets.push_back(defaults);

    LV2Description::Plugin plugin;
    const PluginIdentity identity = PluginIdentity::Of(unit);
    plugin.mName = identity.mName;
    plugin.mMaker = identity.mMaker;
    plugin.mVersion = unit.Version();
    plugin.mMaxLatency = MaxLatency(bundle, layout);
    plugin.mBinary = argv[2];
    // The value behind each display text, as the component reads the text.
    std::vector<std::vector<float>> textValues;
    for (uint32_t c = 0; c < layout.NumControls(); ++c)
    {
      std::vector<float> values;
      const HostUnit::ParameterDesc& p = layout.Control(c);
      if (layout.IsSolo(c))
      {
        textValues.emplace_back();
        continue;
      }
      for (const std::string& text : p.mValueStrings)
      {
        AudioUnitParameterValue v = 0.0f;
        if (!unit.ValueFromString(p.mID, text, &v))
          throw std::runtime_error("the text \"" + text + "\" of " + p.mName + " has no value");
        values.push_back(v);
      }
      textValues.push_back(std::move(values));
    }
    const LV2Description description(layout, plugin, presets, textValues);

    WriteFile(fs::path(bundle) / "manifest.ttl", description.Manifest());
    WriteFile(fs::path(bundle) / LV2Description::kPluginFile, description.PluginTurtle());
    WriteFile(fs::path(bundle) / LV2Description::kPresetsFile, description.PresetsTurtle());
    return 0;
  }
  catch (const std::exception& e)
  {
    std::cerr << "nubrik-lv2-ttl: " << e.what() << "\n";
    return 1;
  }
}
