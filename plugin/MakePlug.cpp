/*
 * Builds a Nubrik from the build-time bundle ID and the Cocoa view factory name, one constructor
 * at a time under a static recursive mutex.
 */
#include "plugin/MakePlug.h"

#include "plugin/Nubrik.h"

#include <mutex>

#ifndef NUBRIK_BUNDLE_ID
#error "NUBRIK_BUNDLE_ID is a build setting"
#endif

Nubrik* MakePlug(ENubrikStartUp startUp)
{
  // Serialises constructors only; taken nowhere else.
  static std::recursive_mutex sMakeMutex;
  std::lock_guard<std::recursive_mutex> lock(sMakeMutex);

  IPlugInstanceInfo info;
  info.mOSXBundleID.Set(NUBRIK_BUNDLE_ID);
  info.mCocoaViewFactoryClassName.Set("Nubrik_View");
  return new Nubrik(std::move(info), startUp);
}
