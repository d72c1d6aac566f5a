/*
 * Tests the "default" preset file: where PresetManagerTestPlug looks for it, what
 * SaveDefaultPreset writes, and how a new instance loads it in its constructor. The fixture points
 * XDG_DATA_HOME at a fresh temporary folder, so each test starts without a file.
 */
#include "PresetManagerTestPlug.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace
{
class PresetManagerTest : public ::testing::Test
{
protected:
  // The format folder under the product folder, as InitPathes builds it.
  std::string DefaultPath() const { return dir.Path() + "/Nubrik/AU/default.nvx"; }

  // The declaration order matters: dir is built before xdg, so its path already exists when xdg's
  // initializer reads it.
  TempDir dir;
  ScopedEnv xdg{"XDG_DATA_HOME", dir.Path().c_str()};
};

// The chunk's text read from position 0, so tests can search it for the XML parameter lines.
std::string PresetChunkText(const IPreset* p)
{
  WDL_String s;
  p->mChunk.GetStr(&s, 0);
  return s.Get();
}
}

// With no file, the constructor keeps the defaults and makes one preset named "Init", without
// writing a file.
TEST_F(PresetManagerTest, WithoutADefaultFileTheFirstPresetIsInitWithDefaults)
{
  PresetManagerTestPlug plug;
  EXPECT_STREQ(plug.mCurrentPresetName.Get(), "Init");
  ASSERT_EQ(plug.NPresets(), 1);
  EXPECT_STREQ(plug.GetPresetName(0), "Init");
  EXPECT_EQ(plug.mFactoryPresetsMade, 1);
  EXPECT_STREQ(plug.mFactoryDefault.mName, "Factory Default");
  EXPECT_NE(PresetChunkText(plug.GetPreset(0)).find("<Param name=\"Freq 1\" val=\"1000.000000\" />"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(DefaultPath()));
}

TEST_F(PresetManagerTest, SaveAsDefaultIsLoadedByTheNextInstance)
{
  {
    PresetManagerTestPlug first;
    // Sets the parameters in index order; the second instance later checks them against the same
    // six values.
    first.SetValues(1, 9, 2, 2500.5, -7.25, 4);
    first.SetPresetName(0, "My Start");
    EXPECT_TRUE(first.SaveDefaultPreset(&first.mFormatFolder));
  }
  const std::string text = ReadFile(DefaultPath());
  // Every parameter, those outside the preset subset included.
  EXPECT_EQ(CountOf(text, "<Param "), PresetTestPlug::kNumParams);
  EXPECT_NE(text.find("<Param name=\"Steps\" val=\"9.000000\" />"), std::string::npos);
  EXPECT_NE(text.find("<Preset name=\"My Start\">"), std::string::npos);

  // Its constructor reads the file written by the first instance.
  PresetManagerTestPlug second;
  EXPECT_STREQ(second.mCurrentPresetName.Get(), "My Start");
  EXPECT_STREQ(second.GetPresetName(0), "My Start");
  const double expected[] = {1, 9, 2, 2500.5, -7.25, 4};
  for (int i = 0; i < PresetTestPlug::kNumParams; ++i)
    EXPECT_EQ(second.V(i), expected[i]) << i;
  // The file loader runs no handler: the plug-in takes the values itself.
  EXPECT_TRUE(second.mChanges.empty());
  // Preset 0 holds the loaded values, "Factory Default" the defaults.
  EXPECT_NE(PresetChunkText(second.GetPreset(0)).find("val=\"2500.500000\""), std::string::npos);
  EXPECT_NE(PresetChunkText(&second.mFactoryDefault).find("<Param name=\"Freq 1\" val=\"1000.000000\" />"),
            std::string::npos);
}

// The second save overwrites the first, and no other file is left next to it.
TEST_F(PresetManagerTest, SavingTwiceReplacesTheFile)
{
  PresetManagerTestPlug plug;
  plug.GetParam(3)->Set(111);
  ASSERT_TRUE(plug.SaveDefaultPreset(&plug.mFormatFolder));
  plug.GetParam(3)->Set(222);
  ASSERT_TRUE(plug.SaveDefaultPreset(&plug.mFormatFolder));
  PresetManagerTestPlug next;
  EXPECT_EQ(next.V(3), 222);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path() + "/Nubrik/AU"))
  {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(PresetManagerTest, ForeignOrBrokenDefaultFilesAreRefused)
{
  std::string good;
  {
    PresetManagerTestPlug plug;
    plug.SetValues(1, 9, 2, 2500, 5, 4);
    plug.SetPresetName(0, "Saved");
    ASSERT_TRUE(plug.SaveDefaultPreset(&plug.mFormatFolder));
    good = ReadFile(DefaultPath());
  }
  std::string foreign = good;
  // Eight characters is the length of ">Nubrik<", so only the plug-in name changes.
  foreign.replace(foreign.find(">Nubrik<"), 8, ">Other<");
  // A file from another plug-in, a file cut short by 30 characters, and a file that is not XML.
  // Each time the instance falls back to Init and the defaults.
  const std::string texts[] = {foreign, good.substr(0, good.size() - 30), "garbage"};
  for (const std::string& text : texts)
  {
    WriteFile(DefaultPath(), text);
    PresetManagerTestPlug plug;
    EXPECT_STREQ(plug.GetPresetName(0), "Init");
    EXPECT_EQ(plug.V(3), 1000);
    EXPECT_EQ(plug.V(1), 3);
  }
  // The last file written was "garbage", so an explicit load reports failure.
  EXPECT_FALSE(PresetManagerTestPlug().LoadDefaultPreset(false));
}

// With no data home and no HOME there is no folder. A file in the working directory shows that no
// relative path is used for reading or writing.
TEST(PresetManagerNoFolder, NothingIsReadOrWrittenWithoutAFolder)
{
  TempDir cwd;
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(cwd.Path());
  {
    // A "default" file where a relative path would find it.
    WriteFile(cwd.Path() + "/default.nvx", "x");
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    PresetManagerTestPlug plug;
    EXPECT_EQ(plug.mPresetFolder.GetLength(), 0);
    EXPECT_STREQ(plug.GetPresetName(0), "Init");
    EXPECT_FALSE(plug.SaveDefaultPreset(&plug.mFormatFolder));
    // An explicit null folder is refused as well.
    EXPECT_FALSE(plug.SaveDefaultPreset(nullptr));
    EXPECT_EQ(ReadFile(cwd.Path() + "/default.nvx"), "x");
  }
  // Restored after the block, so the instance is destroyed before the directory changes back.
  std::filesystem::current_path(old);
}
