#pragma once

// How a host finds a unit's editor: the CocoaUI property names a bundle and a
// factory class in it; the class is made from the bundle's code.

#include "platform/audiounit/AudioUnit.h"
#include "platform/audiounit/CoreFoundation.h"
#include "platform/cocoa/AUCocoaUIView.h"
#include "platform/cocoa/NSBundle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The bundle the unit's CocoaUI property names, with the name of the factory
// class in it; null when the unit offers no view.
inline std::shared_ptr<NSBundle> CocoaViewBundle(AudioUnit unit, std::string* className)
{
  AudioUnitCocoaViewInfo info{};
  UInt32 size = sizeof info;
  EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info, &size), noErr);
  if (!info.mCocoaAUViewBundleLocation || !info.mCocoaAUViewClass[0])
    return nullptr;
  char name[64] = {};
  CFStringGetCString(info.mCocoaAUViewClass[0], name, sizeof name, kCFStringEncodingUTF8);
  *className = name;
  CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, info.mCocoaAUViewBundleLocation);
  CFRelease(info.mCocoaAUViewBundleLocation);
  CFRelease(info.mCocoaAUViewClass[0]);
  auto result = bundle ? std::make_shared<NSBundle>(bundle) : nullptr;
  if (bundle)
    CFRelease(bundle);
  return result;
}

// An instance of the unit's view factory class; null when the unit names
// none or the class is no view factory.
inline std::unique_ptr<AUCocoaUIBase> MakeCocoaViewFactory(AudioUnit unit)
{
  std::string className;
  const std::shared_ptr<NSBundle> bundle = CocoaViewBundle(unit, &className);
  const NubrikClass factoryClass = bundle ? bundle->classNamed(NSString(className)) : nullptr;
  std::unique_ptr<NSObject> object(factoryClass ? factoryClass() : nullptr);
  auto* factory = dynamic_cast<AUCocoaUIBase*>(object.get());
  if (!factory)
    return nullptr;
  object.release();
  return std::unique_ptr<AUCocoaUIBase>(factory);
}
