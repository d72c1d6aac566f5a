#pragma once

// An X server of the test's own: Debian's Xvfb on a display number it picks
// itself (-displayfd), reachable only through its local socket (no TCP),
// without authorisation. The constructor returns once the server accepts
// connections, or throws; the destructor stops it (SIGTERM, then SIGKILL
// when it lingers) and reaps it. Should the test program die first, the
// kernel sends the server SIGKILL. No test framework, so that any program
// can use it.

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

struct XvfbOptions
{
  int width = 2560;
  int height = 1600;
  // Off: the server offers no MIT-SHM, as a remote one would not.
  bool shm = true;
};

class XvfbServer
{
public:
  static constexpr std::chrono::seconds kStartLimit{20};
  static constexpr std::chrono::seconds kStopLimit{5};

  explicit XvfbServer(const XvfbOptions& options = XvfbOptions())
  {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
      throw std::runtime_error("Xvfb: no pipe");
    const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp",
                                     "-screen", "0", screen, "-noreset"};
    if (!options.shm)
      args.insert(args.end(), {"-extension", "MIT-SHM"});
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    mPid = fork();
    if (mPid < 0)
    {
      close(ready[0]);
      close(ready[1]);
      throw std::runtime_error("Xvfb: fork failed");
    }
    if (mPid == 0)
    {
      // Only async-signal-safe calls until exec.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent)
        _exit(127);
      fcntl(ready[1], F_SETFD, 0);
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0)
      {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(ready[1]);
    const std::string number = ReadDisplayNumber(ready[0]);
    close(ready[0]);
    if (number.empty())
    {
      Stop();
      throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    mName = ":" + number;
    if (!WaitForConnection())
    {
      Stop();
      throw std::runtime_error("Xvfb on " + mName + " takes no connection");
    }
  }

  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The display name, ":N".
  const std::string& Name() const { return mName; }

private:
  // The number the server writes once it listens; "" when it exits or the
  // time runs out first.
  static std::string ReadDisplayNumber(int fd)
  {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    for (;;)
    {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return "";
      pollfd p{fd, POLLIN, 0};
      const int r = poll(&p, 1, int(left.count()));
      if (r < 0 && errno == EINTR)
        continue;
      if (r <= 0)
        return "";
      char buffer[32];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        return "";
      text.append(buffer, std::size_t(n));
      if (const std::size_t end = text.find('\n'); end != std::string::npos)
      {
        text.resize(end);
        return text.find_first_not_of("0123456789") == std::string::npos ? text : "";
      }
    }
  }

  bool WaitForConnection() const
  {
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline)
    {
      if (Display* d = XOpenDisplay(mName.c_str()))
      {
        XCloseDisplay(d);
        return true;
      }
      if (waitpid(mPid, nullptr, WNOHANG) == mPid)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void Stop()
  {
    if (mPid <= 0)
      return;
    kill(mPid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    for (;;)
    {
      const pid_t r = waitpid(mPid, nullptr, WNOHANG);
      if (r == mPid || (r < 0 && errno != EINTR))
        break;
      if (std::chrono::steady_clock::now() >= deadline)
      {
        kill(mPid, SIGKILL);
        while (waitpid(mPid, nullptr, 0) < 0 && errno == EINTR)
        {
        }
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    mPid = -1;
  }

  pid_t mPid = -1;
  std::string mName;
};
