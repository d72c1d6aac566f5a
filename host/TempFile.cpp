#include "host/TempFile.h"

#include "host/HostError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

TempFile::TempFile(const std::string& finalPath) : mFinalPath(finalPath)
{
  const std::filesystem::path p(finalPath);
  const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  std::string tmpl = (dir / ("." + p.filename().string() + ".tmp-XXXXXX")).string();
  mFd = ::mkstemp(tmpl.data());
  if (mFd < 0)
    throw HostError("cannot write " + finalPath + ": " + std::strerror(errno));
  mPath = tmpl;
}

TempFile::~TempFile()
{
  if (mFd >= 0)
    ::close(mFd);
  if (!mCommitted && !mPath.empty())
    ::unlink(mPath.c_str());
}

int TempFile::ReleaseDescriptor()
{
  const int fd = mFd;
  mFd = -1;
  return fd;
}

void TempFile::WriteAll(const std::string& text)
{
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0)
  {
    const ssize_t n = ::write(mFd, p, left);
    if (n < 0)
    {
      if (errno == EINTR)
        continue;
      throw HostError("cannot write " + mFinalPath + ": " + std::strerror(errno));
    }
    p += n;
    left -= size_t(n);
  }
}

void TempFile::Commit()
{
  if (mFd >= 0)
  {
    const int fd = ReleaseDescriptor();
    if (::close(fd) != 0)
      throw HostError("cannot write " + mFinalPath + ": " + std::strerror(errno));
  }
  // mkstemp makes the file private; give it the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(mPath.c_str(), 0666 & ~mask);
  if (std::rename(mPath.c_str(), mFinalPath.c_str()) != 0)
    throw HostError("cannot write " + mFinalPath + ": " + std::strerror(errno));
  mCommitted = true;
}
