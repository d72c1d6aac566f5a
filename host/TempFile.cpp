#include "host/TempFile.h"

#include "host/HostError.h"
#include "host/PathIdentity.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{
// The temporary files that exist now, for the signal handler, which may run
// on any thread at any moment: fixed slots, no allocation, no lock.
struct Slot
{
  std::atomic<bool> mUsed{false};
  char mPath[PATH_MAX] = {};
};
constexpr int kSlots = 8;
Slot sSlots[kSlots];

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTempFilesAndEnd(int sig)
{
  for (Slot& s : sSlots)
    if (s.mUsed.load())
      ::unlink(s.mPath);
  // Then end as the signal would have.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void InstallCleanupHandlers()
{
  static std::atomic<bool> sInstalled{false};
  if (sInstalled.exchange(true))
    return;
  for (int sig : kCleanupSignals)
  {
    struct sigaction old = {};
    // A signal the program was started ignoring (nohup) stays ignored.
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    struct sigaction sa = {};
    sa.sa_handler = RemoveTempFilesAndEnd;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
  }
}

int Register(const std::string& path)
{
  if (path.size() >= PATH_MAX)
    return -1;
  for (int i = 0; i < kSlots; ++i)
  {
    Slot& s = sSlots[i];
    if (s.mUsed.load())
      continue;
    std::memcpy(s.mPath, path.c_str(), path.size() + 1);
    s.mUsed.store(true);
    return i;
  }
  return -1;
}

void Unregister(int slot)
{
  if (slot >= 0)
    sSlots[slot].mUsed.store(false);
}
}  // namespace

TempFile::TempFile(const std::string& finalPath)
  : mGivenPath(finalPath), mFinalPath(ResolveWritePath(finalPath))
{
  CheckFinalPath();
  InstallCleanupHandlers();
  const std::filesystem::path p(mFinalPath);
  const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  std::string tmpl = (dir / ("." + p.filename().string() + ".tmp-XXXXXX")).string();
  // The signal handler must know the name before the file exists.
  sigset_t block, previous;
  sigemptyset(&block);
  for (int sig : kCleanupSignals)
    sigaddset(&block, sig);
  ::pthread_sigmask(SIG_BLOCK, &block, &previous);
  mFd = ::mkstemp(tmpl.data());
  const int error = errno;
  if (mFd >= 0)
  {
    mPath = tmpl;
    mSlot = Register(mPath);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (mFd < 0)
    throw HostError("cannot write " + finalPath + ": " + std::strerror(error));
}

TempFile::~TempFile()
{
  if (mFd >= 0)
    ::close(mFd);
  if (!mCommitted && !mPath.empty())
    ::unlink(mPath.c_str());
  Unregister(mSlot);
}

void TempFile::CheckFinalPath() const
{
  struct stat st = {};
  if (::stat(mFinalPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw HostError("cannot write " + mGivenPath + ": it exists and is not a regular file");
}

void TempFile::WriteAll(const std::string& text)
{
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0)
  {
    const ssize_t n = ::write(mFd, p, left);
    if (n < 0)
    {
      if (errno == EINTR)
        continue;
      throw HostError("cannot write " + mGivenPath + ": " + std::strerror(errno));
    }
    p += n;
    left -= size_t(n);
  }
}

void TempFile::Close()
{
  if (mFd < 0)
    return;
  const int fd = mFd;
  mFd = -1;
  if (::close(fd) != 0)
    throw HostError("cannot write " + mGivenPath + ": " + std::strerror(errno));
}

void TempFile::Commit()
{
  Close();
  CheckFinalPath();
  // mkstemp makes the file private; give it the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(mPath.c_str(), 0666 & ~mask);
  if (std::rename(mPath.c_str(), mFinalPath.c_str()) != 0)
    throw HostError("cannot write " + mGivenPath + ": " + std::strerror(errno));
  mCommitted = true;
  Unregister(mSlot);
  mSlot = -1;
}

void TempFile::Withdraw()
{
  if (mCommitted)
    ::unlink(mFinalPath.c_str());
}

void TempFile::CommitAll(const std::vector<TempFile*>& files)
{
  for (TempFile* f : files)
    if (f)
      f->Close();
  for (size_t i = 0; i < files.size(); ++i)
  {
    if (!files[i])
      continue;
    try
    {
      files[i]->Commit();
    }
    catch (const HostError&)
    {
      for (size_t k = 0; k < i; ++k)
        if (files[k])
          files[k]->Withdraw();
      throw;
    }
  }
}
