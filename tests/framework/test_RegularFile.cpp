/*
 * Tests the regular-file reader and the replacing writer. Reads honor a byte limit, follow links
 * and refuse folders, pipes and devices without blocking. Writes follow symlinks to their final
 * target, refuse anything but a regular file with a reason, keep the existing permission bits and
 * never leave a temporary file. The last test watches file opens in the folder to show that the
 * writer's temporary file is known to the signal cleanup only while it exists.
 */
#include "framework/RegularFile.h"
#include "platform/audiounit/NubrikTempFile.h"
#include "tests/support/FileModes.h"
#include "tests/support/OddFiles.h"
#include "tests/support/OpenStall.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

TEST(RegularFile, ReadsUpToTheLimitAndThroughLinks)
{
  TempDir dir;
  const std::string path = dir.Folder() + "f";
  std::ofstream(path) << "0123456789";
  std::filesystem::create_symlink(path, dir.Folder() + "link");
  std::string text = "unchanged";
  // A limit equal to the file size is allowed; one byte less fails.
  EXPECT_TRUE(ReadRegularFile(path, 10, &text));
  EXPECT_EQ(text, "0123456789");
  text.clear();
  EXPECT_TRUE(ReadRegularFile(dir.Folder() + "link", 10, &text));
  EXPECT_EQ(text, "0123456789");

  text = "unchanged";
  EXPECT_FALSE(ReadRegularFile(path, 9, &text));
  EXPECT_FALSE(ReadRegularFile(dir.Folder() + "missing", 100, &text));
  EXPECT_FALSE(ReadRegularFile("", 100, &text));
  // Each failed read leaves the output string as it was.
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
    // Runs the read under a time check, so an open that blocks on a pipe or an endless device
    // fails the test instead of hanging it.
    EXPECT_TRUE(ReturnsPromptly([&] {
      std::string text;
      read = ReadRegularFile(path, size_t(1) << 20, &text);
    }, path)) << OddFileName(kind);
    EXPECT_FALSE(read) << OddFileName(kind);
  }
}

namespace
{
// Walks the folder recursively and collects names containing ".tmp.", the pattern the writer's
// temporary names follow.
std::vector<std::string> TemporaryFilesIn(const std::string& folder)
{
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.path().filename().string().find(".tmp.") != std::string::npos)
      found.push_back(e.path().string());
  return found;
}
}  // namespace

// What stands at the path written, and where the bytes must land: links are
// written through (their target replaced, or made when missing), anything
// but a regular file is refused and left as it is.
TEST(RegularFileWrite, WritesThroughLinksAndNeverReplacesAPipeDeviceOrFolder)
{
  namespace fs = std::filesystem;
  enum EExpect
  {
    kWritten,
    kRefused
  };
  struct Case
  {
    const char* name;
    std::function<void(const std::string& dir)> make;  // makes dir + "out"
    EExpect expect;
    const char* landsAt;  // for kWritten: the file that receives the bytes
    const char* reason;   // for kRefused: part of the reason given
  };
  const Case cases[] = {
      {"NewFile", [](const std::string&) {}, kWritten, "out", nullptr},
      {"ExistingFile", [](const std::string& d) { WriteFile(d + "out", "old"); }, kWritten, "out", nullptr},
      {"LinkToAFile",
       [](const std::string& d) {
         WriteFile(d + "mine", "old");
         fs::create_symlink(d + "mine", d + "out");
       },
       kWritten, "mine", nullptr},
      {"DanglingLink",
       [](const std::string& d) {
         fs::create_directory(d + "sub");
         // The link points into an existing folder at a file not yet there, so the write creates
         // it at the link's target.
         fs::create_symlink(d + "sub/made", d + "out");
       },
       kWritten, "sub/made", nullptr},
      {"RelativeLinkChain",
       [](const std::string& d) {
         fs::create_directory(d + "sub");
         // Relative targets resolve from the folder holding each link: "out" leads to sub/hop and
         // "end" then to sub/end.
         fs::create_symlink("sub/hop", d + "out");
         fs::create_symlink("end", d + "sub/hop");
       },
       kWritten, "sub/end", nullptr},
      {"Pipe", [](const std::string& d) { MakeOddFile(d + "out", EOddFile::kPipe); }, kRefused, nullptr,
       "not a regular file"},
      {"LinkToAPipe",
       [](const std::string& d) {
         MakeOddFile(d + "fifo", EOddFile::kPipe);
         fs::create_symlink(d + "fifo", d + "out");
       },
       kRefused, nullptr, "not a regular file"},
      {"Device", [](const std::string& d) { fs::create_symlink("/dev/null", d + "out"); }, kRefused, nullptr,
       "not a regular file"},
      {"Folder", [](const std::string& d) { fs::create_directory(d + "out"); }, kRefused, nullptr, "folder"},
      {"LinkLoop",
       [](const std::string& d) {
         // Two links that point at each other, so following them never ends.
         fs::create_symlink(d + "loop", d + "out");
         fs::create_symlink(d + "out", d + "loop");
       },
       kRefused, nullptr, "symbolic links"},
      {"MissingFolder", [](const std::string& d) { fs::create_symlink(d + "none/x", d + "out"); }, kRefused, nullptr,
       "No such file"},
  };
  for (const Case& c : cases)
  {
    TempDir tmp;
    const std::string d = tmp.Folder();
    c.make(d);
    // symlink_status does not follow links, so this records what stands at the path itself.
    const auto before = fs::symlink_status(d + "out").type();
    std::string why;
    bool ok = false;
    EXPECT_TRUE(ReturnsPromptly([&] { ok = WriteFileReplacing(d + "out", "new", 3, &why); }, d + "out")) << c.name;
    // Only a new plain file may appear; a link stays a link and a refused object stays as it was.
    EXPECT_EQ(fs::symlink_status(d + "out").type(), c.expect == kWritten && before == fs::file_type::not_found
                                                          ? fs::file_type::regular
                                                          : before)
        << c.name << ": what stands at the path stays";
    if (c.expect == kWritten)
    {
      EXPECT_TRUE(ok) << c.name << ": " << why;
      EXPECT_EQ(ReadFile(d + c.landsAt), "new") << c.name;
    }
    else
    {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    // Neither success nor refusal may leave a temporary file anywhere below the folder.
    EXPECT_TRUE(TemporaryFilesIn(tmp.Path()).empty()) << c.name;
  }
}

// A file replaced keeps its permission bits, also through a link; a new one
// gets what the process's mask leaves of 0666.
TEST(RegularFileWrite, AReplacedFileKeepsItsPermissionBits)
{
  namespace fs = std::filesystem;
  // With mask 027 a new file gets 0666 & ~027 = 0640.
  const ScopedUmask mask(027);
  struct Case
  {
    const char* name;
    int before;  // -1: no file
    bool link;
    int after;
  };
  const Case cases[] = {
      {"New", -1, false, 0640},         {"ReadOnly", 0444, false, 0444}, {"Private", 0600, false, 0600},
      {"Executable", 0755, false, 0755}, {"OpenToAll", 0666, false, 0666}, {"ReadOnlyThroughALink", 0444, true, 0444},
  };
  for (const Case& c : cases)
  {
    TempDir tmp;
    const std::string d = tmp.Folder();
    // In the link case the real file is "mine" and "out" is the link to it.
    const std::string file = d + (c.link ? "mine" : "out");
    if (c.before >= 0)
    {
      WriteFile(file, "old");
      fs::permissions(file, fs::perms(c.before));
    }
    if (c.link)
      fs::create_symlink(file, d + "out");
    std::string why;
    EXPECT_TRUE(WriteFileReplacing(d + "out", "new", 3, &why)) << c.name << ": " << why;
    EXPECT_EQ(ReadFile(file), "new") << c.name;
    EXPECT_EQ(fs::is_symlink(d + "out"), c.link) << c.name;
    // The bits are read from the file that received the bytes, so the link case checks its target.
    EXPECT_EQ(PermissionsOf(file), c.after) << c.name;
  }
}

// The writer's temporary file is known to the host's signal clean-up from
// the moment it exists; a committed or failed write leaves none.
TEST(RegularFileWrite, TheTemporaryFileIsListedForTheSignalCleanupWhileItExists)
{
  TempDir dir;
  std::vector<std::string> opened;
  std::vector<bool> listed;
  {
    // The callback runs for each file opened in the folder and records, at that moment, whether
    // the path is listed as a pending temporary file.
    OpenStall stall(dir.Path(), OpenStall::kFilesInFolder, [&](const std::string& path) {
      opened.push_back(path);
      listed.push_back(NubrikIsPendingTempFile(path));
    });
    // The check needs a way to watch opens; where there is none the test is skipped.
    if (!stall.Available())
      GTEST_SKIP() << stall.Why();
    ASSERT_TRUE(WriteFileReplacing(dir.Folder() + "default.nvx", "text", 4));
  }
  // Exactly one open was seen, that of the temporary file, named after the target with a leading
  // dot.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("/.default.nvx.tmp."), std::string::npos) << opened[0];
  EXPECT_TRUE(listed[0]);
  // Once the write has committed, the path is no longer listed.
  EXPECT_FALSE(NubrikIsPendingTempFile(opened[0]));
  EXPECT_TRUE(TemporaryFilesIn(dir.Path()).empty());
}
