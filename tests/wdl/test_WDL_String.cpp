/*
 * Tests the string class's length limits, formatting, growth, self-referencing appends and
 * substring edits.
 */
#include "platform/wdl/WDL_String.h"

#include <gtest/gtest.h>

#include <string>

TEST(WDL_String, EmptyIsNeverNull)
{
  WDL_String s;
  EXPECT_STREQ(s.Get(), "");
  EXPECT_EQ(s.GetLength(), 0);
  s.Set(nullptr);
  EXPECT_STREQ(s.Get(), "");
}

TEST(WDL_String, SetAndAppendHonourMaxLen)
{
  struct Case
  {
    const char* text;
    int maxLen;
    const char* expected;
  };
  // A maxLen of 0 or below means no limit; a positive one keeps at most that many characters.
  const Case cases[] = {
    {"abcdef", 0, "abcdef"}, {"abcdef", 3, "abc"}, {"abc", 10, "abc"}, {"abcdef", -1, "abcdef"},
    {"", 5, ""},
  };
  for (const Case& c : cases)
  {
    WDL_String s("xy");
    s.Set(c.text, c.maxLen);
    EXPECT_STREQ(s.Get(), c.expected) << c.text << " " << c.maxLen;
    WDL_String a("xy");
    a.Append(c.text, c.maxLen);
    EXPECT_EQ(std::string(a.Get()), std::string("xy") + c.expected);
    EXPECT_EQ(a.GetLength(), static_cast<int>(std::string(a.Get()).size()));
  }
}

TEST(WDL_String, FormattedIsCutToMaxLen)
{
  WDL_String s;
  s.SetFormatted(0, "%s %d", "empty", 12);
  EXPECT_STREQ(s.Get(), "empty 12");
  s.SetFormatted(4, "%s %d", "empty", 12);
  EXPECT_STREQ(s.Get(), "empt");
  // "%05d" of 42 is "00042", cut to its first 3 characters.
  s.AppendFormatted(3, "%05d", 42);
  EXPECT_STREQ(s.Get(), "empt000");
  s.AppendFormatted(0, "-%.2f", 1.5);
  EXPECT_STREQ(s.Get(), "empt000-1.50");
}

TEST(WDL_String, LongTextsGrowAcrossManyAppends)
{
  WDL_String s;
  std::string ref;
  for (int i = 0; i < 2000; ++i)
  {
    s.AppendFormatted(0, "%d,", i);
    ref += std::to_string(i) + ",";
  }
  EXPECT_EQ(std::string(s.Get()), ref);
  EXPECT_EQ(s.GetLength(), static_cast<int>(ref.size()));
}

TEST(WDL_String, AppendingItselfDoesNotReadFreedMemory)
{
  WDL_String s("abcdefghij");
  for (int i = 0; i < 8; ++i)
    s.Append(s.Get());  // every append may move the storage
  EXPECT_EQ(s.GetLength(), 10 * 256);
  s.AppendFormatted(0, "%s", s.Get());
  EXPECT_EQ(s.GetLength(), 10 * 512);
  // The offset 2565 into 5120 characters leaves 2555; since the text repeats every 10, it starts
  // at "f".
  s.Set(s.Get() + 5 * 512 + 5);  // a part of itself
  EXPECT_EQ(s.GetLength(), 5 * 512 - 5);
  EXPECT_EQ(std::string(s.Get(), 5), "fghij");
}

TEST(WDL_String, SetLenAndDeleteSubStayInsideTheText)
{
  WDL_String s("hello world");
  s.SetLen(100);
  EXPECT_STREQ(s.Get(), "hello world");
  s.DeleteSub(5, 100);
  EXPECT_STREQ(s.Get(), "hello");
  // Ranges starting outside the text change nothing.
  s.DeleteSub(-1, 2);
  s.DeleteSub(9, 2);
  EXPECT_STREQ(s.Get(), "hello");
  // Removes the 3 characters "ell" from index 1.
  s.DeleteSub(1, 3);
  EXPECT_STREQ(s.Get(), "ho");
  s.SetLen(1);
  EXPECT_STREQ(s.Get(), "h");
  // A negative length empties the text.
  s.SetLen(-4);
  EXPECT_STREQ(s.Get(), "");
}

TEST(WDL_String, CopiesAreIndependent)
{
  WDL_String a("one");
  WDL_String b(a);
  b.Append("two");
  a = b;
  b.Set("three");
  EXPECT_STREQ(a.Get(), "onetwo");
  EXPECT_STREQ(b.Get(), "three");
}
