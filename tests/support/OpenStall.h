#pragma once

// A disk that stalls: every open of one file, or of any file in one folder,
// by any thread or process, waits until the test lets it go. Each open runs
// onOpen(path) on the stall's own thread while the opener waits, and
// proceeds when it returns. Built on the kernel's file-access permission
// events, which need the privilege to administer the system; Available()
// says whether this system grants them.

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

class OpenStall
{
public:
  enum EScope
  {
    kFile,
    kFilesInFolder
  };

  OpenStall(const std::string& path, EScope scope, std::function<void(const std::string&)> onOpen)
    : mOnOpen(std::move(onOpen))
  {
    mFan = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    const uint64_t mask = FAN_OPEN_PERM | (scope == kFilesInFolder ? FAN_EVENT_ON_CHILD : 0);
    if (mFan < 0 || ::fanotify_mark(mFan, FAN_MARK_ADD, mask, AT_FDCWD, path.c_str()) != 0 || ::pipe(mStop) != 0)
    {
      mWhy = std::string("file-access permission events are not available: ") + std::strerror(errno);
      return;
    }
    mThread = std::thread([this] { Serve(); });
  }

  ~OpenStall()
  {
    if (mThread.joinable())
    {
      const char c = 0;
      (void)!::write(mStop[1], &c, 1);
      mThread.join();
    }
    for (int fd : {mFan, mStop[0], mStop[1]})
      if (fd >= 0)
        ::close(fd);
  }
  OpenStall(const OpenStall&) = delete;
  OpenStall& operator=(const OpenStall&) = delete;

  bool Available() const { return mThread.joinable(); }
  const std::string& Why() const { return mWhy; }

private:
  void Serve()
  {
    for (;;)
    {
      pollfd fds[2] = {{mFan, POLLIN, 0}, {mStop[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno == EINTR)
        continue;
      if (fds[1].revents)
        return;
      alignas(fanotify_event_metadata) char buf[4096];
      const ssize_t n = ::read(mFan, buf, sizeof buf);
      if (n <= 0)
        continue;
      auto* e = reinterpret_cast<fanotify_event_metadata*>(buf);
      for (ssize_t left = n; FAN_EVENT_OK(e, left); e = FAN_EVENT_NEXT(e, left))
      {
        if (e->fd < 0)
          continue;
        char path[PATH_MAX] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(e->fd);
        const ssize_t len = ::readlink(link.c_str(), path, sizeof path - 1);
        if (len > 0 && mOnOpen)
          mOnOpen(std::string(path, size_t(len)));
        const fanotify_response allow = {e->fd, FAN_ALLOW};
        (void)!::write(mFan, &allow, sizeof allow);
        ::close(e->fd);
      }
    }
  }

  std::function<void(const std::string&)> mOnOpen;
  int mFan = -1;
  int mStop[2] = {-1, -1};
  std::string mWhy;
  std::thread mThread;
};
