#pragma once

// Files written whole or not at all: the bytes go to a temporary file beside
// the final path, which is renamed over it once complete. Every temporary file
// of the process, the host's and each loaded component's alike, is listed in
// one process-wide registry (shared through NubrikPlatformShared), so that the
// host's signal clean-up removes them all, and withdraws the commits not yet
// confirmed.

#include <string>
#include <vector>

// The path a write to `path` lands on: symbolic links in its last component
// are followed, so that the write replaces the link's target (a dangling
// link's target is created), not the link. False, with why set, for a path
// that names a folder ("dir/") or a chain of links that does not end.
bool NubrikResolveWriteTarget(const std::string& path, std::string* target, std::string* why);

class NubrikTempFile
{
public:
  NubrikTempFile() = default;
  // Removes the temporary file unless it was committed, and withdraws a
  // commit not confirmed.
  ~NubrikTempFile();
  NubrikTempFile(const NubrikTempFile&) = delete;
  NubrikTempFile& operator=(const NubrikTempFile&) = delete;

  // Resolves finalPath, refuses a target that exists and is no regular file
  // (a folder, a pipe, a device is never replaced) and creates the temporary
  // file in the target's folder. Any thread. False, with why set, on failure.
  bool Open(const std::string& finalPath, std::string* why);
  bool Write(const char* data, size_t size, std::string* why);
  // Flushes and closes the file, its content complete.
  bool Close(std::string* why);
  // Closes the file if still open, checks the target again and renames the file
  // over it. A file it replaces passes on its permission bits; a new one has
  // the mode the process makes files with. False, with why set, on failure;
  // the temporary file then goes.
  bool Commit(std::string* why);
  // Commits as Commit does, for one of several files that must all be
  // replaced or none: the file replaced stays in its folder under a hidden
  // name of its own until Confirm or Withdraw, and the signal clean-up
  // withdraws the commit until then.
  bool CommitRevocably(std::string* why);
  // Undoes a revocable commit: the file replaced is back in place, or the
  // target goes when the commit replaced nothing. A target that is no longer
  // the committed file is left alone.
  void Withdraw();
  // Makes the revocable commits of files final, dropping the files they
  // replaced: at once for the signal clean-up, which withdraws all of them or
  // none.
  static void Confirm(const std::vector<NubrikTempFile*>& files);

  int Descriptor() const { return mFd; }
  const std::string& Path() const { return mPath; }
  const std::string& FinalPath() const { return mFinalPath; }

private:
  bool Fail(std::string* why, const std::string& reason);
  void Discard();
  // The checks and the permission bits before the rename.
  bool ReadyToCommit(std::string* why);

  std::string mFinalPath;
  std::string mPath;
  int mFd = -1;
  // The temporary file's place in the registry; after a revocable commit,
  // the commit's until it is confirmed or withdrawn.
  int mSlot = -1;
  bool mCommitted = false;
  bool mRevocable = false;
};

// Host side: from now on SIGINT, SIGTERM and SIGHUP remove every temporary
// file of the process that is not yet committed, withdraw the revocable
// commits not yet confirmed, and then end the program as the signal would
// have. A signal the program was started ignoring stays ignored. Call once,
// early, from the main thread.
void NubrikInstallTempFileCleanup();

// Whether path is a temporary file the clean-up would remove now.
bool NubrikIsPendingTempFile(const std::string& path);
