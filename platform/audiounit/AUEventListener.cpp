#include "platform/audiounit/PlatformLocal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

struct AUListenerBase
{
  AUEventListenerProc proc = nullptr;
  void* refCon = nullptr;
  std::atomic<bool> alive{true};
};

namespace
{
struct Registration
{
  std::shared_ptr<AUListenerBase> listener;
  void* object;
  AudioUnitEvent event;
};

using PropertyKey = std::pair<AudioUnit, AudioUnitPropertyID>;

// Listeners and their event types. Listeners are called with the mutex
// released, so they may call units that notify again.
struct EventRegistry
{
  std::mutex mutex;
  std::map<AUListenerBase*, std::shared_ptr<AUListenerBase>> listeners;
  std::vector<Registration> registrations;
  std::map<PropertyKey, int> propertyHooks;  // property registrations per unit and id
};

EventRegistry& Registry()
{
  static EventRegistry r;
  return r;
}

bool IsParameterEvent(AudioUnitEventType t) { return t <= kAudioUnitEvent_EndParameterChangeGesture; }

bool SameEventType(const AudioUnitEvent& a, const AudioUnitEvent& b)
{
  if (a.mEventType != b.mEventType)
    return false;
  if (IsParameterEvent(a.mEventType))
  {
    const AudioUnitParameter& x = a.mArgument.mParameter;
    const AudioUnitParameter& y = b.mArgument.mParameter;
    return x.mAudioUnit == y.mAudioUnit && x.mParameterID == y.mParameterID && x.mScope == y.mScope &&
           x.mElement == y.mElement;
  }
  const AudioUnitProperty& x = a.mArgument.mProperty;
  const AudioUnitProperty& y = b.mArgument.mProperty;
  return x.mAudioUnit == y.mAudioUnit && x.mPropertyID == y.mPropertyID && x.mScope == y.mScope &&
         x.mElement == y.mElement;
}

// Whether a registration (reg) wants an event that happened (ev).
bool Wants(const AudioUnitEvent& reg, const AudioUnitEvent& ev)
{
  if (reg.mEventType != ev.mEventType)
    return false;
  if (!IsParameterEvent(ev.mEventType))
    return SameEventType(reg, ev);
  const AudioUnitParameter& r = reg.mArgument.mParameter;
  const AudioUnitParameter& e = ev.mArgument.mParameter;
  return r.mAudioUnit == e.mAudioUnit && r.mScope == e.mScope && r.mElement == e.mElement &&
         (r.mParameterID == kAUParameterListener_AnyParameter || r.mParameterID == e.mParameterID);
}

void PropertyHook(void*, AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element)
{
  AudioUnitEvent ev{};
  ev.mEventType = kAudioUnitEvent_PropertyChange;
  ev.mArgument.mProperty = AudioUnitProperty{unit, id, scope, element};
  NubrikLocalEventListenerNotify(nullptr, nullptr, &ev);
}

// The registry's address tells this image's hooks apart from anyone else's.
void* HookUserData() { return &Registry(); }

void RemoveHooks(const std::vector<PropertyKey>& keys)
{
  for (const PropertyKey& k : keys)
    AudioUnitRemovePropertyListenerWithUserData(k.first, k.second, PropertyHook, HookUserData());
}

// Caller holds the mutex. Drops one property registration; true when it was
// the last one for that unit and id.
bool ReleaseHook(EventRegistry& r, const AudioUnitEvent& ev)
{
  const PropertyKey key{ev.mArgument.mProperty.mAudioUnit, ev.mArgument.mProperty.mPropertyID};
  auto it = r.propertyHooks.find(key);
  if (it == r.propertyHooks.end() || --it->second > 0)
    return false;
  r.propertyHooks.erase(it);
  return true;
}

UInt64 HostTimeNow()
{
  return UInt64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count());
}
}  // namespace

OSStatus AUEventListenerCreate(AUEventListenerProc inProc, void* inCallbackRefCon, CFRunLoopRef, CFStringRef, Float32,
                               Float32, AUEventListenerRef* outListener)
{
  if (!inProc || !outListener)
    return paramErr;
  auto l = std::make_shared<AUListenerBase>();
  l->proc = inProc;
  l->refCon = inCallbackRefCon;
  EventRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.listeners.emplace(l.get(), l);
  *outListener = l.get();
  return noErr;
}

OSStatus AUEventListenerAddEventType(AUEventListenerRef inListener, void* inObject, const AudioUnitEvent* inEvent)
{
  if (!inEvent || inEvent->mEventType > kAudioUnitEvent_PropertyChange)
    return paramErr;
  bool hook = false;
  {
    EventRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.listeners.find(inListener);
    if (it == r.listeners.end())
      return paramErr;
    r.registrations.push_back(Registration{it->second, inObject, *inEvent});
    if (inEvent->mEventType == kAudioUnitEvent_PropertyChange)
      hook = ++r.propertyHooks[{inEvent->mArgument.mProperty.mAudioUnit, inEvent->mArgument.mProperty.mPropertyID}] ==
             1;
  }
  // Outside the lock: the unit takes its own lock, under which it may notify.
  if (hook)
    AudioUnitAddPropertyListener(inEvent->mArgument.mProperty.mAudioUnit, inEvent->mArgument.mProperty.mPropertyID,
                                 PropertyHook, HookUserData());
  return noErr;
}

OSStatus AUEventListenerRemoveEventType(AUEventListenerRef inListener, void* inObject, const AudioUnitEvent* inEvent)
{
  if (!inEvent)
    return paramErr;
  std::vector<PropertyKey> unhook;
  {
    EventRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = std::find_if(r.registrations.begin(), r.registrations.end(), [&](const Registration& g) {
      return g.listener.get() == inListener && g.object == inObject && SameEventType(g.event, *inEvent);
    });
    if (it == r.registrations.end())
      return paramErr;
    const AudioUnitEvent ev = it->event;
    r.registrations.erase(it);
    if (ev.mEventType == kAudioUnitEvent_PropertyChange && ReleaseHook(r, ev))
      unhook.push_back({ev.mArgument.mProperty.mAudioUnit, ev.mArgument.mProperty.mPropertyID});
  }
  RemoveHooks(unhook);
  return noErr;
}

OSStatus AUListenerDispose(AUEventListenerRef inListener)
{
  std::vector<PropertyKey> unhook;
  {
    EventRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.listeners.find(inListener);
    if (it == r.listeners.end())
      return paramErr;
    it->second->alive = false;
    for (auto g = r.registrations.begin(); g != r.registrations.end();)
    {
      if (g->listener.get() != inListener)
      {
        ++g;
        continue;
      }
      if (g->event.mEventType == kAudioUnitEvent_PropertyChange && ReleaseHook(r, g->event))
        unhook.push_back({g->event.mArgument.mProperty.mAudioUnit, g->event.mArgument.mProperty.mPropertyID});
      g = r.registrations.erase(g);
    }
    // A delivery in progress keeps its own reference to the record.
    r.listeners.erase(it);
  }
  RemoveHooks(unhook);
  return noErr;
}

OSStatus NubrikLocalEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject,
                                        const AudioUnitEvent* event)
{
  if (!event)
    return paramErr;
  std::vector<std::pair<std::shared_ptr<AUListenerBase>, void*>> targets;
  {
    EventRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const Registration& g : r.registrations)
    {
      if (!Wants(g.event, *event))
        continue;
      if (g.listener.get() == sendingListener && (!sendingObject || g.object == sendingObject))
        continue;
      targets.emplace_back(g.listener, g.object);
    }
  }
  if (targets.empty())
    return noErr;
  AudioUnitParameterValue value = 0;
  if (event->mEventType == kAudioUnitEvent_ParameterValueChange)
  {
    const AudioUnitParameter& p = event->mArgument.mParameter;
    if (AudioUnitGetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement, &value) != noErr)
      value = 0;
  }
  const UInt64 now = HostTimeNow();
  for (const auto& t : targets)
    if (t.first->alive)
      t.first->proc(t.first->refCon, t.second, event, now, value);
  return noErr;
}

OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener, void* inSendingObject,
                               const AudioUnitEvent* inEvent)
{
  return NubrikPlatformCurrentServices()->mEventListenerNotify(inSendingListener, inSendingObject, inEvent);
}
