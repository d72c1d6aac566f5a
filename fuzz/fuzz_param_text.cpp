// Fuzzes the host's parameter texts: the input is the text of one
// "--set NAME=VALUE" option, parsed and resolved against the plug-in as
// nubrik-host does. A text is either refused with the host's own error or
// gives a parameter and a finite value within its range that the plug-in
// takes and reports back unchanged.
#include "hosting/HostError.h"
#include "hosting/HostUnit.h"
#include "host/Options.h"
#include "host/SettingResolver.h"
#include "platform/audiounit/NubrikPlatform.h"
#include "tests/support/IsolatedDataHome.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void Require(bool ok, const char* what)
{
  if (!ok)
  {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
  }
}

struct Host
{
  Host() { NubrikBundleSetMain("com.nubrik.host", ""); }
  HostUnit unit{NUBRIK_COMPONENT_DIR};
  std::vector<HostUnit::ParameterDesc> params = unit.Parameters();
  SettingResolver resolver{unit, params};
};

const HostUnit::ParameterDesc* Find(const std::vector<HostUnit::ParameterDesc>& params, AudioUnitParameterID id)
{
  for (const auto& p : params)
    if (p.mID == id)
      return &p;
  return nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Host host;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<SettingResolver::Resolved> settings;
  try
  {
    const ProcessOptions o = Options::ParseProcess({"in.wav", "out.wav", "--set", text});
    for (const auto& s : o.mSettings)
      settings.push_back(host.resolver.Resolve(s.mName, s.mValue));
  }
  catch (const HostError&)
  {
    return 0;
  }
  for (const auto& r : settings)
  {
    const HostUnit::ParameterDesc* p = Find(host.params, r.mID);
    Require(p != nullptr, "a setting names no parameter");
    Require(std::isfinite(r.mValue) && r.mValue >= p->mMin && r.mValue <= p->mMax, "a value is outside its range");
    Require(host.unit.SetParameter(r.mID, r.mValue) == noErr, "the plug-in refuses a resolved setting");
    Require(host.unit.GetParameter(r.mID) == r.mValue, "the plug-in reports another value than was set");
  }
  return 0;
}
