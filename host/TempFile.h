#pragma once

#include "platform/audiounit/NubrikTempFile.h"

#include <string>
#include <vector>

// A file written beside its final path and renamed over it on Commit, so a
// failed run leaves no half-written output. Removed unless committed, also
// when SIGINT, SIGTERM or SIGHUP ends the program (NubrikInstallTempFileCleanup,
// which the host installs at its start).
//
// The final path is where a write lands (a link's target) and must be absent
// or a regular file: a folder, pipe or device is never replaced.
class TempFile
{
public:
  explicit TempFile(const std::string& finalPath);  // throws HostError
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int Descriptor() const { return mFile.Descriptor(); }
  const std::string& Path() const { return mFile.Path(); }
  const std::string& FinalPath() const { return mFile.FinalPath(); }
  void WriteAll(const std::string& text);  // throws HostError
  // Closes the file (its content complete); throws HostError.
  void Close();
  // Closes if still open and renames the file over its final path, checked
  // again first; throws HostError.
  void Commit();
  // Takes a committed file away again (a later output failed).
  void Withdraw() { mFile.Withdraw(); }
  // Commits every file (nulls are left out) once all are complete; when one
  // cannot be committed, those committed before it are withdrawn, so that a
  // run leaves all its outputs or none. Throws HostError.
  static void CommitAll(const std::vector<TempFile*>& files);

private:
  [[noreturn]] void Throw(const std::string& why) const;

  std::string mGivenPath;
  NubrikTempFile mFile;
};
