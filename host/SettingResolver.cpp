/*
 * Maps a parameter name or index and a value text to a parameter id and a single-precision value.
 * Find picks the parameter from the list given at construction. Resolve tries the unit's own
 * display texts first, then a number parsed the way the editor's text entry takes it, and checks
 * that number for whole-number parameters and for range. Every refusal throws HostError with exit
 * status 2, and a refused value names what the parameter accepts.
 */
#include "host/SettingResolver.h"

#include "gui/ParseNumberWithKiloSuffix.h"
#include "hosting/HostError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
  // Casting to unsigned char keeps tolower defined for bytes above 127, which are negative in a
  // signed char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsIndexed(const HostUnit::ParameterDesc& p)
{
  // Boolean parameters count as indexed, so Resolve refuses fractional values for both.
  return p.mUnit == kAudioUnitParameterUnit_Indexed || p.mUnit == kAudioUnitParameterUnit_Boolean;
}

std::string Number(double v)
{
  char buf[48];
  // %g keeps limits short: 20000 prints as 20000, 0.5 as 0.5 and a million as 1e+06.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// What a parameter takes, for a message about a value it refused.
std::string Accepted(const HostUnit::ParameterDesc& p)
{
  const std::string range = Number(p.mMin) + " to " + Number(p.mMax);
  if (p.mHasValueStrings && !p.mValueStrings.empty())
  {
    std::string texts;
    for (size_t i = 0; i < p.mValueStrings.size(); ++i)
      texts += (i ? " | " : "") + p.mValueStrings[i];
    // With the texts Off and On over 0 to 1 this reads: it takes Off | On, or their numbers 0 to
    // 1.
    return "it takes " + texts + ", or their numbers " + range;
  }
  return "it takes " + std::string(IsIndexed(p) ? "a whole number" : "a number") + " from " + range +
         (p.mUnitName.empty() ? "" : " " + p.mUnitName);
}
}  // namespace

SettingResolver::SettingResolver(const HostUnit& unit, std::vector<HostUnit::ParameterDesc> params)
  : mUnit(unit), mParams(std::move(params))
{
}

const HostUnit::ParameterDesc& SettingResolver::Find(const std::string& name) const
{
  for (const auto& p : mParams)
    if (p.mName == name)
      return p;
  // Without an exact match, case is forgiven only when it leaves one name.
  std::vector<const HostUnit::ParameterDesc*> matches;
  for (const auto& p : mParams)
    if (SameIgnoringCase(p.mName, name))
      matches.push_back(&p);
  if (matches.size() == 1)
    return *matches.front();
  if (matches.size() > 1)
  {
    std::string names;
    for (const HostUnit::ParameterDesc* p : matches)
      names += (names.empty() ? "'" : ", '") + p->mName + "' (" + std::to_string(p->mID) + ")";
    throw HostError("parameter name '" + name + "' is ambiguous: when case is ignored it matches " + names +
                    "; give the exact name or the index");
  }
  // Only all-digit names reach here, once no name has matched; a string of ten or more digits is
  // never taken as an index.
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
  {
    const unsigned long idx = std::strtoul(name.c_str(), nullptr, 10);
    for (const auto& p : mParams)
      if (p.mID == idx && name.size() < 10)
        return p;
  }
  throw HostError("unknown parameter '" + name + "' (nubrik-host info lists them)");
}

SettingResolver::Resolved SettingResolver::Resolve(const std::string& name, const std::string& value) const
{
  const HostUnit::ParameterDesc& p = Find(name);
  Resolved r;
  r.mID = p.mID;

  if (p.mHasValueStrings)
  {
    AudioUnitParameterValue v = 0.0f;
    // The unit's own conversion comes first; the case-forgiving pass below then passes the display
    // text exactly as the unit lists it.
    if (mUnit.ValueFromString(p.mID, value, &v))
    {
      r.mValue = v;
      return r;
    }
    for (const auto& text : p.mValueStrings)
      if (SameIgnoringCase(text, value) && mUnit.ValueFromString(p.mID, text, &v))
      {
        r.mValue = v;
        return r;
      }
  }

  const std::optional<double> typed = ParseNumberWithKiloSuffix(value, p.mUnitName);
  if (!typed)
    throw HostError("'" + value + "' is not a value of '" + p.mName + "': " + Accepted(p));
  const double v = *typed;
  // The whole-number check runs on the double, before the value is narrowed to float.
  if (IsIndexed(p) && std::floor(v) != v)
    throw HostError("value " + value + " for '" + p.mName + "' is not a whole number: " + Accepted(p));
  // The unit takes single precision, and its limits are single precision:
  // compared as such, every limit `info` prints can be typed.
  const AudioUnitParameterValue f = AudioUnitParameterValue(v);
  // Take 0.1 typed for a minimum held as 0.1f: as a double it is just below that float, but
  // narrowed it equals it. A NaN fails both comparisons and is refused.
  if (!(f >= p.mMin && f <= p.mMax))
    throw HostError("value " + value + " for '" + p.mName + "' is outside its range: " + Accepted(p));
  r.mValue = f;
  return r;
}
