#pragma once

// Runs the built nubrik-host as a subprocess and makes and reads audio files
// for its end-to-end tests, in a fresh folder per test.

#include "tests/support/Noise.h"
#include "tests/support/TempDir.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hosttest
{
namespace fs = std::filesystem;

struct Audio
{
  int rate = 48000;
  int channels = 2;
  int format = 0;  // as read
  std::vector<float> samples;  // interleaved

  long long Frames() const { return channels ? (long long)(samples.size()) / channels : 0; }
  float At(long long frame, int ch) const { return samples[size_t(frame * channels + ch)]; }
};

inline bool WriteAudio(const fs::path& path, const Audio& a, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
{
  SF_INFO info{};
  info.samplerate = a.rate;
  info.channels = a.channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f)
    return false;
  const sf_count_t n = sf_writef_float(f, a.samples.data(), a.Frames());
  sf_close(f);
  return n == a.Frames();
}

inline bool ReadAudio(const fs::path& path, Audio* a)
{
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f)
    return false;
  a->rate = info.samplerate;
  a->channels = info.channels;
  a->format = info.format;
  a->samples.assign(size_t(info.frames * info.channels), 0.0f);
  const sf_count_t n = sf_readf_float(f, a->samples.data(), info.frames);
  sf_close(f);
  return n == info.frames;
}

struct RunResult
{
  int status = -1;  // the exit status; -1 when the program did not exit
  int signal = 0;   // the signal that ended it, if one did
  bool timedOut = false;
  std::string out;
  std::string err;
};

// The argument vector of the host with args, as execv takes it.
class HostCommandLine
{
public:
  explicit HostCommandLine(const std::vector<std::string>& args) : mStrings{NUBRIK_HOST_EXE}
  {
    mStrings.insert(mStrings.end(), args.begin(), args.end());
    for (auto& s : mStrings)
      mArgv.push_back(s.data());
    mArgv.push_back(nullptr);
  }
  HostCommandLine(const HostCommandLine&) = delete;
  HostCommandLine& operator=(const HostCommandLine&) = delete;

  char* const* Argv() const { return mArgv.data(); }

private:
  std::vector<std::string> mStrings;
  std::vector<char*> mArgv;
};

// A started nubrik-host. argv[0] is the host; the subprocess inherits the
// environment, and with it the test program's private XDG_DATA_HOME.
class HostProcess
{
public:
  // Standard output goes to stdoutPath when given, else to a file in ioFolder.
  HostProcess(const std::vector<std::string>& args, const fs::path& ioFolder, const fs::path& stdoutPath = {})
    : mOutPath(stdoutPath.empty() ? ioFolder / "stdout.txt" : stdoutPath), mErrPath(ioFolder / "stderr.txt"),
      mCapturesOut(stdoutPath.empty())
  {
    const HostCommandLine command(args);
    mPid = ::fork();
    if (mPid == 0)
    {
      // The signals a test sends end the program as they would from a shell.
      for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::signal(sig, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const int fo = ::open(mOutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int fe = ::open(mErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fo, 1);
      ::dup2(fe, 2);
      ::execv(command.Argv()[0], command.Argv());
      ::_exit(127);
    }
  }
  ~HostProcess()
  {
    if (mPid > 0 && !mDone)
      Wait(std::chrono::seconds(0));
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  pid_t Pid() const { return mPid; }

  // Waits for the program to end; one still running after `allowed` is
  // killed and reported as timed out.
  RunResult Wait(std::chrono::seconds allowed = std::chrono::seconds(300))
  {
    RunResult r;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + allowed;
    pid_t got = 0;
    while (mPid > 0 && (got = ::waitpid(mPid, &status, WNOHANG)) == 0)
    {
      if (std::chrono::steady_clock::now() >= deadline)
      {
        r.timedOut = true;
        ::kill(mPid, SIGKILL);
        got = ::waitpid(mPid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mDone = true;
    if (got == mPid && !r.timedOut)
    {
      if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
      else if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
    }
    if (mCapturesOut)
      r.out = ReadFile(mOutPath);
    r.err = ReadFile(mErrPath);
    return r;
  }

private:
  fs::path mOutPath;
  fs::path mErrPath;
  bool mCapturesOut;
  pid_t mPid = -1;
  bool mDone = false;
};

// Stops one thread of a child process, and only that thread, until the hold
// ends: the plug-in's own thread, as a busy machine may stop it.
class ThreadHold
{
public:
  explicit ThreadHold(pid_t thread) : mThread(thread)
  {
    int status = 0;
    mHeld = ::ptrace(PTRACE_SEIZE, thread, nullptr, nullptr) == 0 &&
            ::ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) == 0 && ::waitpid(thread, &status, __WALL) == thread;
  }
  ~ThreadHold()
  {
    if (mHeld)
      ::ptrace(PTRACE_DETACH, mThread, nullptr, nullptr);
  }
  ThreadHold(const ThreadHold&) = delete;
  ThreadHold& operator=(const ThreadHold&) = delete;

  bool Held() const { return mHeld; }

private:
  pid_t mThread;
  bool mHeld = false;
};

inline RunResult RunHost(const std::vector<std::string>& args, const fs::path& ioFolder,
                         std::chrono::seconds allowed = std::chrono::seconds(300))
{
  return HostProcess(args, ioFolder).Wait(allowed);
}

inline bool ComponentBuilt() { return fs::exists(fs::path(NUBRIK_COMPONENT_DIR) / "Nubrik.so"); }

inline Audio Noise(int rate, int channels, long long frames, unsigned seed)
{
  Audio a;
  a.rate = rate;
  a.channels = channels;
  a.samples.resize(size_t(frames * channels));
  NoiseGenerator noise(seed);
  for (float& s : a.samples)
    s = float(0.25 * noise.Next());
  return a;
}

// A fresh folder for the files of one test (mDir) and the host's output (mIo).
class NubrikHost : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(ComponentBuilt()) << "Nubrik.component is not built in " << NUBRIK_COMPONENT_DIR;
    ASSERT_FALSE(mRoot.Path().empty());
    mDir = fs::path(mRoot.Path()) / "files";
    mIo = fs::path(mRoot.Path()) / "io";
    fs::create_directories(mDir);
    fs::create_directories(mIo);
  }

  fs::path File(const std::string& name) const { return mDir / name; }
  RunResult Run(const std::vector<std::string>& args) const { return RunHost(args, mIo); }

  // Processes in through the host and reads the result back.
  Audio Process(const Audio& in, const std::vector<std::string>& options, const std::string& outName = "out.wav")
  {
    EXPECT_TRUE(WriteAudio(File("in.wav"), in));
    std::vector<std::string> args{"process", File("in.wav").string(), File(outName).string()};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    Audio out;
    EXPECT_TRUE(ReadAudio(File(outName), &out));
    return out;
  }

  TempDir mRoot;
  fs::path mDir, mIo;
};
}  // namespace hosttest
