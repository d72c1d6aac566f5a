/*
 * Checks that a bundle registered under an identifier with NubrikBundleRegister reports its
 * folder, and gives its executable and resource paths inside that folder. It also checks that
 * NSSearchPathForDirectoriesInDomains builds user folders from HOME and XDG_DATA_HOME. Each test
 * sets up its own folders or environment, and the first clears the registry at its end.
 */
#include "platform/cocoa/NSBundle.h"
#include "platform/cocoa/NSPaths.h"

#include "platform/audiounit/NubrikPlatform.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Bundles, ABundleByIdentifierGivesItsFolderExecutableAndPngResources)
{
  TempDir dir;
  const std::string folder = dir.Path() + "/Test.component";
  std::filesystem::create_directories(folder + "/Resources");
  WriteFile(folder + "/Test.so", "x");
  WriteFile(folder + "/Resources/knob.png", "x");
  NubrikBundleRegister("com.nubrik.test.cocoa", folder.c_str());

  const auto bundle = NSBundle::bundleWithIdentifier("com.nubrik.test.cocoa");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->bundleIdentifier(), NSString("com.nubrik.test.cocoa"));
  EXPECT_EQ(bundle->bundlePath().utf8(), folder);
  EXPECT_EQ(bundle->executablePath().utf8(), folder + "/Test.so");
  EXPECT_EQ(bundle->pathForResource("knob", "png").utf8(), folder + "/Resources/knob.png");
  EXPECT_EQ(bundle->pathForResource("knob", "jpg"), NSString());
  // A name that climbs out of Resources finds nothing, although Test.so does exist one level up.
  EXPECT_EQ(bundle->pathForResource("../Test", "so"), NSString());
  EXPECT_FALSE(NSBundle::bundleWithIdentifier("com.nubrik.test.none"));
  EXPECT_FALSE(NSBundle::bundleWithIdentifier(""));
  NubrikBundleResetRegistry();
}

TEST(Bundles, TheDesktopAndApplicationDataFoldersOfTheUser)
{
  ScopedEnv home("HOME", "/home/u");
  // With XDG_DATA_HOME unset, application support falls back to HOME plus .local/share, as checked
  // below.
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSDesktopDirectory, NSUserDomainMask, true),
            std::vector<NSString>{"/home/u/Desktop"});
  EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSDesktopDirectory, NSUserDomainMask, false),
            std::vector<NSString>{"~/Desktop"});
  EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true),
            std::vector<NSString>{"/home/u/.local/share"});
  // A domain mask of 0 names no domain, so no folder comes back.
  EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(NSDesktopDirectory, 0, true).empty());
  // Declared last, this unsets HOME for the rest of the test, and without a home no user folder
  // can be given.
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(NSDesktopDirectory, NSUserDomainMask, true).empty());
}
