/*
 * Tests the platform's bundle emulation, where a bundle becomes known by identifier in one of
 * three ways: explicit registration, creation from a folder with an identifier file, or a search
 * of the folders listed in the bundle path variable. Once a bundle is found this way, later
 * lookups no longer need the variable. The fixture gives each test a fresh temporary folder, an
 * empty registry and no variable. A last test checks Gestalt's version answers.
 */
#include "platform/audiounit/Gestalt.h"
#include "platform/audiounit/NubrikPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Converts through a 1024-byte buffer; a string that does not fit or cannot be converted yields
// "<fail>", which no expected value matches.
std::string Text(CFStringRef s)
{
  char buf[1024];
  return CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8) ? buf : "<fail>";
}

// Takes ownership of a URL from a Copy call and releases it, so callers can pass that call inline;
// a null URL yields "<null>", a readable mismatch.
std::string PathOf(CFURLRef url)
{
  if (!url)
    return "<null>";
  CFStringRef p = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  std::string s = Text(p);
  CFRelease(p);
  CFRelease(url);
  return s;
}

// The identifier string lives only for the lookup; the bundle comes from a Get call and the tests
// never release it.
CFBundleRef Find(const char* id)
{
  CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, id, kCFStringEncodingUTF8);
  CFBundleRef b = CFBundleGetBundleWithIdentifier(s);
  CFRelease(s);
  return b;
}

class Bundles : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Joining process id and test name keeps runs and tests in separate folders; remove_all clears
    // leftovers of an earlier crashed run.
    mRoot = fs::temp_directory_path() /
            ("nubrik_bundles_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(mRoot);
    fs::create_directories(mRoot);
    // Several tests begin by expecting a lookup to fail, which needs an empty registry and an
    // unset variable.
    NubrikBundleResetRegistry();
    ::unsetenv(kNubrikBundlePathVariable);
  }
  void TearDown() override
  {
    ::unsetenv(kNubrikBundlePathVariable);
    NubrikBundleResetRegistry();
    fs::remove_all(mRoot);
  }
  // A bundle folder with an identifier file (identifier written as given).
  fs::path MakeBundle(const fs::path& parent, const std::string& name, const std::string& idFileText)
  {
    const fs::path b = parent / name;
    // Also adds one resource at the top of Resources and one in its img subdirectory for the
    // lookups below.
    fs::create_directories(b / kNubrikBundleResourcesFolder / "img");
    std::ofstream(b / kNubrikBundleIdentifierFile) << idFileText;
    std::ofstream(b / kNubrikBundleResourcesFolder / "knob.png") << "png";
    std::ofstream(b / kNubrikBundleResourcesFolder / "img" / "bg.png") << "png";
    return b;
  }
  fs::path mRoot;
};
}  // namespace

TEST_F(Bundles, RegisteredBundleIsFoundWithItsPaths)
{
  const fs::path b = MakeBundle(mRoot, "Nubrik.component", "com.nubrik.test\n");
  EXPECT_EQ(Find("com.nubrik.test"), nullptr);
  // The path has a trailing slash, yet the bundle URL check below expects none.
  CFBundleRef reg = NubrikBundleRegister("com.nubrik.test", (b.string() + "/").c_str());
  ASSERT_NE(reg, nullptr);
  CFBundleRef found = Find("com.nubrik.test");
  ASSERT_EQ(found, reg);
  EXPECT_EQ(CFGetTypeID(found), CFBundleGetTypeID());
  EXPECT_EQ(Text(CFBundleGetIdentifier(found)), "com.nubrik.test");
  EXPECT_EQ(PathOf(CFBundleCopyBundleURL(found)), b.string());
  EXPECT_EQ(PathOf(CFBundleCopyResourcesDirectoryURL(found)), (b / "Resources").string());
  // A null subdirectory searches Resources itself; the next lookup names img.
  EXPECT_EQ(PathOf(CFBundleCopyResourceURL(found, CFSTR("knob"), CFSTR("png"), nullptr)),
            (b / "Resources/knob.png").string());
  EXPECT_EQ(PathOf(CFBundleCopyResourceURL(found, CFSTR("bg"), CFSTR("png"), CFSTR("img"))),
            (b / "Resources/img/bg.png").string());
  EXPECT_EQ(CFBundleCopyResourceURL(found, CFSTR("missing"), CFSTR("png"), nullptr), nullptr);
  // A name climbing out of Resources with ".." must not reach the identifier file beside it.
  EXPECT_EQ(CFBundleCopyResourceURL(found, CFSTR("../BundleIdentifier"), nullptr, nullptr), nullptr);
  EXPECT_EQ(CFBundleCopyExecutableURL(found), nullptr);  // no shared object in this bundle
}

TEST_F(Bundles, CreateReadsTheIdentifierFile)
{
  // Only the first line, trimmed of blanks and the CR, becomes the identifier.
  const fs::path b = MakeBundle(mRoot, "A.component", "  com.nubrik.created \r\nignored\n");
  CFStringRef path = CFStringCreateWithCString(kCFAllocatorDefault, b.c_str(), kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, true);
  CFBundleRef created = CFBundleCreate(kCFAllocatorDefault, url);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(Find("com.nubrik.created"), created);
  // The same folder gives back the existing bundle, so two references are held and both releases
  // are needed.
  EXPECT_EQ(CFBundleCreate(kCFAllocatorDefault, url), created);  // same folder, same bundle
  CFRelease(created);
  CFRelease(created);

  fs::create_directories(mRoot / "Plain");
  CFStringRef plain = CFStringCreateWithCString(kCFAllocatorDefault, (mRoot / "Plain").c_str(), kCFStringEncodingUTF8);
  CFURLRef plainURL = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, plain, kCFURLPOSIXPathStyle, true);
  // A folder without an identifier file is not a bundle.
  EXPECT_EQ(CFBundleCreate(kCFAllocatorDefault, plainURL), nullptr);
  for (CFTypeRef x : {CFTypeRef(path), CFTypeRef(url), CFTypeRef(plain), CFTypeRef(plainURL)})
    CFRelease(x);
}

TEST_F(Bundles, EnvironmentPathListsBundlesAndFoldersOfBundles)
{
  const fs::path direct = MakeBundle(mRoot, "Direct.component", "com.nubrik.direct");
  fs::create_directories(mRoot / "Plugins");
  const fs::path nested = MakeBundle(mRoot / "Plugins", "Nested.component", "com.nubrik.nested\n");
  // The empty entry between the colons and the missing folder are skipped; the second entry is a
  // bundle, the third a folder holding bundles.
  const std::string list = "/nonexistent::" + direct.string() + ":" + (mRoot / "Plugins").string();
  ::setenv(kNubrikBundlePathVariable, list.c_str(), 1);

  CFBundleRef d = Find("com.nubrik.direct");
  CFBundleRef n = Find("com.nubrik.nested");
  ASSERT_NE(d, nullptr);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(PathOf(CFBundleCopyBundleURL(d)), direct.string());
  EXPECT_EQ(PathOf(CFBundleCopyBundleURL(n)), nested.string());
  EXPECT_EQ(Find("com.nubrik.absent"), nullptr);
  EXPECT_EQ(Find(""), nullptr);
  // Found once, registered: the variable is no longer needed.
  ::unsetenv(kNubrikBundlePathVariable);
  // The earlier lookup registered the bundle, so it survives removal of the variable.
  EXPECT_EQ(Find("com.nubrik.nested"), n);
}

TEST_F(Bundles, MainBundleIsWhatTheHostNames)
{
  EXPECT_EQ(CFBundleGetMainBundle(), nullptr);
  // An empty path gives a main bundle with an identifier but no bundle URL; null arguments clear
  // it.
  NubrikBundleSetMain("com.example.somehost", "");
  CFBundleRef main = CFBundleGetMainBundle();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Text(CFBundleGetIdentifier(main)), "com.example.somehost");
  EXPECT_EQ(CFBundleCopyBundleURL(main), nullptr);
  NubrikBundleSetMain(nullptr, nullptr);
  EXPECT_EQ(CFBundleGetMainBundle(), nullptr);
}

TEST(Gestalt, AnswersTenNine)
{
  SInt32 v = 0;
  ASSERT_EQ(Gestalt(gestaltSystemVersion, &v), noErr);
  EXPECT_GE(v, 0x1090);
  ASSERT_EQ(Gestalt(gestaltSystemVersionMinor, &v), noErr);
  EXPECT_EQ(v, 9);
  // A selector the emulation does not know returns gestaltUndefSelectorErr.
  EXPECT_EQ(Gestalt(NubrikFourCC("none"), &v), gestaltUndefSelectorErr);
}
