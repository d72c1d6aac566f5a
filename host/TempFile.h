#pragma once

#include <string>

// A file written beside its final path and renamed over it on Commit, so a
// failed run leaves no half-written output. Removed unless committed.
class TempFile
{
public:
  explicit TempFile(const std::string& finalPath);  // throws HostError
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int Descriptor() const { return mFd; }
  const std::string& Path() const { return mPath; }
  // Hands the descriptor to someone who closes it (libsndfile).
  int ReleaseDescriptor();
  void WriteAll(const std::string& text);  // throws HostError
  void Commit();                           // closes and renames; throws HostError

private:
  std::string mFinalPath;
  std::string mPath;
  int mFd = -1;
  bool mCommitted = false;
};
