/*
 * Opens a user-given path read-only and refuses anything but a regular file. It then reads the
 * file whole in 64 KiB chunks under a size limit, and the descriptor closes with the object.
 */
#include "host/InputFile.h"

#include "hosting/HostError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InputFile::InputFile(const std::string& path) : mPath(path)
{
  // O_NOCTTY keeps a terminal from becoming the controlling one; O_CLOEXEC keeps the descriptor
  // out of child processes.
  mFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (mFd < 0)
    throw HostError("cannot read " + path + ": " + std::strerror(errno));
  struct stat st = {};
  if (::fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode))
  {
    ::close(mFd);
    mFd = -1;
    throw HostError("cannot read " + path + ": not a regular file");
  }
  // Reads from here on may wait for the disk as usual.
  ::fcntl(mFd, F_SETFL, ::fcntl(mFd, F_GETFL) & ~O_NONBLOCK);
}

InputFile::~InputFile()
{
  if (mFd >= 0)
    ::close(mFd);
}

std::string InputFile::ReadAll(size_t maxBytes)
{
  std::string text;
  char buf[65536];
  for (;;)
  {
    const ssize_t n = ::read(mFd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw HostError("cannot read " + mPath + ": " + std::strerror(errno));
    if (n == 0)
      return text;
    // Checked before appending, so the text never passes maxBytes; the message rounds the limit
    // down to whole MiB.
    if (text.size() + size_t(n) > maxBytes)
      throw HostError(mPath + ": larger than " + std::to_string(maxBytes >> 20) + " MiB, more than any state or preset");
    text.append(buf, size_t(n));
  }
}
