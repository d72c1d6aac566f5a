#pragma once

// Opens addresses and files with the programs the user chose. Headless: no
// program ever runs (no shell either); every request is recorded and answered
// as the system would: web addresses (http, https) are taken, a file URL only
// when its file exists.

#include "platform/cocoa/NSURL.h"

#include <mutex>
#include <vector>

class NSWorkspace
{
public:
  struct Opened
  {
    NSString url;
    bool accepted;
  };

  static NSWorkspace* sharedWorkspace();

  bool openURL(const NSURL& url);

  // Stand-in: the requests, oldest first.
  std::vector<Opened> openedURLs() const;
  void clearOpenedURLs();

private:
  mutable std::mutex mMutex;
  std::vector<Opened> mOpened;
};
