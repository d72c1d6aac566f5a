#pragma once

#include "platform/audiounit/NubrikTempFile.h"

#include <string>
#include <vector>

// A file written beside its final path and renamed over it by CommitAll, so a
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
  // Commits every file (nulls are left out) once all are complete, each
  // renamed over its final path, checked again first. Every file replaced
  // stays beside its path until all are committed: when one cannot be, or a
  // signal ends the program first, those committed before it are withdrawn
  // and the files they replaced are back, so that a run leaves all its
  // outputs or none and every earlier file whole. Throws HostError.
  static void CommitAll(const std::vector<TempFile*>& files);

private:
  [[noreturn]] void Throw(const std::string& why) const;

  std::string mGivenPath;
  NubrikTempFile mFile;
};
