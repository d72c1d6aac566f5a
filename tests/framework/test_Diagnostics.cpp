/*
 * Tests the logging helpers, the timer and the XML tree wrapper. TzGuard saves TZ when created and
 * restores it when destroyed, so the zones set by one test do not leak into later ones. The XML
 * tests walk parsed nodes through mNext and mFirstChild. They also check that bad lengths or bad
 * documents give nullptr, and use GuardedText to show the parser stays within a truncated text.
 */
#include "GuardedText.h"
#include "framework/Log.h"
#include "framework/Timer.h"
#include "framework/XmlTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace
{
// Restores TZ after a test changed it.
struct TzGuard
{
  std::string old;
  // had tells an unset TZ apart from a set one, so the destructor unsets TZ rather than setting it
  // to an empty string.
  bool had;
  TzGuard()
  {
    const char* tz = std::getenv("TZ");
    had = tz != nullptr;
    if (had)
      old = tz;
  }
  ~TzGuard()
  {
    if (had)
      setenv("TZ", old.c_str(), 1);
    else
      unsetenv("TZ");
    // tzset makes the C library read TZ again. Without it, local time keeps the zone set by the
    // last case.
    tzset();
  }
};
}

TEST(Diagnostics, CurrentTimeCarriesTheUtcOffset)
{
  TzGuard guard;
  const struct
  {
    const char* tz;  // POSIX sign: "UTC-2" is two hours east
    const char* suffix;
  } cases[] = {{"UTC-2", "+0200"}, {"UTC+5:30", "-0530"}, {"UTC0", "+0000"},
               {"UTC-14", "+1400"}, {"UTC+11", "-1100"}};
  for (const auto& c : cases)
  {
    setenv("TZ", c.tz, 1);
    tzset();
    const std::string t = CurrentTime();
    ASSERT_GE(t.size(), 5u);
    // POSIX offsets have the opposite sign: "UTC+5:30" lies west, so the suffix is "-0530".
    EXPECT_EQ(t.substr(t.size() - 5), c.suffix) << c.tz;
    // "%Y%m%d %H:%M " is 15 characters.
    EXPECT_EQ(t.size(), 15u + 5u);
    // In "YYYYMMDD HH:MM " the space sits at index 8 and the colon at index 11.
    EXPECT_EQ(t[8], ' ');
    EXPECT_EQ(t[11], ':');
  }
}

TEST(Diagnostics, NameLookupsAreEmptyAndTraceIsSilent)
{
  EXPECT_STREQ(AUSelectorName(14), "");
  EXPECT_STREQ(AUPropertyName(0), "");
  EXPECT_STREQ(AUScopeName(1), "");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  Trace("Test", __LINE__, "%s:%d", "x", 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Diagnostics, DebugMessageTrimsAndEndsWithCrLf)
{
  testing::internal::CaptureStderr();
  DebugMessage("value %d \t\n", 5);
  // Trailing spaces, the tab and the newline are dropped, then "\r\n" is added.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "value 5\r\n");
  const std::string longText(6000, 'z');
  testing::internal::CaptureStderr();
  DebugMessage("%s", longText.c_str());
  // The 6000 characters are cut to 4093 before "\r\n" is added.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(4093, 'z') + "\r\n");
}

TEST(Diagnostics, BuildStamp)
{
  WDL_String s;
  FormatBuildStamp("Mar 14 2024", "09:41:07", &s);
  EXPECT_STREQ(s.Get(), "[Mar14 09:41]");
  // A day padded with two spaces keeps one space, and the seconds are dropped.
  EXPECT_STREQ(AppendBuildStamp("Mar  4 2024", "23:01:59", "Nubrik"), "Nubrik [Mar 4 23:01]");
  EXPECT_TRUE(IsWhitespace('\t'));
  EXPECT_FALSE(IsWhitespace('x'));
}

TEST(Diagnostics, TimerIsNotDueAtOnce)
{
  Timer t;
  t.Start();
  EXPECT_FALSE(t.Every(1000.0));
  // A negative interval counts as due right after Start.
  EXPECT_TRUE(t.Every(-1.0));
}

TEST(XmlTree, MirrorsTheDocument)
{
  const char* text =
    "<?xml version=\"1.0\" ?><Root Version=\"1\" b=\"two\"><A>hi</A><B/></Root>";
  XmlTree* tree = XmlTreeParse(text, static_cast<int>(std::strlen(text)), "doc");
  ASSERT_NE(tree, nullptr);
  XmlNode* first = XmlTreeRoot(tree);
  ASSERT_NE(first, nullptr);
  // The first node is the XML declaration. The root element is reached as its sibling through
  // mNext.
  EXPECT_EQ(first->mKind, XmlNode::kOther);  // the declaration
  XmlNode* root = first->mNext;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->mKind, XmlNode::kElement);
  EXPECT_STREQ(root->mName, "Root");
  // Attribute names match regardless of case. An empty name or a null node gives nullptr.
  EXPECT_STREQ(XmlTreeFindAttribute(root, "version")->mValue, "1");  // any case
  EXPECT_EQ(XmlTreeFindAttribute(root, ""), nullptr);
  EXPECT_EQ(XmlTreeFindAttribute(nullptr, "b"), nullptr);
  // The value is a new[] copy, which the caller frees with delete[].
  char* value = XmlTreeGetAttributeValue(root, "B");
  EXPECT_STREQ(value, "two");
  delete[] value;
  EXPECT_EQ(XmlTreeGetAttributeValue(root, "missing"), nullptr);
  XmlNode* a = root->mFirstChild;
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->mName, "A");
  ASSERT_NE(a->mFirstChild, nullptr);
  EXPECT_EQ(a->mFirstChild->mKind, XmlNode::kText);
  EXPECT_STREQ(a->mFirstChild->mText, "hi");
  ASSERT_NE(a->mNext, nullptr);
  EXPECT_STREQ(a->mNext->mName, "B");
  EXPECT_EQ(a->mNext->mNext, nullptr);
  XmlTreeFree(tree);
  // XmlTreeFree clears the root, but the tree object itself still needs delete.
  EXPECT_EQ(XmlTreeRoot(tree), nullptr);
  delete tree;
}

TEST(XmlTree, RefusesWrongLengthsAndBadDocuments)
{
  const char* text = "<a/>";
  EXPECT_EQ(XmlTreeParse(text, 3, nullptr), nullptr);
  // The length must equal the text's length: both 3 and 5 are refused for the 4-character "<a/>".
  EXPECT_EQ(XmlTreeParse(text, 5, nullptr), nullptr);
  EXPECT_EQ(XmlTreeParse("<a><b></a>", 10, nullptr), nullptr);
  // A text that ends inside a UTF-8 sequence is read within its bounds.
  const GuardedText cut("<?xml version=\"1.0\" ?><a>\xE2");
  ASSERT_NE(cut.Get(), nullptr);
  // The text ends on a lone lead byte, \xE2, right before a page that cannot be read. A parser
  // that reads past the terminator faults here instead of passing.
  EXPECT_EQ(XmlTreeParse(cut.Get(), int(std::strlen(cut.Get())), nullptr), nullptr);
  EXPECT_EQ(XmlTreeParse(nullptr, 0, nullptr), nullptr);
  XmlTree* ok = XmlTreeParse(text, 4, nullptr);
  ASSERT_NE(ok, nullptr);
  // Here deleting the tree alone releases everything, with no XmlTreeFree call.
  delete ok;  // frees the document and nodes
}

TEST(XmlTree, StrDupMinLength)
{
  // With a minimum of 10, bytes 3 to 10 are zero, so the buffer holds at least 11 bytes. A longer
  // source is copied whole.
  char* a = StrDupMinLength("abc", 10);
  EXPECT_STREQ(a, "abc");
  for (int i = 3; i <= 10; ++i)
    EXPECT_EQ(a[i], 0);
  delete[] a;
  char* b = StrDupMinLength("abcdef", 2);
  EXPECT_STREQ(b, "abcdef");
  delete[] b;
  EXPECT_EQ(StrDupMinLength(nullptr, 3), nullptr);
}
