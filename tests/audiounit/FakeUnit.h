/*
 * Implements a minimal in-process effect component for tests, with Entry as the single dispatcher
 * the component manager calls with a selector and packed arguments. Open makes a Unit and stores
 * it as the instance storage, which later calls receive as storage; Close deletes it and bumps a
 * process-wide counter, and FailOpen makes Open fail on demand. Every other selector runs under
 * the unit's recursive mutex and goes to GetProperty, SetProperty, Render or inline parameter and
 * listener handling. Setting a parameter posts a value-change event through AUEventListenerNotify,
 * while setting a property calls the unit's own registered listeners through Tell.
 */
#pragma once

// A tiny effect component for the tests: one gain parameter, a sample rate
// property, a render callback input, property listeners. Its entry unpacks
// every call by the documented convention.

#include "platform/audiounit/AudioUnitUtilities.h"

#include <mutex>
#include <utility>
#include <vector>

namespace fake
{
// Returned unchanged as the result of the version selector.
constexpr UInt32 kVersion = 0x030205;
constexpr AudioUnitParameterID kGain = 0;
constexpr AudioUnitParameterID kOther = 1;

struct Unit
{
  // The instance handle that property and parameter events name as their source.
  ComponentInstance ci = nullptr;
  // Recursive so that code called under the lock on the same thread, such as a listener run by
  // Tell, can call back into the unit without deadlocking.
  std::recursive_mutex mutex;
  Float64 sampleRate = 44100.0;
  // Gain starts at 1.0, so Render leaves the input unchanged until it is set; the second parameter
  // is stored but never used in rendering.
  AudioUnitParameterValue params[2] = {1.0f, 0.0f};
  // Empty until the render callback property is set; until then Render skips the pull and scales
  // whatever the buffers already hold.
  AURenderCallbackStruct input{};
  // Entries are appended without a duplicate check, so one proc and refCon pair registered twice
  // is called twice.
  std::vector<std::pair<AudioUnitPropertyID, std::pair<AudioUnitPropertyListenerProc, void*>>> listeners;
  bool initialized = false;
};

// A function-local static shared by every unit in the process, so tests compare it before and
// after a close.
inline int& Closes()
{
  static int n = 0;
  return n;
}

// Stays set until a test clears it, failing each open meanwhile.
inline bool& FailOpen()
{
  static bool fail = false;
  return fail;
}

// Calls every listener registered for this property, in registration order, always with element 0.
inline void Tell(Unit* u, AudioUnitPropertyID id, AudioUnitScope scope)
{
  for (const auto& l : u->listeners)
    if (l.first == id)
      l.second.first(l.second.second, u->ci, id, scope, 0);
}

// Only the global sample rate exists; size and data are filled independently, so GetPropertyInfo
// passes null data to learn the size alone.
inline ComponentResult GetProperty(Unit* u, AudioUnitPropertyID id, AudioUnitScope scope, void* data, UInt32* size)
{
  if (id != kAudioUnitProperty_SampleRate || scope != kAudioUnitScope_Global)
    return kAudioUnitErr_InvalidProperty;
  if (size)
    *size = sizeof(Float64);
  if (data)
    *static_cast<Float64*>(data) = u->sampleRate;
  return noErr;
}

inline ComponentResult SetProperty(Unit* u, AudioUnitPropertyID id, AudioUnitScope scope, const void* data,
                                   UInt32 size)
{
  Tell(u, id, scope);
  // The sample rate is accepted in any scope, provided the size is exactly one Float64.
  if (id == kAudioUnitProperty_SampleRate && size == sizeof(Float64) && data)
  {
    u->sampleRate = *static_cast<const Float64*>(data);
    return noErr;
  }
  if (id == kAudioUnitProperty_SetRenderCallback && scope == kAudioUnitScope_Input &&
      size == sizeof(AURenderCallbackStruct) && data)
  {
    u->input = *static_cast<const AURenderCallbackStruct*>(data);
    return noErr;
  }
  return kAudioUnitErr_InvalidProperty;
}

// Pulls the input into ioData and applies the gain.
inline ComponentResult Render(Unit* u, AudioUnitRenderActionFlags*, const AudioTimeStamp* ts, UInt32 bus,
                              UInt32 frames, AudioBufferList* io)
{
  // Only bus 0 renders; a missing timestamp or buffer list is refused before any input is pulled.
  if (!ts || !io || bus != 0)
    return kAudioUnitErr_InvalidPropertyValue;
  if (u->input.inputProc)
  {
    AudioUnitRenderActionFlags flags = 0;
    // An input error is returned as-is, before any gain is applied.
    if (OSStatus err = u->input.inputProc(u->input.inputProcRefCon, &flags, ts, 0, frames, io))
      return err;
  }
  // Each buffer is treated as Float32 samples and its first frames values are scaled.
  for (UInt32 b = 0; b < io->mNumberBuffers; ++b)
  {
    auto* d = static_cast<Float32*>(io->mBuffers[b].mData);
    for (UInt32 i = 0; i < frames; ++i)
      d[i] *= u->params[kGain];
  }
  return noErr;
}

inline ComponentResult Entry(ComponentParameters* p, void* storage)
{
  auto* u = static_cast<Unit*>(storage);
  switch (p->what)
  {
    // Open, Close, CanDo and Version are answered before the storage check and the lock, since
    // Open runs before any storage exists.
    case kComponentOpenSelect:
    {
      if (FailOpen())
        return memFullErr;
      auto* unit = new Unit;
      unit->ci = ComponentParamArg<ComponentInstance>(p, 0);
      SetComponentInstanceStorage(unit->ci, unit);
      return noErr;
    }
    case kComponentCloseSelect:
      ++Closes();
      delete u;
      return noErr;
    case kComponentCanDoSelect:
    {
      const auto s = ComponentParamArg<SInt16>(p, 0);
      // The bool becomes 1 for Initialize and Render and 0 for any other selector.
      return s == kAudioUnitInitializeSelect || s == kAudioUnitRenderSelect;
    }
    case kComponentVersionSelect:
      return ComponentResult(kVersion);
    default:
      break;
  }
  // Every selector below needs the unit; null storage yields badComponentInstance.
  if (!u)
    return badComponentInstance;
  std::lock_guard<std::recursive_mutex> lock(u->mutex);
  switch (p->what)
  {
    case kAudioUnitInitializeSelect:
      u->initialized = true;
      return noErr;
    case kAudioUnitGetPropertyInfoSelect:
      return GetProperty(u, ComponentParamArg<AudioUnitPropertyID>(p, 0), ComponentParamArg<AudioUnitScope>(p, 1),
                         nullptr, ComponentParamArg<UInt32*>(p, 3));
    case kAudioUnitGetPropertySelect:
      return GetProperty(u, ComponentParamArg<AudioUnitPropertyID>(p, 0), ComponentParamArg<AudioUnitScope>(p, 1),
                         ComponentParamArg<void*>(p, 3), ComponentParamArg<UInt32*>(p, 4));
    case kAudioUnitSetPropertySelect:
      return SetProperty(u, ComponentParamArg<AudioUnitPropertyID>(p, 0), ComponentParamArg<AudioUnitScope>(p, 1),
                         ComponentParamArg<const void*>(p, 3), ComponentParamArg<UInt32>(p, 4));
    case kAudioUnitGetParameterSelect:
    {
      const auto id = ComponentParamArg<AudioUnitParameterID>(p, 0);
      auto* out = ComponentParamArg<AudioUnitParameterValue*>(p, 3);
      // id > kOther rejects every id from 2 up, keeping params[id] in range; a null out pointer is
      // refused as well.
      if (id > kOther || ComponentParamArg<AudioUnitScope>(p, 1) != kAudioUnitScope_Global || !out)
        return kAudioUnitErr_InvalidParameter;
      *out = u->params[id];
      return noErr;
    }
    case kAudioUnitSetParameterSelect:
    {
      const auto id = ComponentParamArg<AudioUnitParameterID>(p, 0);
      if (id > kOther || ComponentParamArg<AudioUnitScope>(p, 1) != kAudioUnitScope_Global)
        return kAudioUnitErr_InvalidParameter;
      u->params[id] = ComponentParamArg<AudioUnitParameterValue>(p, 3);
      // Tell the host, as a binding does for an edit in its editor.
      AudioUnitEvent ev{};
      ev.mEventType = kAudioUnitEvent_ParameterValueChange;
      ev.mArgument.mParameter = AudioUnitParameter{u->ci, id, kAudioUnitScope_Global, 0};
      // The notify's status becomes the result of the set parameter call, and it is sent while the
      // unit's lock is still held.
      return AUEventListenerNotify(nullptr, nullptr, &ev);
    }
    case kAudioUnitAddPropertyListenerSelect:
      u->listeners.push_back({ComponentParamArg<AudioUnitPropertyID>(p, 0),
                              {ComponentParamArg<AudioUnitPropertyListenerProc>(p, 1),
                               ComponentParamArg<void*>(p, 2)}});
      return noErr;
    case kAudioUnitRemovePropertyListenerWithUserDataSelect:
      // Only the first entry matching property, proc and refCon is erased, so a pair added twice
      // needs two removals; noErr comes back even when nothing matched.
      for (auto it = u->listeners.begin(); it != u->listeners.end(); ++it)
        if (it->first == ComponentParamArg<AudioUnitPropertyID>(p, 0) &&
            it->second.first == ComponentParamArg<AudioUnitPropertyListenerProc>(p, 1) &&
            it->second.second == ComponentParamArg<void*>(p, 2))
        {
          u->listeners.erase(it);
          break;
        }
      return noErr;
    case kAudioUnitRenderSelect:
      return Render(u, ComponentParamArg<AudioUnitRenderActionFlags*>(p, 0),
                    ComponentParamArg<const AudioTimeStamp*>(p, 1), ComponentParamArg<UInt32>(p, 2),
                    ComponentParamArg<UInt32>(p, 3), ComponentParamArg<AudioBufferList*>(p, 4));
    default:
      // Any selector not listed, Uninitialize included, is refused.
      return badComponentSelector;
  }
}

inline ComponentDescription Description()
{
  // An effect description that tests use to register the component and find it again.
  return ComponentDescription{kAudioUnitType_Effect, NubrikFourCC("Fk01"), NubrikFourCC("Test"), 0, 0};
}
}  // namespace fake
