/*
 * Checks which characters a text-entry format accepts for each kind of parameter, and how its
 * maximum length limits partial input. A format is built from a parameter pointer and a length.
 * Without a parameter it accepts any text and has no character set.
 */
#include "gui/ITextEntryFormat.h"

#include "framework/IParam.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(ITextEntryFormat, EachKindOfParameterTakesItsOwnCharacters)
{
  // `none` is never initialised, so in the table it takes only the empty string.
  IParam boolean, integer, list, number, none;
  boolean.InitBool("b", false);
  integer.InitInt("i", 0, -10, 10);
  list.InitEnum("e", 0, 3);
  number.InitDouble("d", 0.0, -1.0, 1.0, 0.01);

  struct Case
  {
    const IParam* param;
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {&boolean, "1", true},        {&integer, "-12", true},  {&integer, "+3", true},
      {&integer, "1.5", false},     {&list, "2k", false},     {&integer, "", true},
      {&number, "-1.5k", true},     {&number, "+2K", true},   {&number, "1e3", false},
      {&number, "1,5", false},      {&number, " 1", false},   {&none, "1", false},
      {&none, "", true},            {nullptr, "any text, 1e3", true},
  };
  for (const Case& k : cases)
  {
    // Length 0 means no limit, so only the characters decide each case.
    const ITextEntryFormat format(k.param, 0);
    EXPECT_EQ(format.IsPartialStringValid(k.text), k.valid) << '"' << k.text << '"';
  }
  EXPECT_STREQ(ITextEntryFormat(&integer, 7).GetAcceptableChars(), "0123456789-+");
  EXPECT_STREQ(ITextEntryFormat(&number, 7).GetAcceptableChars(), "0123456789.-+kK");
  EXPECT_EQ(ITextEntryFormat(nullptr, 7).GetAcceptableChars(), nullptr);
}

TEST(ITextEntryFormat, TextLongerThanTheEntryLengthIsRefused)
{
  IParam number;
  number.InitDouble("d", 0.0, -1.0, 1.0, 0.01);
  // At length 7, seven characters pass and an eighth is refused.
  const ITextEntryFormat format(&number, 7);
  EXPECT_EQ(format.GetMaxLength(), 7);
  EXPECT_TRUE(format.IsPartialStringValid("1234567"));
  EXPECT_FALSE(format.IsPartialStringValid("12345678"));
  // No parameter, no formatter: any length.
  EXPECT_TRUE(ITextEntryFormat(nullptr, 7).IsPartialStringValid(std::string(100, 'x').c_str()));
  // 0 or less: unlimited.
  EXPECT_TRUE(ITextEntryFormat(&number, 0).IsPartialStringValid(std::string(100, '1').c_str()));
}
}  // namespace
