#include "host/SettingResolver.h"

#include "host/HostError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool ParseNumber(const std::string& text, double* value)
{
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
    return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || errno == ERANGE || !std::isfinite(v))
    return false;
  *value = v;
  return true;
}

std::string Number(double v)
{
  char buf[48];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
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
  const HostUnit::ParameterDesc* match = nullptr;
  int matches = 0;
  for (const auto& p : mParams)
    if (SameIgnoringCase(p.mName, name))
    {
      match = &p;
      ++matches;
    }
  if (matches == 1)
    return *match;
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

  double v = 0.0;
  if (!ParseNumber(value, &v))
  {
    std::string msg = "'" + value + "' is not a value of '" + p.mName + "'";
    if (p.mHasValueStrings && !p.mValueStrings.empty())
    {
      msg += " (one of: ";
      for (size_t i = 0; i < p.mValueStrings.size(); ++i)
        msg += (i ? ", " : "") + p.mValueStrings[i];
      msg += ", or a number from " + Number(p.mMin) + " to " + Number(p.mMax) + ")";
    }
    else
      msg += " (a number from " + Number(p.mMin) + " to " + Number(p.mMax) + ")";
    throw HostError(msg);
  }
  if (v < double(p.mMin) || v > double(p.mMax))
    throw HostError("value " + value + " for '" + p.mName + "' is outside its range " + Number(p.mMin) + " to " +
                    Number(p.mMax) + (p.mUnitName.empty() ? "" : " " + p.mUnitName));
  r.mValue = AudioUnitParameterValue(v);
  return r;
}
