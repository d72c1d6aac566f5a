/*
 * Tests how IPlugPathes chooses and creates its product and format folders from XDG_DATA_HOME or
 * HOME. It also tests how the bundle folder is found from the editor's bundle identifier. Each
 * case points the environment at a temporary folder through ScopedEnv, runs InitPathes, and checks
 * both the resulting strings and what is on disk.
 */
#include "PresetManagerTestPlug.h"

#include "gui/mac/IGraphicsMac.h"
#include "platform/cocoa/NSPaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace
{
// Masking with 07777 drops the file-type bits and keeps the permission bits. A failed stat gives
// 0, so a folder that was never made fails the comparison.
mode_t ModeOf(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
}

// Each expected mode is 0777 with the umask bits cleared: 022 gives 0755 and 077 gives 0700.
TEST(IPlugPathes, FoldersUnderTheDataHomeAreMadeWithTheUmaskApplied)
{
  struct Case
  {
    mode_t umask;
    mode_t expected;
  };
  for (const Case c : {Case{022, 0755}, Case{077, 0700}})
  {
    TempDir dir;
    // Neither level exists yet, so InitPathes has to make the parents as well.
    const std::string data = dir.Path() + "/nested/share";  // missing levels too
    ScopedEnv xdg("XDG_DATA_HOME", data.c_str());
    // The umask is process-wide, so it is put back right after InitPathes to leave later tests
    // unaffected.
    const mode_t old = ::umask(c.umask);
    IPlugPathes paths;
    paths.InitPathes();
    ::umask(old);
    EXPECT_EQ(std::string(paths.mProductFolder.Get()), data + "/Nubrik/");
    EXPECT_EQ(std::string(paths.mFormatFolder.Get()), data + "/Nubrik/AU/");
    EXPECT_EQ(ModeOf(data + "/Nubrik"), c.expected);
    EXPECT_EQ(ModeOf(data + "/Nubrik/AU"), c.expected);
  }
}

TEST(IPlugPathes, ExistingFoldersStayAndASlashIsNotDoubled)
{
  TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/Nubrik/AU");
  WriteFile(dir.Path() + "/Nubrik/AU/keep.nvx", "x");
  // The data home ends in a slash, yet the product path must come out with a single one.
  ScopedEnv xdg("XDG_DATA_HOME", dir.Folder().c_str());  // ends in "/"
  IPlugPathes paths;
  paths.InitPathes();
  EXPECT_EQ(std::string(paths.mProductFolder.Get()), dir.Path() + "/Nubrik/");
  EXPECT_EQ(ReadFile(dir.Path() + "/Nubrik/AU/keep.nvx"), "x");
}

TEST(IPlugPathes, HomeIsTheFallbackAndNoDataFolderTurnsTheFoldersOff)
{
  TempDir dir;
  {
    // A relative data home is passed over, and HOME plus /.local/share is used instead.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/path");
    ScopedEnv home("HOME", dir.Path().c_str());
    IPlugPathes paths;
    paths.InitPathes();
    EXPECT_EQ(std::string(paths.mFormatFolder.Get()), dir.Path() + "/.local/share/Nubrik/AU/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/.local/share/Nubrik/AU"));
  }
  {
    // With neither variable set, both folder strings stay empty.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    IPlugPathes paths;
    paths.InitPathes();
    EXPECT_EQ(paths.mProductFolder.GetLength(), 0);
    EXPECT_EQ(paths.mFormatFolder.GetLength(), 0);
  }
  {
    // A file where the product folder should be: it stays, and the folders
    // keep their paths, where a save fails with its reason.
    WriteFile(dir.Path() + "/Nubrik", "in the way");
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());
    IPlugPathes paths;
    paths.InitPathes();
    EXPECT_EQ(std::string(paths.mProductFolder.Get()), dir.Path() + "/Nubrik/");
    EXPECT_EQ(std::string(paths.mFormatFolder.Get()), dir.Path() + "/Nubrik/AU/");
    // The file is neither removed nor overwritten.
    EXPECT_EQ(ReadFile(dir.Path() + "/Nubrik"), "in the way");
  }
}

TEST(IPlugPathes, BundleFolderIsTheFolderHoldingTheBundleAsTheEditorFindsIt)
{
  TempDir dir;
  const std::string a = dir.Path() + "/A/Other.component";
  const std::string b = dir.Path() + "/B/Nubrik.component";
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(b);
  WriteFile(a + "/BundleIdentifier", "com.example.other\n");
  WriteFile(b + "/BundleIdentifier", "com.nubrik.test.pathes\n");
  // The list has an empty entry ("::") and a trailing slash. The path that is found must still
  // equal b without the slash.
  ScopedEnv bundles("NUBRIK_BUNDLE_PATH", (a + "::" + b + "/").c_str());
  ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());

  WDL_String found;
  EXPECT_TRUE(NSBundleFolderForIdentifier("com.nubrik.test.pathes", &found));
  EXPECT_EQ(std::string(found.Get()), b);
  // A mere prefix of an identifier does not match, and the output string is cleared.
  EXPECT_FALSE(NSBundleFolderForIdentifier("com.nubrik", &found));
  EXPECT_EQ(found.GetLength(), 0);

  PresetTestPlug plug;
  auto* editor = new IGraphicsMac(&plug, 10, 10, 60);
  editor->mBundleID.Set("com.nubrik.test.pathes");
  plug.AttachGraphics(editor);
  IPlugPathes paths;
  paths.mPlug = &plug;
  paths.InitPathes();
  // The bundle folder is the parent of the bundle, with a trailing slash.
  EXPECT_EQ(std::string(paths.mBundleFolder.Get()), dir.Path() + "/B/");
  editor->mBundleID.Set("com.unknown");
  // Running InitPathes again with an unknown identifier clears the earlier result.
  paths.InitPathes();
  EXPECT_EQ(paths.mBundleFolder.GetLength(), 0);
  editor->StopWorkerThread();

  // Without an editor there is no bundle to ask.
  IPlugPathes alone;
  alone.InitPathes();
  EXPECT_EQ(alone.mBundleFolder.GetLength(), 0);
  // XDG_DATA_HOME from above is still set, so the product folder still comes from it.
  EXPECT_EQ(std::string(alone.mProductFolder.Get()), dir.Path() + "/Nubrik/");
}
