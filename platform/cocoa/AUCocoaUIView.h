#pragma once

// The protocol of a Cocoa view factory: the class an Audio Unit names in its
// CocoaUI property. A host makes an instance from the unit's bundle
// (NSBundle::classNamed) and asks it for the unit's view.

#include "platform/audiounit/AudioUnit.h"
#include "platform/cocoa/NSGeometry.h"
#include "platform/cocoa/NSString.h"

#include <memory>

class NSView;

class AUCocoaUIBase : public NSObject
{
public:
  // The version of this protocol the factory speaks (0).
  virtual unsigned interfaceVersion() = 0;
  // A view for unit, or null. The host places it; the factory's plug-in keeps
  // drawing into it until the view is removed.
  virtual std::shared_ptr<NSView> uiViewForAudioUnit(AudioUnit unit, NSSize preferredSize) = 0;
  virtual NSString description() = 0;
};
