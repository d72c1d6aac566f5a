// The host's JSON writer: commas and nesting, and strings that are always
// valid JSON in valid UTF-8, whatever bytes they are given.
#include "host/Json.h"

#include <gtest/gtest.h>

#include <string>

TEST(Json, NestsContainersWithCommasBetweenValues)
{
  Json j;
  j.BeginObject();
  j.Key("a").Int(-3);
  j.Key("b").BeginArray().Bool(true).Null().Float(0.1f).EndArray();
  j.Key("c").BeginObject().EndObject();
  j.EndObject();
  EXPECT_EQ(j.Text(), "{\"a\":-3,\"b\":[true,null,0.1],\"c\":{}}");
}

TEST(Json, StringsAreEscapedAndIllFormedBytesBecomeTheReplacementCharacter)
{
  const struct
  {
    const char* what;
    std::string value;
    std::string quoted;
  } cases[] = {
      {"plain", "Presence", "\"Presence\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"controls", "\b\f\n\r\t\x01\x1F\x7F", "\"\\b\\f\\n\\r\\t\\u0001\\u001f\\u007f\""},
      {"NUL", std::string("a\0b", 3), "\"a\\u0000b\""},
      {"well-formed UTF-8 stays", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", "\"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\""},
      // A name cut inside a character, as a byte-counting cut leaves it.
      {"cut two-byte", "\xC3\xA9\xC3", "\"\xC3\xA9\\ufffd\""},
      {"cut four-byte", "x\xF0\x9F\x98", "\"x\\ufffd\\ufffd\\ufffd\""},
      {"Latin-1 name", "\xE9t\xE9", "\"\\ufffdt\\ufffd\""},
      {"stray continuation", "\x80" "a", "\"\\ufffda\""},
      {"overlong slash", "\xC0\xAF", "\"\\ufffd\\ufffd\""},
      {"surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
      {"quote after a stray byte", "\xFF\"", "\"\\ufffd\\\"\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Json::Quote(c.value), c.quoted) << c.what;
  EXPECT_EQ(Json().String("\xE9").Text(), "\"\\ufffd\"");
}
