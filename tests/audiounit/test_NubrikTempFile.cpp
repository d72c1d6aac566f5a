// Temporary files and the host's signal clean-up: a program that installed
// it and is ended by SIGINT, SIGTERM or SIGHUP leaves no temporary file, and
// keeps what it had committed.
#include "platform/audiounit/NubrikTempFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

namespace
{
namespace fs = std::filesystem;

class TempFileSignal : public ::testing::TestWithParam<int>
{
};

TEST_P(TempFileSignal, RemovesEveryPendingFileAndEndsAsTheSignalWould)
{
  TempDir dir;
  const int sig = GetParam();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0)
  {
    ::signal(sig, SIG_DFL);
    NubrikInstallTempFileCleanup();
    NubrikTempFile kept, pending, another;
    const bool made = kept.Open(dir.Folder() + "kept", nullptr) && kept.Write("k", 1, nullptr) &&
                      kept.Commit(nullptr) && pending.Open(dir.Folder() + "pending", nullptr) &&
                      pending.Write("p", 1, nullptr) && another.Open(dir.Folder() + "kept", nullptr);
    if (!made)
      ::_exit(3);
    // From another thread, as a signal reaches any thread of the program.
    std::thread([sig] { ::kill(::getpid(), sig); }).join();
    ::pause();
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), sig);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.Path()))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"kept"});
  EXPECT_EQ(ReadFile(dir.Folder() + "kept"), "k");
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
