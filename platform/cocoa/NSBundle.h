#pragma once

// A bundle found by its identifier, as the CoreFoundation stand-in finds it
// (the host's registry, then $NUBRIK_BUNDLE_PATH).

#include "platform/audiounit/CoreFoundation.h"
#include "platform/cocoa/NSString.h"

#include <memory>

class NSBundle
{
public:
  // Null when no bundle has that identifier.
  static std::shared_ptr<NSBundle> bundleWithIdentifier(const NSString& identifier);

  explicit NSBundle(CFBundleRef bundle);  // retains it
  ~NSBundle();
  NSBundle(const NSBundle&) = delete;
  NSBundle& operator=(const NSBundle&) = delete;

  NSString bundleIdentifier() const;
  // The bundle folder, without a final "/".
  NSString bundlePath() const;
  // "" when the bundle has no executable.
  NSString executablePath() const;
  // The file name.type among the resources; "" when there is none.
  NSString pathForResource(const NSString& name, const NSString& type) const;

private:
  CFBundleRef mBundle;
};

// The file-system path of a file URL; "" for null.
NSString NubrikPathOfURL(CFURLRef url);
