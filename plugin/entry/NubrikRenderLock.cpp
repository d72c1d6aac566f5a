// The lock a plug-in shell's audio thread holds around a block (NubrikRenderLock.h).
#include "hosting/NubrikRenderLock.h"

#include "framework/au/IPlugAU.h"

namespace
{
// Takes the component's instance storage as the IPlugAU object, with no type check; null storage
// gives a null pointer, and each entry below tests for that before calling in.
IPlugAU* PlugOf(AudioUnit unit) { return static_cast<IPlugAU*>(GetComponentInstanceStorage(unit)); }
}  // namespace

extern "C" __attribute__((visibility("default"))) bool Nubrik_EnterRender(AudioUnit unit)
{
  IPlugAU* plug = PlugOf(unit);
  // Returns false both when the unit has no plug-in and when EnterShellRender refuses, so a false
  // result does not say which of the two happened.
  return plug && plug->EnterShellRender();
}

extern "C" __attribute__((visibility("default"))) void Nubrik_LeaveRender(AudioUnit unit)
{
  // This and the entries below do nothing when the unit has no plug-in.
  if (IPlugAU* plug = PlugOf(unit))
    plug->LeaveShellRender();
}

// The setUp flag is passed on to EnterShellHostWork unchanged.
extern "C" __attribute__((visibility("default"))) void Nubrik_EnterHostWork(AudioUnit unit, bool setUp)
{
  if (IPlugAU* plug = PlugOf(unit))
    plug->EnterShellHostWork(setUp);
}

extern "C" __attribute__((visibility("default"))) void Nubrik_LeaveHostWork(AudioUnit unit)
{
  if (IPlugAU* plug = PlugOf(unit))
    plug->LeaveShellHostWork();
}

extern "C" __attribute__((visibility("default"))) void Nubrik_TakeLatencyInRender(AudioUnit unit)
{
  if (IPlugAU* plug = PlugOf(unit))
    plug->TakeLatencyInShellRender();
}

extern "C" __attribute__((visibility("default"))) void Nubrik_ApplyLatencyInRender(AudioUnit unit)
{
  if (IPlugAU* plug = PlugOf(unit))
    plug->ApplyLatencyInShellRender();
}
