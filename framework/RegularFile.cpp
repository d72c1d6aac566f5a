/*
 * ReadRegularFile opens the path, classifies it through fstat, then reads it in chunks while
 * enforcing the byte cap. WriteFileReplacing calls NubrikTempFile's Open, Write and Commit in that
 * order and stops at the first that fails. Fail makes each check a single return that also fills
 * why as "path: reason".
 */
#include "framework/RegularFile.h"

#include "platform/audiounit/NubrikTempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace
{
bool Fail(std::string* why, const std::string& path, const std::string& reason)
{
  if (why)
    *why = path + ": " + reason;
  return false;
}

std::string MoreThan(size_t maxBytes)
{
  return "it is larger than " + std::to_string(maxBytes) + " bytes";
}
}  // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* out, std::string* why)
{
  if (path.empty() || !out)
    return Fail(why, path, "not a file name");
  // Non-blocking, so that opening a pipe never waits for a writer; the type
  // is taken from the opened file, not from the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return Fail(why, path, std::strerror(errno));
  // A failed check only sets reason, so the descriptor is still closed below before returning.
  struct stat st = {};
  std::string reason;
  if (::fstat(fd, &st) != 0)
    reason = std::strerror(errno);
  else if (S_ISDIR(st.st_mode))
    reason = "it is a folder, not a regular file";
  else if (!S_ISREG(st.st_mode))
    reason = "it is not a regular file";
  else if (static_cast<uint64_t>(st.st_size) > maxBytes)
    reason = MoreThan(maxBytes);
  std::string text;
  if (reason.empty())
  {
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[8192];
    for (;;)
    {
      // A result of 0 means end of file; an interrupted read is retried.
      const ssize_t n = ::read(fd, buf, sizeof(buf));
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        reason = std::strerror(errno);
      if (n <= 0)
        break;
      // The file may grow while it is read.
      if (text.size() + static_cast<size_t>(n) > maxBytes)
      {
        reason = MoreThan(maxBytes);
        break;
      }
      text.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!reason.empty())
    return Fail(why, path, reason);
  *out = std::move(text);
  return true;
}

bool WriteFileReplacing(const std::string& path, const char* data, size_t size, std::string* why)
{
  NubrikTempFile file;
  return file.Open(path, why) && file.Write(data, size, why) && file.Commit(why);
}
