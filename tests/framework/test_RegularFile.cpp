#include "framework/RegularFile.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(RegularFile, ReadsUpToTheLimitAndThroughLinks)
{
  TempDir dir;
  const std::string path = dir.Folder() + "f";
  std::ofstream(path) << "0123456789";
  std::filesystem::create_symlink(path, dir.Folder() + "link");
  std::string text = "unchanged";
  EXPECT_TRUE(ReadRegularFile(path, 10, &text));
  EXPECT_EQ(text, "0123456789");
  text.clear();
  EXPECT_TRUE(ReadRegularFile(dir.Folder() + "link", 10, &text));
  EXPECT_EQ(text, "0123456789");

  text = "unchanged";
  EXPECT_FALSE(ReadRegularFile(path, 9, &text));
  EXPECT_FALSE(ReadRegularFile(dir.Folder() + "missing", 100, &text));
  EXPECT_FALSE(ReadRegularFile("", 100, &text));
  EXPECT_EQ(text, "unchanged");
}

TEST(RegularFile, RefusesFoldersPipesAndDevicesAtOnce)
{
  TempDir dir;
  for (EOddFile kind : {EOddFile::kFolder, EOddFile::kPipe, EOddFile::kEndlessDevice})
  {
    const std::string path = dir.Folder() + OddFileName(kind);
    ASSERT_TRUE(MakeOddFile(path, kind));
    bool read = true;
    EXPECT_TRUE(ReturnsPromptly([&] {
      std::string text;
      read = ReadRegularFile(path, size_t(1) << 20, &text);
    }, path)) << OddFileName(kind);
    EXPECT_FALSE(read) << OddFileName(kind);
  }
}
