#pragma once

#include "lv2/LV2PortLayout.h"

#include <string>
#include <vector>

// The bundle's Turtle files, written from what the component says of itself
// (nubrik-lv2-ttl reads it at build time), so that description and code never
// disagree.
class LV2Description
{
public:
  struct Preset
  {
    std::string mName;
    std::vector<float> mValues;  // one per parameter, in the component's order
  };

  struct Plugin
  {
    std::string mName;
    std::string mMaker;
    UInt32 mVersion = 0;  // 0xMMMMmmbb, as the component reports it
    int mMaxLatency = 0;  // samples, the most any setting adds
    std::string mBinary;  // the shared object's file name in the bundle
  };

  // textValues: for each control in layout order, the value the component
  // gives each of its display texts (none for the solo, whose texts are the
  // layout's own, one per step).
  LV2Description(const LV2PortLayout& layout, Plugin plugin, std::vector<Preset> presets,
                 std::vector<std::vector<float>> textValues);

  std::string Manifest() const;
  std::string PluginTurtle() const;
  std::string PresetsTurtle() const;

  static constexpr const char* kPluginFile = "Nubrik.ttl";
  static constexpr const char* kPresetsFile = "presets.ttl";
  // A preset's URI: the prefix and the symbol of its name.
  static std::string PresetURI(const std::string& name);
  // A number as Turtle reads it back to the same float.
  static std::string Number(float value);
  // A text as a Turtle string literal.
  static std::string Literal(const std::string& text);

private:
  std::string ControlPort(uint32_t control) const;

  const LV2PortLayout& mLayout;
  Plugin mPlugin;
  std::vector<Preset> mPresets;
  std::vector<std::vector<float>> mTextValues;
};
