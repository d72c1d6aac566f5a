#include "platform/cocoa/NSPaths.h"

#include "platform/audiounit/CoreFoundation.h"
#include "platform/wdl/WDL_String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool IsAbsolute(const char* path)
{
  return path && path[0] == '/';
}

void StripTrailingSlashes(std::string& s)
{
  while (s.size() > 1 && s.back() == '/')
    s.pop_back();
}

}

bool NSApplicationSupportFolder(WDL_String* out)
{
  if (!out)
    return false;
  out->Set("");
  std::string path;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (IsAbsolute(xdg))
  {
    path = xdg;
  }
  else
  {
    const char* home = std::getenv("HOME");
    if (!IsAbsolute(home))
      return false;
    path = home;
    StripTrailingSlashes(path);
    path += "/.local/share";
  }
  StripTrailingSlashes(path);
  out->Set(path.c_str());
  return true;
}

bool NSBundleFolderForIdentifier(const char* bundleID, WDL_String* out)
{
  if (!out)
    return false;
  out->Set("");
  if (!bundleID || !*bundleID)
    return false;

  // Bundles are found by the CoreFoundation stand-in (its registry, then
  // $NUBRIK_BUNDLE_PATH), as the platform's Foundation does.
  CFStringRef id = CFStringCreateWithCString(nullptr, bundleID, kCFStringEncodingUTF8);
  CFBundleRef bundle = id ? CFBundleGetBundleWithIdentifier(id) : nullptr;
  if (id)
    CFRelease(id);
  if (!bundle)
    return false;
  CFURLRef url = CFBundleCopyBundleURL(bundle);
  if (!url)
    return false;
  char path[4096];
  const bool ok = CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof(path));
  CFRelease(url);
  if (!ok)
    return false;
  std::string folder = path;
  StripTrailingSlashes(folder);
  out->Set(folder.c_str());
  return true;
}
