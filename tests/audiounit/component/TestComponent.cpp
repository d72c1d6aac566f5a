// A component in a shared object of its own, as the host loads a real one:
// it reaches the host's registries only through the attached service table.

#include "platform/audiounit/AudioUnitUtilities.h"

namespace
{
constexpr AudioUnitPropertyID kPropBundle = 64000;    // out: CFBundleRef of "com.nubrik.loadtest"
constexpr AudioUnitPropertyID kPropUpstream = 64001;  // in: AudioUnit to pull from

// Per-instance storage made at open; upstream stays null until kPropUpstream is set, and render
// fails with kAudioUnitErr_NoConnection until then.
struct Unit
{
  ComponentInstance ci = nullptr;
  AudioUnit upstream = nullptr;
};
}  // namespace

extern "C" __attribute__((visibility("default"))) ComponentResult TestComponent_Entry(ComponentParameters* p,
                                                                                     void* storage)
{
  auto* u = static_cast<Unit*>(storage);
  switch (p->what)
  {
    case kComponentOpenSelect:
    {
      auto* unit = new Unit;
      unit->ci = ComponentParamArg<ComponentInstance>(p, 0);
      SetComponentInstanceStorage(unit->ci, unit);
      return noErr;
    }
    case kComponentCloseSelect:
      delete u;
      return noErr;
    case kAudioUnitGetPropertySelect:
      // Only kPropBundle can be read; the bundle is looked up through
      // CFBundleGetBundleWithIdentifier as this shared object sees it.
      if (ComponentParamArg<AudioUnitPropertyID>(p, 0) != kPropBundle)
        return kAudioUnitErr_InvalidProperty;
      *ComponentParamArg<CFBundleRef*>(p, 3) = CFBundleGetBundleWithIdentifier(CFSTR("com.nubrik.loadtest"));
      return noErr;
    case kAudioUnitSetPropertySelect:
      if (ComponentParamArg<AudioUnitPropertyID>(p, 0) != kPropUpstream)
        return kAudioUnitErr_InvalidProperty;
      // The upstream unit is read from the data argument and kept without any check.
      u->upstream = *ComponentParamArg<const AudioUnit*>(p, 3);
      return noErr;
    // Setting a parameter stores nothing: it only posts a begin-gesture event for that id on this
    // instance, and the notify's status is the call's result.
    case kAudioUnitSetParameterSelect:
    {
      AudioUnitEvent ev{};
      ev.mEventType = kAudioUnitEvent_BeginParameterChangeGesture;
      ev.mArgument.mParameter =
          AudioUnitParameter{u->ci, ComponentParamArg<AudioUnitParameterID>(p, 0), kAudioUnitScope_Global, 0};
      return AUEventListenerNotify(nullptr, nullptr, &ev);
    }
    case kAudioUnitRenderSelect:
    {
      if (!u->upstream)
        return kAudioUnitErr_NoConnection;
      AudioUnitRenderActionFlags flags = 0;
      // Render pulls the whole block from upstream on bus 0 with fresh flags, and its status is
      // returned unchanged.
      return AudioUnitRender(u->upstream, &flags, ComponentParamArg<const AudioTimeStamp*>(p, 1), 0,
                             ComponentParamArg<UInt32>(p, 3), ComponentParamArg<AudioBufferList*>(p, 4));
    }
    // Every other selector, Initialize included, is refused with badComponentSelector.
    default:
      return badComponentSelector;
  }
}
