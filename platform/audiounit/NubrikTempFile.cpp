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
// Tries at a hidden name of this process that is free.
constexpr int kNameAttempts = 100;
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// The temporary files that exist now. The signal handler reads it on any
// thread at any moment: fixed slots, atomics, no allocation, no lock.
struct TempFileRegistry
{
  enum ESlot
  {
    kFree,
    kClaimed,  // the paths are being written
    kListed,   // the temporary file mPath may exist
    kRevocable  // a commit to withdraw: the new file at mTarget, the one it replaced (if any) at mPath
  };
  struct Slot
  {
    std::atomic<int> mState{kFree};
    char mPath[PATH_MAX] = {};
    // kRevocable: the committed file, by path and identity.
    char mTarget[PATH_MAX] = {};
    dev_t mDevice = 0;
    ino_t mInode = 0;
    bool mReplaced = false;
  };
  static constexpr int kSlots = 64;

  std::atomic<unsigned> mCounter{0};
  // Changes under way, and whether the clean-up has begun: a change either
  // sees the clean-up and gives up, or the clean-up waits for it.
  std::atomic<int> mChanging{0};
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

// A change to the registry and the files it lists that the signal clean-up
// never sees half made: the clean-up waits for it (a few system calls), and
// one that would begin after the clean-up began is not allowed. The handler
// never runs on this thread meanwhile, where it would wait for this very
// change.
class RegistryChange
{
public:
  explicit RegistryChange(TempFileRegistry& r) : mRegistry(r)
  {
    mRegistry.mChanging.fetch_add(1);
    mAllowed = !mRegistry.mEnding.load();
  }
  ~RegistryChange() { mRegistry.mChanging.fetch_sub(1); }
  RegistryChange(const RegistryChange&) = delete;
  RegistryChange& operator=(const RegistryChange&) = delete;

  bool Allowed() const { return mAllowed; }

private:
  const BlockCleanupSignals mBlocked;  // from before the count until after it
  TempFileRegistry& mRegistry;
  bool mAllowed = false;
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
  const RegistryChange change(r);
  if (!change.Allowed())
  {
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
  return fd;
}

void Unlist(int slot)
{
  if (slot >= 0)
    Registry().mSlots[slot].mState.store(TempFileRegistry::kFree);
}

// Undoes the revocable commit of slot s; async-signal-safe. Only while the
// target is the file committed: a target replaced since stays.
void Revert(const TempFileRegistry::Slot& s)
{
  struct stat st = {};
  const bool committed = ::lstat(s.mTarget, &st) == 0 && st.st_dev == s.mDevice && st.st_ino == s.mInode;
  if (committed && !s.mReplaced)
    ::unlink(s.mTarget);
  if (committed && s.mReplaced)
    ::rename(s.mPath, s.mTarget);
  // Left over when the target changed or the rename failed.
  if (s.mReplaced)
    ::unlink(s.mPath);
}

extern "C" void RemoveTempFilesAndEnd(int sig)
{
  if (TempFileRegistry* r = gCleanupRegistry.load())
  {
    r->mEnding.store(true);
    // A change under way ends within a few system calls; a thread that
    // never returns from one is not waited for beyond a few seconds.
    for (int i = 0; i < 5000 && r->mChanging.load() > 0; ++i)
    {
      const timespec ms = {0, 1000000};
      ::nanosleep(&ms, nullptr);
    }
    for (TempFileRegistry::Slot& s : r->mSlots)
    {
      const int state = s.mState.load();
      if (state == TempFileRegistry::kListed)
        ::unlink(s.mPath);
      else if (state == TempFileRegistry::kRevocable)
        Revert(s);
    }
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
// file, whose permission bits go to *permissions when given (-1 for
// nothing). The reason names the path as the user gave it.
bool CheckTarget(const std::string& target, const std::string& given, std::string* why, int* permissions = nullptr)
{
  struct stat st = {};
  const bool found = ::stat(target.c_str(), &st) == 0;
  if (permissions)
    *permissions = found && S_ISREG(st.st_mode) ? int(st.st_mode & kPermissionBits) : -1;
  if (!found || S_ISREG(st.st_mode))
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

// A hidden name of this process beside target, ".NAME.KIND.PID.N": in the
// target's own folder, so that a rename stays on one file system; only the
// start of NAME, so that a name near the length limit still leaves room for
// the suffix.
std::string HiddenSibling(TempFileRegistry& r, const std::string& target, const char* kind)
{
  const std::string folder = FolderOf(target);
  char suffix[64];
  std::snprintf(suffix, sizeof(suffix), ".%s.%ld.%u", kind, static_cast<long>(::getpid()), r.mCounter.fetch_add(1));
  return folder + "." + target.substr(folder.size()).substr(0, 64) + suffix;
}

// Keeps the file at target under a hidden name beside it, *kept (empty
// when there is no file): a second link where the file system has them,
// else the file moved aside. *moved tells which. False with errno on failure.
bool KeepReplaced(TempFileRegistry& r, const std::string& target, std::string* kept, bool* moved)
{
  kept->clear();
  *moved = false;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt)
  {
    const std::string name = HiddenSibling(r, target, "old");
    if (::link(target.c_str(), name.c_str()) == 0)
    {
      *kept = name;
      return true;
    }
    if (errno == ENOENT)
      return true;
    if (errno == EEXIST)
      continue;
    // No second link here (a file system without them, or another user's
    // file under protected links): move it, at a name nothing holds.
    struct stat st = {};
    if (::lstat(name.c_str(), &st) == 0)
      continue;
    if (::rename(target.c_str(), name.c_str()) != 0)
      return errno == ENOENT;
    *kept = name;
    *moved = true;
    return true;
  }
  errno = EEXIST;
  return false;
}

// Puts the kept file back after a rename over target failed.
void Unkeep(const std::string& target, const std::string& kept, bool moved)
{
  if (kept.empty())
    return;
  if (moved)
    ::rename(kept.c_str(), target.c_str());
  else
    ::unlink(kept.c_str());
}

void CopyPath(char (&to)[PATH_MAX], const std::string& from)
{
  std::memcpy(to, from.c_str(), from.size() + 1);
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
  if (mRevocable)
    Withdraw();
  else if (!mCommitted)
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
  Withdraw();
  Discard();
  mCommitted = false;
  if (!NubrikResolveWriteTarget(finalPath, &mFinalPath, why) || !CheckTarget(mFinalPath, finalPath, why))
    return false;
  if (mFinalPath.size() >= PATH_MAX)
    return Fail(why, Describe(finalPath, ENAMETOOLONG));
  TempFileRegistry& r = Registry();
  for (int attempt = 0; attempt < kNameAttempts && mFd < 0; ++attempt)
  {
    const std::string path = HiddenSibling(r, mFinalPath, "tmp");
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

bool NubrikTempFile::ReadyToCommit(std::string* why)
{
  if (mPath.empty())
    return Fail(why, mFinalPath + ": nothing was written");
  if (!Close(why))
    return false;
  // The target may have changed since the file was opened.
  std::string refused;
  int permissions = -1;
  if (!CheckTarget(mFinalPath, mFinalPath, &refused, &permissions))
    return Fail(why, refused);
  // Best effort: a file system without modes keeps its own.
  if (permissions >= 0)
    ::chmod(mPath.c_str(), mode_t(permissions));
  return true;
}

bool NubrikTempFile::Commit(std::string* why)
{
  if (!ReadyToCommit(why))
    return false;
  if (std::rename(mPath.c_str(), mFinalPath.c_str()) != 0)
    return Fail(why, Describe(mFinalPath, errno));
  mCommitted = true;
  Unlist(mSlot);
  mSlot = -1;
  return true;
}

bool NubrikTempFile::CommitRevocably(std::string* why)
{
  if (!ReadyToCommit(why))
    return false;
  struct stat made = {};
  if (::stat(mPath.c_str(), &made) != 0)
    return Fail(why, Describe(mFinalPath, errno));
  TempFileRegistry& r = Registry();
  const RegistryChange change(r);
  if (!change.Allowed())
    return Fail(why, Describe(mFinalPath, EINTR));
  std::string kept;
  bool moved = false;
  if (!KeepReplaced(r, mFinalPath, &kept, &moved))
    return Fail(why, Describe(mFinalPath, errno));
  if (std::rename(mPath.c_str(), mFinalPath.c_str()) != 0)
  {
    const int error = errno;
    Unkeep(mFinalPath, kept, moved);
    return Fail(why, Describe(mFinalPath, error));
  }
  // The temporary file's slot now stands for the commit.
  TempFileRegistry::Slot& s = r.mSlots[mSlot];
  s.mState.store(TempFileRegistry::kClaimed);
  CopyPath(s.mPath, kept);
  CopyPath(s.mTarget, mFinalPath);
  s.mDevice = made.st_dev;
  s.mInode = made.st_ino;
  s.mReplaced = !kept.empty();
  s.mState.store(TempFileRegistry::kRevocable);
  mCommitted = true;
  mRevocable = true;
  return true;
}

void NubrikTempFile::Withdraw()
{
  if (!mRevocable)
    return;
  const RegistryChange change(Registry());
  // Once the clean-up has begun, it withdraws the commit itself.
  if (!change.Allowed())
    return;
  Revert(Registry().mSlots[mSlot]);
  Unlist(mSlot);
  mSlot = -1;
  mRevocable = false;
}

void NubrikTempFile::Confirm(const std::vector<NubrikTempFile*>& files)
{
  const RegistryChange change(Registry());
  if (!change.Allowed())
    return;
  for (NubrikTempFile* f : files)
  {
    if (!f || !f->mRevocable)
      continue;
    const TempFileRegistry::Slot& s = Registry().mSlots[f->mSlot];
    if (s.mReplaced)
      ::unlink(s.mPath);
    Unlist(f->mSlot);
    f->mSlot = -1;
    f->mRevocable = false;
  }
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
