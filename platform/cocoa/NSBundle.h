#pragma once

// A bundle found by its identifier, as the CoreFoundation stand-in finds it
// (the host's registry, then $NUBRIK_BUNDLE_PATH).

#include "platform/audiounit/CoreFoundation.h"
#include "platform/cocoa/NSString.h"

#include <memory>

class NSObject;

// A class of a bundle's code, as this platform loads one: a function that
// makes a new instance (alloc and init); the caller owns it. A bundle's
// executable exports each class it offers by name (NUBRIK_EXPORT_CLASS).
typedef NSObject* (*NubrikClass)();
#define NUBRIK_CLASS_SYMBOL_PREFIX "NubrikClass_"
#define NUBRIK_EXPORT_CLASS(name) \
  extern "C" __attribute__((visibility("default"))) NSObject* NubrikClass_##name() { return new name; }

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
  // The class of that name in the bundle's executable; null when the
  // executable offers none. The executable must be loaded already (the host
  // loaded it to open the component); it stays loaded.
  NubrikClass classNamed(const NSString& name) const;

private:
  CFBundleRef mBundle;
};

// The file-system path of a file URL; "" for null.
NSString NubrikPathOfURL(CFURLRef url);
