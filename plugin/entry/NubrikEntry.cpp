// The component's exported entry points, built into the bundle's shared
// object only: the host's Component Manager reaches the plug-in through them.
#include "framework/au/IPlugAU.h"
#include "framework/au/Nubrik_View.h"
#include "platform/cocoa/NSBundle.h"
#include "plugin/MakePlug.h"
#include "plugin/Nubrik.h"

#define NUBRIK_EXPORT extern "C" __attribute__((visibility("default")))

NUBRIK_EXPORT ComponentResult Nubrik_Entry(ComponentParameters* params, void* storage)
{
  return IPlugAUEntry(params, storage, []() -> IPlugAU* { return MakePlug(); });
}

NUBRIK_EXPORT ComponentResult Nubrik_ViewEntry(ComponentParameters* params, void* storage)
{
  return IPlugAUCarbonViewEntry(params, storage);
}

// The view factory class the CocoaUI property names, for hosts that make it
// from the bundle (NSBundle::classNamed).
NUBRIK_EXPORT_CLASS(Nubrik_View)
