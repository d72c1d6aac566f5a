/*
 * Checks that NSString counts lengths and indexes in UTF-16 units. It also covers the path
 * helpers, search, splitting, integer parsing and NSCharacterSet inversion. Tables of cases carry
 * the path as the failure message.
 */
#include "platform/cocoa/NSCharacterSet.h"
#include "platform/cocoa/NSString.h"

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

TEST(Strings, LengthsAndIndicesCountUtf16Units)
{
  const unichar up = 0xF700;
  const NSString arrow = NSString::stringWithCharacters(&up, 1);
  EXPECT_EQ(arrow.length(), 1u);
  EXPECT_EQ(arrow.characterAtIndex(0), 0xF700);
  const NSString mixed("a\xC3\xA9\xF0\x9F\x8E\xB5z");  // a, e acute, a note outside the BMP, z
  // a and the accented e take one unit each, the note a surrogate pair of two, and z one, so the
  // length is 5.
  EXPECT_EQ(mixed.length(), 5u);
  EXPECT_EQ(mixed.characterAtIndex(1), 0xE9);
  EXPECT_EQ(mixed.characterAtIndex(2), 0xD83C);
  EXPECT_EQ(mixed.characterAtIndex(3), 0xDFB5);
  // An index past the end gives 0.
  EXPECT_EQ(mixed.characterAtIndex(9), 0);
  const std::u16string units = mixed.characters();
  EXPECT_EQ(NSString::stringWithCharacters(reinterpret_cast<const unichar*>(units.data()), units.size()), mixed);
  EXPECT_EQ(NSString("\xFF").length(), 1u);  // an invalid byte reads as one replacement character
  EXPECT_EQ(NSString("\xFF").characterAtIndex(0), 0xFFFD);
}

TEST(Strings, PathPartsAsFoundationGivesThem)
{
  struct Case
  {
    const char* path;
    const char* last;
    const char* ext;
    const char* noExt;
    const char* parent;
  } cases[] = {
      {"resources/img/background.png", "background.png", "png", "resources/img/background", "resources/img"},
      {"/a/b.tar.GZ/", "b.tar.GZ", "GZ", "/a/b.tar", "/a"},
      {"/.hidden", ".hidden", "", "/.hidden", "/"},
      {"name", "name", "", "name", ""},
      {"/", "/", "", "/", "/"},
  };
  // The cases show that a trailing slash is ignored and only the last extension is taken, keeping
  // its case. A leading dot does not start an extension, a bare name has an empty parent and the
  // root stays as it is.
  for (const Case& c : cases)
  {
    const NSString p(c.path);
    EXPECT_EQ(p.lastPathComponent(), NSString(c.last)) << c.path;
    EXPECT_EQ(p.pathExtension(), NSString(c.ext)) << c.path;
    EXPECT_EQ(p.stringByDeletingPathExtension(), NSString(c.noExt)) << c.path;
    EXPECT_EQ(p.stringByDeletingLastPathComponent(), NSString(c.parent)) << c.path;
  }
  // The doubled slash between the parts is collapsed.
  EXPECT_EQ(NSString("/a/").stringByAppendingPathComponent("/b"), NSString("/a/b"));
  ScopedEnv home("HOME", "/home/x/");
  // HOME's trailing slash is not doubled.
  EXPECT_EQ(NSString("~/Desktop").stringByExpandingTildeInPath(), NSString("/home/x/Desktop"));
  // A tilde followed by a name is left unexpanded.
  EXPECT_EQ(NSString("~other").stringByExpandingTildeInPath(), NSString("~other"));
}

TEST(Strings, SearchingSplittingAndNumbers)
{
  EXPECT_EQ(NSString("see http://x").rangeOfString("http").location, 4u);
  // The search is case sensitive.
  EXPECT_EQ(NSString("HTTP").rangeOfString("http").location, NSNotFound);
  EXPECT_EQ(NSString("png").caseInsensitiveCompare("PNG"), NSOrderedSame);
  EXPECT_EQ(NSString("nvx fxp").componentsSeparatedByString(" "), (std::vector<NSString>{"nvx", "fxp"}));
  // An empty string splits into one empty component.
  EXPECT_EQ(NSString("").componentsSeparatedByString(" "), (std::vector<NSString>{""}));
  // Leading spaces are skipped and parsing stops at the first non-digit.
  EXPECT_EQ(NSString(" -42x").intValue(), -42);
  // Overflow clamps to the largest int.
  EXPECT_EQ(NSString("99999999999").intValue(), 2147483647);
  const NSCharacterSet digits = NSCharacterSet::characterSetWithCharactersInString("0123456789");
  // The inverted digit set finds the first non-digit, the a at index 2.
  EXPECT_EQ(NSString("12a4").rangeOfCharacterFromSet(digits.invertedSet()).location, 2u);
  EXPECT_EQ(NSString("1234").rangeOfCharacterFromSet(digits.invertedSet()).location, NSNotFound);
}
