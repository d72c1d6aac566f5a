#pragma once

#include "platform/cocoa/AUCocoaUIView.h"

class IPlugAU;

// The Cocoa view factory the unit's CocoaUI property names: a host makes one
// from the plug-in's bundle and asks it for a view of the unit, which the
// unit's editor makes. Every call makes a new view; the editor keeps only
// the last one live.
class Nubrik_View : public AUCocoaUIBase
{
public:
  unsigned interfaceVersion() override { return 0; }
  // Null when the unit has no plug-in or the plug-in no editor. The preferred
  // size is not used: the view has the editor's size.
  std::shared_ptr<NSView> uiViewForAudioUnit(AudioUnit unit, NSSize preferredSize) override;
  NSString description() override { return "Nubrik View"; }

private:
  IPlugAU* mPlug = nullptr;  // the plug-in last served; not owned
};
