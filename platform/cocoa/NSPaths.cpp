/*
 * Resolves the user's desktop, application-data and bundle folders from the environment and
 * NSBundle, and never checks that a folder exists. Home and ApplicationSupport read HOME and
 * XDG_DATA_HOME afresh on each call and accept only absolute values. Anything else gives an empty
 * string, which NSSearchPathForDirectoriesInDomains turns into an empty vector and
 * NSApplicationSupportFolder turns into false.
 */
#include "platform/cocoa/NSPaths.h"

#include "platform/cocoa/NSBundle.h"
#include "platform/wdl/WDL_String.h"

#include <cstdlib>
#include <string>

namespace
{
bool IsAbsolute(const char* path)
{
  return path && path[0] == '/';
}

void StripTrailingSlashes(std::string& s)
{
  // Keeps a lone "/" so that a HOME of "/" stays the root instead of becoming empty.
  while (s.size() > 1 && s.back() == '/')
    s.pop_back();
}

// "" when $HOME is not an absolute path.
std::string Home()
{
  const char* home = std::getenv("HOME");
  if (!IsAbsolute(home))
    return std::string();
  std::string path = home;
  StripTrailingSlashes(path);
  return path;
}

// "" when no usable folder is known.
std::string ApplicationSupport()
{
  std::string path;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (IsAbsolute(xdg))
    path = xdg;
  else
  {
    path = Home();
    if (path.empty())
      return path;
    // Example: HOME "/home/u/" is stripped to "/home/u", which gives "/home/u/.local/share".
    path += "/.local/share";
  }
  StripTrailingSlashes(path);
  return path;
}
}  // namespace

std::vector<NSString> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                          NSSearchPathDomainMask domains, bool expandTilde)
{
  // Only a mask containing NSUserDomainMask is served; any other mask yields no entries.
  if (!(domains & NSUserDomainMask))
    return {};
  std::string path;
  // With expandTilde false the desktop is "~/Desktop" even when HOME is unusable. A directory
  // value other than these two leaves path empty, so it yields no entry.
  if (directory == NSDesktopDirectory)
    path = expandTilde ? (Home().empty() ? std::string() : Home() + "/Desktop") : std::string("~/Desktop");
  else if (directory == NSApplicationSupportDirectory)
    path = ApplicationSupport();
  if (path.empty())
    return {};
  return {NSString(std::move(path))};
}

bool NSApplicationSupportFolder(WDL_String* out)
{
  if (!out)
    return false;
  const std::string path = ApplicationSupport();
  out->Set(path.c_str());
  return !path.empty();
}

bool NSBundleFolderForIdentifier(const char* bundleID, WDL_String* out)
{
  if (!out)
    return false;
  out->Set("");
  const auto bundle = NSBundle::bundleWithIdentifier(NSString(bundleID));
  // A bundle that is not found reads as an empty path, so out ends empty and the result is false.
  const NSString folder = bundle ? bundle->bundlePath() : NSString();
  out->Set(folder.UTF8String());
  return folder.length() > 0;
}
