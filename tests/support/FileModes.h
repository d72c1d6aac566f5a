#pragma once

// Permission bits of files, and the process's mask for new ones.

#include <sys/stat.h>

#include <string>

// The permission bits of the file at path (links followed); -1 when there is none.
inline int PermissionsOf(const std::string& path)
{
  struct stat st = {};
  return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Sets the process's file mode mask for one scope.
class ScopedUmask
{
public:
  explicit ScopedUmask(mode_t mask) : mOld(::umask(mask)) {}
  ~ScopedUmask() { ::umask(mOld); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
  mode_t mOld;
};
