// "Save as Default" from a scripted editor run: the start-up preset is written
// through links (a file replaced keeps its permission bits), a pipe, device
// or folder in its place is refused and the failure reaches the user (the
// editor's message box, which the host reports on standard error with a
// failing status), and a run ended by a signal while the file is written
// leaves no temporary file behind.
#include "tests/host/HostRunner.h"
#include "tests/support/FileModes.h"
#include "tests/support/OddFiles.h"
#include "tests/support/OpenStall.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cstring>
#include <functional>

namespace
{
using namespace hosttest;

const char* const kSaveAsDefault = "menu Save as Default; click 210,22";

class NubrikHostPresetSave : public NubrikHost
{
protected:
  // The plug-in's preset folder in a data home of this test's own.
  fs::path PresetFolder() const { return fs::path(mRoot.Path()) / "data" / "Nubrik" / "AU"; }

  RunResult SaveAsDefault()
  {
    return Run({"editor", File("out.png").string(), "--ticks", "1", "--mouse", kSaveAsDefault});
  }

  std::vector<std::string> TemporaryFiles() const
  {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(mRoot.Path()) / "data", ec))
      if (e.path().filename().string().find(".tmp.") != std::string::npos)
        found.push_back(e.path().string());
    return found;
  }

  const std::string mData = (fs::path(mRoot.Path()) / "data").string();
  ScopedEnv mDataHome{"XDG_DATA_HOME", mData.c_str()};
};

TEST_F(NubrikHostPresetSave, WritesThroughLinksAndRefusesAnythingButAFile)
{
  enum EExpect
  {
    kWritten,
    kRefused
  };
  struct Case
  {
    const char* name;
    std::function<void(const fs::path& au, const fs::path& files)> make;
    EExpect expect;
    const char* reason;
    int mode = -1;  // kWritten: mine.nvx's permission bits after, when given
  };
  const Case cases[] = {
      {"LinkToAFile",
       [](const fs::path& au, const fs::path& files) {
         WriteFile((files / "mine.nvx").string(), "mine");
         fs::create_symlink(files / "mine.nvx", au / "default.nvx");
       },
       kWritten, nullptr},
      {"LinkToAReadOnlyFile",
       [](const fs::path& au, const fs::path& files) {
         WriteFile((files / "mine.nvx").string(), "mine");
         fs::permissions(files / "mine.nvx", fs::perms(0444));
         fs::create_symlink(files / "mine.nvx", au / "default.nvx");
       },
       kWritten, nullptr, 0444},
      {"DanglingLink", [](const fs::path& au, const fs::path& files) {
         fs::create_symlink(files / "mine.nvx", au / "default.nvx");
       },
       kWritten, nullptr},
      {"Pipe", [](const fs::path& au, const fs::path&) { MakeOddFile((au / "default.nvx").string(), EOddFile::kPipe); },
       kRefused, "not a regular file"},
      {"Device", [](const fs::path& au, const fs::path&) { fs::create_symlink("/dev/null", au / "default.nvx"); },
       kRefused, "not a regular file"},
      {"Folder", [](const fs::path& au, const fs::path&) { fs::create_directory(au / "default.nvx"); }, kRefused,
       "folder"},
      {"PresetFolderIsAFile",
       [](const fs::path& au, const fs::path&) {
         fs::remove(au);
         WriteFile(au.string(), "in the way");
       },
       kRefused, "Not a directory"},
  };
  for (const Case& c : cases)
  {
    fs::remove_all(mData);
    fs::remove_all(mDir);
    fs::create_directories(PresetFolder());
    fs::create_directories(mDir);
    c.make(PresetFolder(), mDir);
    const auto before = fs::symlink_status(PresetFolder() / "default.nvx").type();
    const RunResult r = SaveAsDefault();
    EXPECT_EQ(fs::symlink_status(PresetFolder() / "default.nvx").type(), before) << c.name;
    if (c.expect == kWritten)
    {
      EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
      EXPECT_NE(ReadFile((mDir / "mine.nvx").string()).find("<PluginName>Nubrik</PluginName>"), std::string::npos)
          << c.name;
      EXPECT_TRUE(fs::exists(File("out.png"))) << c.name;
      if (c.mode >= 0)
      {
        EXPECT_EQ(PermissionsOf((mDir / "mine.nvx").string()), c.mode) << c.name;
      }
    }
    else
    {
      EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
      EXPECT_NE(r.err.find("Save as Default: The start-up preset was not saved"), std::string::npos) << c.name << ": "
                                                                                                     << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
      EXPECT_FALSE(fs::exists(File("out.png"))) << c.name;
    }
    EXPECT_TRUE(TemporaryFiles().empty()) << c.name;
  }
}

class NubrikHostPresetSaveSignal : public NubrikHostPresetSave, public ::testing::WithParamInterface<int>
{
};

// The signal arrives while the plug-in's preset writer has its temporary file
// open: the disk holds the file's opening until the host is signalled.
TEST_P(NubrikHostPresetSaveSignal, LeavesNoTemporaryFileOfThePlugIn)
{
  fs::create_directories(PresetFolder());
  std::atomic<pid_t> host{0};
  std::atomic<int> signalled{0};
  OpenStall stall(PresetFolder().string(), OpenStall::kFilesInFolder, [&](const std::string& path) {
    if (path.find(".tmp.") == std::string::npos || host.load() == 0)
      return;
    ::kill(host.load(), GetParam());
    signalled.fetch_add(1);
    // The clean-up runs while the open still waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  if (!stall.Available())
    GTEST_SKIP() << stall.Why();
  HostProcess process({"editor", File("out.png").string(), "--ticks", "1", "--mouse", kSaveAsDefault}, mIo);
  host = process.Pid();
  const RunResult r = process.Wait(std::chrono::seconds(120));
  EXPECT_EQ(signalled.load(), 1) << r.err;
  EXPECT_EQ(r.signal, GetParam()) << "status " << r.status << ": " << r.err;
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  // The writer may finish its rename while the clean-up runs: then the file
  // is whole.
  if (fs::exists(PresetFolder() / "default.nvx"))
  {
    EXPECT_NE(ReadFile((PresetFolder() / "default.nvx").string()).find("</PresetXMLTree>"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(File("out.png")));
}

INSTANTIATE_TEST_SUITE_P(Signals, NubrikHostPresetSaveSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(strsignal(info.param)); });
}  // namespace
