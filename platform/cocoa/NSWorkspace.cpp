/*
 * Records every open request under a mutex and answers it without launching anything. http and
 * https URLs are accepted; a file URL only when stat finds its path.
 */
#include "platform/cocoa/NSWorkspace.h"

#include "platform/cocoa/NubrikCocoaShared.h"

#include <sys/stat.h>

// One instance for the whole process, made on first use.
NSWorkspace* NSWorkspace::sharedWorkspace() { return &NubrikCocoaShared<NSWorkspace>("NSWorkspace"); }

bool NSWorkspace::openURL(const NSURL& url)
{
  const NSString scheme = url.scheme();
  bool accepted = scheme == "http" || scheme == "https";
  // For file URLs, the stat result replaces the scheme check.
  if (url.isFileURL())
  {
    struct stat st{};
    accepted = ::stat(url.path().UTF8String(), &st) == 0;
  }
  std::lock_guard<std::mutex> lock(mMutex);
  mOpened.push_back(Opened{url.absoluteString(), accepted});
  return accepted;
}

std::vector<NSWorkspace::Opened> NSWorkspace::openedURLs() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mOpened;
}

void NSWorkspace::clearOpenedURLs()
{
  std::lock_guard<std::mutex> lock(mMutex);
  mOpened.clear();
}
