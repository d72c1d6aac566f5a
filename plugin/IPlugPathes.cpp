#include "plugin/IPlugPathes.h"

#include "platform/cocoa/NSPaths.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <string>

namespace
{
bool IsDirectory(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EndsInSlash(const WDL_String& s)
{
  const int n = s.GetLength();
  return n > 0 && s.Get()[n - 1] == '/';
}

// Creates the folder, and any missing folder above it, with mode 0755 under
// the process's own umask. True when it is a folder afterwards.
bool CreateDirectoryIfMissing(const char* path)
{
  if (!path || path[0] != '/')
    return false;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/')
    p.pop_back();
  if (IsDirectory(p))
    return true;

  // Each missing level in turn; another process may make one at the same time.
  for (size_t pos = 1; pos <= p.size(); ++pos)
  {
    if (pos != p.size() && p[pos] != '/')
      continue;
    const std::string level = p.substr(0, pos);
    if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST)
      return false;
  }
  return IsDirectory(p);
}
}

void IPlugPathes::InitPathes(const char* bundleID)
{
  mBundleFolder.Set("");
  mProductFolder.Set("");
  mFormatFolder.Set("");

  // The folder that holds the bundle, with its "/".
  WDL_String bundle;
  if (NSBundleFolderForIdentifier(bundleID, &bundle))
  {
    std::string b = bundle.Get();
    const size_t slash = b.rfind('/');
    if (slash != std::string::npos)
      mBundleFolder.Set(b.substr(0, slash + 1).c_str());
  }

  WDL_String product;
  if (!NSApplicationSupportFolder(&product) || !product.GetLength())
    return;
  if (!EndsInSlash(product))
    product.Append("/");
  product.Append(kProductName);
  if (!CreateDirectoryIfMissing(product.Get()))
    return;
  product.Append("/");
  mProductFolder = product;

  WDL_String format(product);
  format.Append(kFormatName);
  if (!CreateDirectoryIfMissing(format.Get()))
    return;
  format.Append("/");
  mFormatFolder = format;
}
