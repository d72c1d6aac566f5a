/*
 * Holds the user's state file, factory preset, preset file and parameter settings. The constructor
 * reads the documents, and Resolve checks the names against a unit. Apply then sets them on a
 * prepared unit in that fixed order, each one applied over the ones before it.
 */
#include "host/UnitSettings.h"

#include "hosting/HostError.h"
#include "host/InputFile.h"

namespace
{
const HostUnit::Preset& FindPreset(const std::vector<HostUnit::Preset>& presets, const std::string& name)
{
  // An exact name wins over a preset number written in decimal, so a preset named 3 is found
  // before preset number 3.
  for (const auto& p : presets)
    if (p.mName == name)
      return p;
  for (const auto& p : presets)
    if (std::to_string(p.mNumber) == name)
      return p;
  std::string names;
  for (const auto& p : presets)
    names += (names.empty() ? "" : ", ") + ("\"" + p.mName + "\"");
  throw HostError("unknown factory preset '" + name + "' (the plug-in has " + names + ")");
}
}  // namespace

std::string UnitSettings::ReadTextFile(const std::string& path)
{
  return InputFile(path).ReadAll(kMaxDocumentBytes);
}

UnitSettings::UnitSettings(const SettingOptions& o)
  : mStatePath(o.mState), mPresetName(o.mPreset), mPresetFilePath(o.mPresetFile), mSettings(o.mSettings)
{
  if (!mStatePath.empty())
    mStateDoc = ReadTextFile(mStatePath);
  if (!mPresetFilePath.empty())
    mPresetDoc = ReadTextFile(mPresetFilePath);
}

void UnitSettings::Resolve(const HostUnit& unit)
{
  const SettingResolver resolver(unit, unit.Parameters());
  // Cleared first, so that a second Resolve does not append to the earlier results.
  mResolved.clear();
  for (const auto& s : mSettings)
    mResolved.push_back(resolver.Resolve(s.mName, s.mValue));
  if (!mPresetName.empty())
    mPreset = FindPreset(unit.FactoryPresets(), mPresetName);
}

void UnitSettings::Apply(HostUnit& unit) const
{
  if (!mStatePath.empty() && unit.RestoreState(mStateDoc) != noErr)
    throw HostError(mStatePath + ": the plug-in refuses this state");
  if (!mPresetName.empty() && unit.ChoosePreset(mPreset) != noErr)
    throw HostError("the plug-in refuses the factory preset '" + mPresetName + "'");
  if (!mPresetFilePath.empty() && unit.RestoreState(mPresetDoc) != noErr)
    throw HostError(mPresetFilePath + ": the plug-in refuses this preset file");
  for (const auto& s : mResolved)
    if (OSStatus err = unit.SetParameter(s.mID, s.mValue))
      throw HostError("the plug-in refuses parameter " + std::to_string(s.mID) + " (error " + std::to_string(err) +
                          ")",
                      1);
}
