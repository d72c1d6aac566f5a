#include "platform/audiounit/NubrikTempFile.h"

#include "platform/audiounit/NubrikPlatform.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kMaxLinkHops = 40;

// The temporary files that exist now. The signal handler reads it on any
// thread at any moment: fixed slots, atomics, no allocation, no lock.
struct TempFileRegistry
{
  enum ESlot
  {
    kFree,
    kClaimed,  // the path is being written
    kListed    // the file may exist
  };
  struct Slot
  {
    std::atomic<int> mState{kFree};
    char mPath[PATH_MAX] = {};
  };
  static constexpr int kSlots = 64;

  std::atomic<unsigned> mCounter{0};
  // Creations under way, and whether the clean-up has begun: a creation
  // either sees the clean-up and gives up, or the clean-up waits for it.
  std::atomic<int> mCreating{0};
  std::atomic<bool> mEnding{false};
  Slot mSlots[kSlots];
};

TempFileRegistry& Registry()
{
  // The same object in the host and every component it loaded.
  static TempFileRegistry* const registry = static_cast<TempFileRegistry*>(
      NubrikPlatformShared("NubrikTempFileRegistry", +[]() -> void* { return new TempFileRegistry; }));
  return *registry;
}

// Set once before the handlers exist; read by them.
std::atomic<TempFileRegistry*> gCleanupRegistry{nullptr};

class BlockCleanupSignals
{
public:
  BlockCleanupSignals()
  {
    sigset_t block;
    sigemptyset(&block);
    for (int sig : kCleanupSignals)
      sigaddset(&block, sig);
    ::pthread_sigmask(SIG_BLOCK, &block, &mPrevious);
  }
  ~BlockCleanupSignals() { ::pthread_sigmask(SIG_SETMASK, &mPrevious, nullptr); }
  BlockCleanupSignals(const BlockCleanupSignals&) = delete;
  BlockCleanupSignals& operator=(const BlockCleanupSignals&) = delete;

private:
  sigset_t mPrevious;
};

// Creates path exclusively, listed before it exists. -1 with errno on failure.
int CreateListed(TempFileRegistry& r, const std::string& path, int* slot)
{
  *slot = -1;
  if (path.size() >= PATH_MAX)
  {
    errno = ENAMETOOLONG;
    return -1;
  }
  // The handler never runs on this thread in between, where it would wait
  // for this very creation.
  const BlockCleanupSignals blocked;
  r.mCreating.fetch_add(1);
  if (r.mEnding.load())
  {
    r.mCreating.fetch_sub(1);
    errno = EINTR;
    return -1;
  }
  for (int i = 0; i < TempFileRegistry::kSlots && *slot < 0; ++i)
  {
    int expected = TempFileRegistry::kFree;
    if (r.mSlots[i].mState.compare_exchange_strong(expected, TempFileRegistry::kClaimed))
    {
      std::memcpy(r.mSlots[i].mPath, path.c_str(), path.size() + 1);
      r.mSlots[i].mState.store(TempFileRegistry::kListed);
      *slot = i;
    }
  }
  int fd = -1;
  if (*slot < 0)
    errno = EMFILE;
  else
  {
    // 0666 under the process's umask, as any newly written file.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
    {
      const int error = errno;
      r.mSlots[*slot].mState.store(TempFileRegistry::kFree);
      *slot = -1;
      errno = error;
    }
  }
  r.mCreating.fetch_sub(1);
  return fd;
}

void Unlist(int slot)
{
  if (slot >= 0)
    Registry().mSlots[slot].mState.store(TempFileRegistry::kFree);
}

extern "C" void RemoveTempFilesAndEnd(int sig)
{
  if (TempFileRegistry* r = gCleanupRegistry.load())
  {
    r->mEnding.store(true);
    // A creation under way ends within one system call; a thread that
    // never returns from it is not waited for beyond a few seconds.
    for (int i = 0; i < 5000 && r->mCreating.load() > 0; ++i)
    {
      const timespec ms = {0, 1000000};
      ::nanosleep(&ms, nullptr);
    }
    for (TempFileRegistry::Slot& s : r->mSlots)
      if (s.mState.load() == TempFileRegistry::kListed)
        ::unlink(s.mPath);
  }
  // Then end as the signal would have.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

std::string Describe(const std::string& path, int error)
{
  return path + ": " + std::strerror(error);
}

// Whether a write may replace what stands at target: nothing, or a regular
// file. The reason names the path as the user gave it.
bool CheckTarget(const std::string& target, const std::string& given, std::string* why)
{
  struct stat st = {};
  if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode))
    return true;
  if (why)
    *why = given + (S_ISDIR(st.st_mode) ? ": it is a folder, not a regular file" : ": it exists and is not a regular file");
  return false;
}

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

bool NubrikResolveWriteTarget(const std::string& path, std::string* target, std::string* why)
{
  if (path.empty() || path.back() == '/')
  {
    if (why)
      *why = path + ": not a file name";
    return false;
  }
  std::string p = path;
  for (int hops = 0;; ++hops)
  {
    struct stat st = {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      break;
    if (hops == kMaxLinkHops)
    {
      if (why)
        *why = path + ": too many levels of symbolic links";
      return false;
    }
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
    if (n < 0 || size_t(n) >= sizeof buf)
    {
      if (why)
        *why = Describe(path, n < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    const std::string link(buf, size_t(n));
    p = link[0] == '/' ? link : FolderOf(p) + link;
    if (p.back() == '/')
    {
      if (why)
        *why = path + ": the link names a folder";
      return false;
    }
  }
  if (target)
    *target = p;
  return true;
}

NubrikTempFile::~NubrikTempFile()
{
  if (!mCommitted)
    Discard();
}

bool NubrikTempFile::Fail(std::string* why, const std::string& reason)
{
  if (why)
    *why = reason;
  Discard();
  return false;
}

void NubrikTempFile::Discard()
{
  if (mFd >= 0)
    ::close(mFd);
  mFd = -1;
  if (!mPath.empty())
    ::unlink(mPath.c_str());
  Unlist(mSlot);
  mSlot = -1;
  mPath.clear();
}

bool NubrikTempFile::Open(const std::string& finalPath, std::string* why)
{
  Discard();
  mCommitted = false;
  if (!NubrikResolveWriteTarget(finalPath, &mFinalPath, why) || !CheckTarget(mFinalPath, finalPath, why))
    return false;
  // A hidden name in the target's own folder, so the rename stays on one
  // file system; only the start of the name, so that a name near the
  // length limit still leaves room for the suffix.
  const std::string folder = FolderOf(mFinalPath);
  const std::string base = "." + mFinalPath.substr(folder.size()).substr(0, 64);
  TempFileRegistry& r = Registry();
  for (int attempt = 0; attempt < 100 && mFd < 0; ++attempt)
  {
    char suffix[48];
    std::snprintf(suffix, sizeof(suffix), ".tmp.%ld.%u", static_cast<long>(::getpid()), r.mCounter.fetch_add(1));
    const std::string path = folder + base + suffix;
    mFd = CreateListed(r, path, &mSlot);
    if (mFd >= 0)
      mPath = path;
    else if (errno != EEXIST)
      return Fail(why, Describe(mFinalPath, errno));
  }
  return mFd >= 0 || Fail(why, Describe(mFinalPath, EEXIST));
}

bool NubrikTempFile::Write(const char* data, size_t size, std::string* why)
{
  for (size_t done = 0; done < size;)
  {
    const ssize_t n = ::write(mFd, data + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return Fail(why, Describe(mFinalPath, n < 0 ? errno : EIO));
    done += size_t(n);
  }
  return true;
}

bool NubrikTempFile::Close(std::string* why)
{
  if (mFd < 0)
    return true;
  const int fd = mFd;
  mFd = -1;
  // On the disk before the rename, so that a crash leaves the old file or the new one.
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  if (::close(fd) != 0 || !synced)
    return Fail(why, Describe(mFinalPath, synced ? errno : error));
  return true;
}

bool NubrikTempFile::Commit(std::string* why)
{
  if (mPath.empty())
    return Fail(why, mFinalPath + ": nothing was written");
  if (!Close(why))
    return false;
  // The target may have changed since the file was opened.
  std::string refused;
  if (!CheckTarget(mFinalPath, mFinalPath, &refused))
    return Fail(why, refused);
  if (std::rename(mPath.c_str(), mFinalPath.c_str()) != 0)
    return Fail(why, Describe(mFinalPath, errno));
  mCommitted = true;
  Unlist(mSlot);
  mSlot = -1;
  return true;
}

void NubrikTempFile::Withdraw()
{
  if (mCommitted)
    ::unlink(mFinalPath.c_str());
}

void NubrikInstallTempFileCleanup()
{
  if (gCleanupRegistry.exchange(&Registry()))
    return;
  for (int sig : kCleanupSignals)
  {
    struct sigaction old = {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    struct sigaction sa = {};
    sa.sa_handler = RemoveTempFilesAndEnd;
    sigemptyset(&sa.sa_mask);
    for (int other : kCleanupSignals)
      sigaddset(&sa.sa_mask, other);
    ::sigaction(sig, &sa, nullptr);
  }
}

bool NubrikIsPendingTempFile(const std::string& path)
{
  for (const TempFileRegistry::Slot& s : Registry().mSlots)
    if (s.mState.load() == TempFileRegistry::kListed && path == s.mPath)
      return true;
  return false;
}
