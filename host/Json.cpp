#include "host/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

void Json::BeforeValue()
{
  if (mAfterKey)
  {
    mAfterKey = false;
    return;
  }
  if (!mHasValue.empty())
  {
    if (mHasValue.back())
      mText += ',';
    mHasValue.back() = true;
  }
}

Json& Json::BeginObject()
{
  BeforeValue();
  mText += '{';
  mHasValue.push_back(false);
  return *this;
}

Json& Json::EndObject()
{
  mText += '}';
  mHasValue.pop_back();
  return *this;
}

Json& Json::BeginArray()
{
  BeforeValue();
  mText += '[';
  mHasValue.push_back(false);
  return *this;
}

Json& Json::EndArray()
{
  mText += ']';
  mHasValue.pop_back();
  return *this;
}

Json& Json::Key(const std::string& key)
{
  BeforeValue();
  mText += Quote(key);
  mText += ':';
  mAfterKey = true;
  return *this;
}

Json& Json::String(const std::string& value)
{
  BeforeValue();
  mText += Quote(value);
  return *this;
}

Json& Json::Int(long long value)
{
  BeforeValue();
  mText += std::to_string(value);
  return *this;
}

Json& Json::Float(float value)
{
  BeforeValue();
  if (!std::isfinite(value))
  {
    mText += "null";
    return *this;
  }
  char buf[48];
  for (int digits = 6; digits <= 9; ++digits)
  {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (float(std::strtod(buf, nullptr)) == value)
      break;
  }
  mText += buf;
  return *this;
}

Json& Json::Bool(bool value)
{
  BeforeValue();
  mText += value ? "true" : "false";
  return *this;
}

Json& Json::Null()
{
  BeforeValue();
  mText += "null";
  return *this;
}

std::string Json::Quote(const std::string& value)
{
  std::string out = "\"";
  for (const char c : value)
  {
    const auto u = static_cast<unsigned char>(c);
    switch (c)
    {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20 || u == 0x7F)
        {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", u);
          out += buf;
        }
        else
          out += c;  // UTF-8 passes through as it is
    }
  }
  out += '"';
  return out;
}
