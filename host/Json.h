#pragma once

#include <string>
#include <vector>

// Builds one JSON text; commas and string escaping are handled here.
class Json
{
public:
  Json& BeginObject();
  Json& EndObject();
  Json& BeginArray();
  Json& EndArray();
  Json& Key(const std::string& key);
  Json& String(const std::string& value);
  Json& Int(long long value);
  // A float printed with the fewest digits that read back as the same float.
  Json& Float(float value);
  Json& Bool(bool value);
  Json& Null();

  const std::string& Text() const { return mText; }

  static std::string Quote(const std::string& value);

private:
  void BeforeValue();

  std::string mText;
  // Per open container: whether it already holds a value.
  std::vector<bool> mHasValue;
  bool mAfterKey = false;
};
