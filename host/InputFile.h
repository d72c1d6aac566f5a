#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// A file the user gave to be read, opened only when it is a regular file (a
// link is followed): a folder, pipe or device is refused at once, and opening
// never waits for a writer. Throws HostError.
class InputFile
{
public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& Path() const { return mPath; }
  int Descriptor() const { return mFd; }
  // The whole file; refused when it holds more than maxBytes.
  std::string ReadAll(size_t maxBytes);

private:
  std::string mPath;
  int mFd = -1;
};
