#pragma once

#include "hosting/HostUnit.h"
#include "host/Options.h"
#include "host/SettingResolver.h"

#include <cstddef>
#include <string>
#include <vector>

// What the user asks the unit to be set to, in the order it applies: a state
// document, a factory preset, a preset file, parameter settings. The files
// are read at construction and the names resolved against the unit before
// anything is rendered or written, so that bad input leaves no output.
class UnitSettings
{
public:
  // Reads the state and preset files; throws HostError.
  explicit UnitSettings(const SettingOptions& o);

  // Finds the preset and the parameters; throws HostError.
  void Resolve(const HostUnit& unit);
  // After HostUnit::Prepare; throws HostError when the unit refuses one.
  void Apply(HostUnit& unit) const;

  // A regular file of at most kMaxDocumentBytes; throws HostError.
  static std::string ReadTextFile(const std::string& path);

  // A state or preset document; none comes near this size.
  static constexpr size_t kMaxDocumentBytes = size_t(16) << 20;

private:
  std::string mStatePath;
  std::string mStateDoc;
  std::string mPresetName;
  HostUnit::Preset mPreset;
  std::string mPresetFilePath;
  std::string mPresetDoc;
  std::vector<ParamSetting> mSettings;
  std::vector<SettingResolver::Resolved> mResolved;
};
