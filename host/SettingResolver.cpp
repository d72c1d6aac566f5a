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

// A plain decimal: optional sign, digits with an optional fraction, an
// optional exponent; no blanks, no hexadecimal, no "inf" or "nan".
bool IsPlainDecimal(const std::string& text)
{
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  size_t mantissa = digits();
  if (i < text.size() && text[i] == '.')
  {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0)
    return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
  {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      ++i;
    if (digits() == 0)
      return false;
  }
  return i == text.size();
}

bool ParseNumber(const std::string& text, double* value)
{
  if (!IsPlainDecimal(text))
    return false;
  errno = 0;
  const double v = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(v))
    return false;
  *value = v;
  return true;
}

bool IsIndexed(const HostUnit::ParameterDesc& p)
{
  return p.mUnit == kAudioUnitParameterUnit_Indexed || p.mUnit == kAudioUnitParameterUnit_Boolean;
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
  if (IsIndexed(p) && std::floor(v) != v)
    throw HostError("'" + p.mName + "' takes a whole number or one of its display texts, not " + value);
  // The unit takes single precision, and its limits are single precision:
  // compared as such, every limit `info` prints can be typed.
  const AudioUnitParameterValue f = AudioUnitParameterValue(v);
  if (!(f >= p.mMin && f <= p.mMax))
    throw HostError("value " + value + " for '" + p.mName + "' is outside its range " + Number(p.mMin) + " to " +
                    Number(p.mMax) + (p.mUnitName.empty() ? "" : " " + p.mUnitName));
  r.mValue = f;
  return r;
}
