/*
 * Tests how the shared workspace opens addresses and how URLs are formed. Every openURL call is
 * recorded in order with whether it was accepted: web addresses and existing files are accepted,
 * while a missing file and an unknown scheme are refused. A path holding shell syntax never runs a
 * command. Malformed strings give no URL, and a file path is percent-encoded in its address but
 * comes back unchanged from path().
 */
#include "platform/cocoa/NSWorkspace.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Workspace, RecordsEveryAddressAndAcceptsWebAddressesAndExistingFiles)
{
  TempDir dir;
  WriteFile(dir.Path() + "/manual file.pdf", "x");
  NSWorkspace* ws = NSWorkspace::sharedWorkspace();
  // Emptying the record first makes the indices below count only this test's four calls.
  ws->clearOpenedURLs();
  EXPECT_TRUE(ws->openURL(*NSURL::URLWithString("https://example.org/manual")));
  EXPECT_TRUE(ws->openURL(*NSURL::fileURLWithPath(NSString(dir.Path() + "/manual file.pdf"))));
  // Refused because the file does not exist, yet still recorded, which the size of four relies on.
  EXPECT_FALSE(ws->openURL(*NSURL::fileURLWithPath(NSString(dir.Path() + "/missing.pdf"))));
  EXPECT_FALSE(ws->openURL(*NSURL::URLWithString("gopher://old")));
  const auto opened = ws->openedURLs();
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[0].url, NSString("https://example.org/manual"));
  // The space in the file name is percent-encoded as %20 in the recorded address, though the file
  // on disk keeps the space.
  EXPECT_EQ(opened[1].url.utf8(), "file://" + dir.Path() + "/manual%20file.pdf");
  EXPECT_TRUE(opened[1].accepted);
  EXPECT_FALSE(opened[2].accepted);
}

TEST(Workspace, NoShellEverSeesAnAddress)
{
  TempDir dir;
  const std::string marker = dir.Path() + "/ran";
  NSWorkspace* ws = NSWorkspace::sharedWorkspace();
  // Each path holds a different shell construct (command substitution, a semicolon, backticks)
  // that would create the marker if the path ever reached a shell.
  for (const std::string& path : {dir.Path() + "/$(touch " + marker + ")", dir.Path() + "/x; touch " + marker,
                                  dir.Path() + "/`touch " + marker + "`"})
    ws->openURL(*NSURL::fileURLWithPath(NSString(path)));
  ws->openURL(*NSURL::URLWithString(NSString("http://x/;touch%20" + marker)));
  // The marker can exist only if one of the commands above ran.
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(URLs, AddressesThatCannotBeFormedAreNone)
{
  // Each yields no URL: empty, no scheme, a space, a scheme starting with a digit, a quote,
  // unencoded non-ASCII bytes, and an empty scheme.
  for (const char* bad : {"", "no scheme", "http://a b", "1http://x", "http://x/\"q\"", "http://x/\xC3\xA9", ":x"})
    EXPECT_FALSE(NSURL::URLWithString(bad)) << bad;
  EXPECT_FALSE(NSURL::fileURLWithPath(""));
  const auto url = NSURL::URLWithString("HTTPS://example.org/a?b=c#d");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme(), NSString("https"));
  EXPECT_FALSE(url->isFileURL());
  // A URL that is not a file URL gives an empty path, even though this one has /a in it.
  EXPECT_EQ(url->path(), NSString());
  const auto file = NSURL::fileURLWithPath("/a b/%c\xC3\xA9.png");
  ASSERT_TRUE(file);
  // The space and the percent sign become %20 and %25, and each non-ASCII byte becomes a %XX
  // escape; path() gives back the string as passed.
  EXPECT_EQ(file->absoluteString(), NSString("file:///a%20b/%25c%C3%A9.png"));
  EXPECT_EQ(file->path(), NSString("/a b/%c\xC3\xA9.png"));
}
