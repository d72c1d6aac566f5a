// Temporary files and the host's signal clean-up: a program that installed
// it and is ended by SIGINT, SIGTERM or SIGHUP leaves no temporary file,
// keeps what it had committed, and withdraws the commits it had not yet
// confirmed.
#include "platform/audiounit/NubrikTempFile.h"
#include "tests/support/FileModes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace
{
namespace fs = std::filesystem;

class TempFileSignal : public ::testing::TestWithParam<int>
{
protected:
  // Runs body in a child process that installed the clean-up; the body ends
  // it by EndBySignal once it made its files, and returns only when it
  // could not. The child must end by the signal.
  void RunChild(const std::function<void()>& body) const
  {
    const int sig = GetParam();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
      ::signal(sig, SIG_DFL);
      NubrikInstallTempFileCleanup();
      body();
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), sig);
  }

  // From another thread, as a signal reaches any thread of the program.
  [[noreturn]] void EndBySignal() const
  {
    const int sig = GetParam();
    std::thread([sig] { ::kill(::getpid(), sig); }).join();
    ::pause();
    ::_exit(4);
  }

  static std::vector<std::string> NamesIn(const TempDir& dir)
  {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(TempFileSignal, RemovesEveryPendingFileAndEndsAsTheSignalWould)
{
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(RunChild([&] {
    NubrikTempFile kept, pending, another;
    if (kept.Open(dir.Folder() + "kept", nullptr) && kept.Write("k", 1, nullptr) && kept.Commit(nullptr) &&
        pending.Open(dir.Folder() + "pending", nullptr) && pending.Write("p", 1, nullptr) &&
        another.Open(dir.Folder() + "kept", nullptr))
      EndBySignal();
  }));
  EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"kept"});
  EXPECT_EQ(ReadFile(dir.Folder() + "kept"), "k");
}

// A run ended between the commits of its outputs: each target is as it was
// before the run, but one whose commit was confirmed.
TEST_P(TempFileSignal, WithdrawsTheCommitsNotYetConfirmed)
{
  TempDir dir;
  const std::string d = dir.Folder();
  for (const char* name : {"replaced", "confirmed"})
    WriteFile(d + name, std::string("old ") + name);
  ::chmod((d + "replaced").c_str(), 0444);
  ASSERT_NO_FATAL_FAILURE(RunChild([&] {
    NubrikTempFile confirmed, replaced, added, pending;
    auto write = [&](NubrikTempFile& f, const char* name) {
      return f.Open(d + name, nullptr) && f.Write("new", 3, nullptr);
    };
    if (!write(confirmed, "confirmed") || !confirmed.CommitRevocably(nullptr))
      return;
    NubrikTempFile::Confirm({&confirmed});
    if (write(replaced, "replaced") && replaced.CommitRevocably(nullptr) && write(added, "added") &&
        added.CommitRevocably(nullptr) && write(pending, "pending"))
      EndBySignal();
  }));
  EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"confirmed", "replaced"}));
  EXPECT_EQ(ReadFile(d + "confirmed"), "new");
  EXPECT_EQ(ReadFile(d + "replaced"), "old replaced");
  EXPECT_EQ(PermissionsOf(d + "replaced"), 0444);
}

INSTANTIATE_TEST_SUITE_P(Signals, TempFileSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(strsignal(info.param)); });

TEST(TempFile, IsListedForTheCleanupOnlyUntilCommittedOrDropped)
{
  TempDir dir;
  std::string committed, dropped;
  {
    NubrikTempFile a, b;
    ASSERT_TRUE(a.Open(dir.Folder() + "a", nullptr));
    ASSERT_TRUE(b.Open(dir.Folder() + "b", nullptr));
    committed = a.Path();
    dropped = b.Path();
    EXPECT_TRUE(NubrikIsPendingTempFile(committed));
    EXPECT_TRUE(NubrikIsPendingTempFile(dropped));
    ASSERT_TRUE(a.Commit(nullptr));
    EXPECT_FALSE(NubrikIsPendingTempFile(committed));
  }
  EXPECT_FALSE(NubrikIsPendingTempFile(dropped));
  EXPECT_FALSE(fs::exists(dropped));
  EXPECT_TRUE(fs::is_regular_file(dir.Folder() + "a"));
}
}  // namespace
