#pragma once

#include "hosting/HostUnit.h"

#include <string>
#include <vector>

// Turns "--set NAME=VALUE" into a parameter id and a plain value: NAME is a
// parameter's name as `info` prints it (case is forgiven when unambiguous) or
// its index; VALUE a display text of the parameter or a number within its
// range, written as the editor's text entry takes it (a kilo letter for the
// decimal point of thousands, the unit after it). Throws HostError naming the
// range, or the display texts, otherwise.
class SettingResolver
{
public:
  struct Resolved
  {
    AudioUnitParameterID mID = 0;
    AudioUnitParameterValue mValue = 0.0f;
  };

  SettingResolver(const HostUnit& unit, std::vector<HostUnit::ParameterDesc> params);

  Resolved Resolve(const std::string& name, const std::string& value) const;

private:
  const HostUnit::ParameterDesc& Find(const std::string& name) const;

  const HostUnit& mUnit;
  std::vector<HostUnit::ParameterDesc> mParams;
};
