/*
 * Writes JSON from a stream of calls. A stack holds, for each open container, whether it has a
 * value yet, and BeforeValue uses it to put commas between siblings. Key sets mAfterKey so its
 * value skips the comma. End calls add no comma and must balance the Begin calls. For example,
 * BeginObject, Key("a"), Int(1), Key("b"), Int(2), EndObject gives {"a":1,"b":2}.
 */
#include "host/Json.h"

#include "hosting/Utf8Sequence.h"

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
  // At top level, with no open container, a value gets no comma.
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
  // JSON has no NaN or infinity, so those become null.
  if (!std::isfinite(value))
  {
    mText += "null";
    return *this;
  }
  char buf[48];
  // Tries 6 to 9 significant digits and keeps the first that reads back exactly: 1.0000001f prints
  // "1" at 6 and 7 digits, so it ends as "1.0000001". Nine digits suffice for any float.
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
  for (size_t i = 0; i < value.size();)
  {
    const char c = value[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80)
    {
      // JSON text is UTF-8: a byte that starts no well-formed sequence
      // becomes U+FFFD.
      const size_t n = Utf8SequenceLength(value, i);
      if (n == 0)
        out += "\\ufffd";
      else
        out.append(value, i, n);
      // A bad byte advances by one, so the next byte is judged afresh.
      i += n == 0 ? 1 : n;
      continue;
    }
    ++i;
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
          out += c;
    }
  }
  out += '"';
  return out;
}
