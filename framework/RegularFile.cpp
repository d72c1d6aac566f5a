#include "framework/RegularFile.h"

#include "platform/audiounit/NubrikTempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* out)
{
  if (path.empty() || !out)
    return false;
  // Non-blocking, so that opening a pipe never waits for a writer; the type
  // is taken from the opened file, not from the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return false;
  struct stat st = {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes;
  std::string text;
  if (ok)
  {
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[8192];
    for (;;)
    {
      const ssize_t n = ::read(fd, buf, sizeof(buf));
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
      {
        ok = n == 0;
        break;
      }
      // The file may grow while it is read.
      if (text.size() + static_cast<size_t>(n) > maxBytes)
      {
        ok = false;
        break;
      }
      text.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (ok)
    *out = std::move(text);
  return ok;
}

bool WriteFileReplacing(const std::string& path, const char* data, size_t size, std::string* why)
{
  NubrikTempFile file;
  return file.Open(path, why) && file.Write(data, size, why) && file.Commit(why);
}
