#pragma once

// The user's folders on this platform.

#include "platform/cocoa/NSString.h"

#include <vector>

class WDL_String;

typedef NSUInteger NSSearchPathDirectory;
enum : NSSearchPathDirectory
{
  NSDesktopDirectory = 12,
  NSApplicationSupportDirectory = 14,
};

typedef NSUInteger NSSearchPathDomainMask;
enum : NSSearchPathDomainMask
{
  NSUserDomainMask = 1,
};

// The user's desktop ($HOME/Desktop, "~/Desktop" unexpanded) or
// application-data folder (NSApplicationSupportFolder); empty for other
// folders or domains, or when no usable folder is known. The folders need not
// exist yet.
std::vector<NSString> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                          NSSearchPathDomainMask domains, bool expandTilde);

// The user's application-data folder (the Application Support folder of the
// platform): $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. False, and out emptied, when neither is usable. The
// folder need not exist yet.
bool NSApplicationSupportFolder(WDL_String* out);

// The folder of the bundle whose identifier is bundleID, as the CoreFoundation
// stand-in finds it (bundles registered by the host, then the folders listed
// in $NUBRIK_BUNDLE_PATH). False, and out emptied, when none matches.
bool NSBundleFolderForIdentifier(const char* bundleID, WDL_String* out);
