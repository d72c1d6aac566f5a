#include "platform/audiounit/PlatformLocal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct AUListenerBase
{
  AUEventListenerProc proc = nullptr;
  void* refCon = nullptr;
  std::atomic<bool> alive{true};
  // Deliveries that picked this listener and are not done with it yet. Taken
  // under the registry mutex while it is registered, so none is taken after
  // dispose; dispose waits on `drained` (with that mutex) for the others.
  std::atomic<int> pending{0};
  std::condition_variable drained;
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

using Target = std::pair<std::shared_ptr<AUListenerBase>, void*>;

// A notification under way, with targets. Targets from `next` on still hold
// their pending count, so a dispose on the same thread knows which of the
// counts are its own (a listener may notify again, or dispose itself).
// `next` is only touched by its own thread; the links only under the
// registry mutex.
struct Delivery
{
  const std::vector<Target>* targets = nullptr;
  size_t next = 0;
  std::thread::id thread;
  Delivery* prev = nullptr;
  Delivery* after = nullptr;
};

// Listeners and their event types. Listeners are called with the mutex
// released, so they may call units that notify again.
struct EventRegistry
{
  std::mutex mutex;
  std::map<AUListenerBase*, std::shared_ptr<AUListenerBase>> listeners;
  std::vector<Registration> registrations;
  std::map<PropertyKey, int> propertyHooks;  // property registrations per unit and id
  // Every thread's deliveries that have targets. Kept here rather than in a
  // thread_local: in a loaded plug-in, that allocates on a thread's first
  // use, which may be the audio thread's.
  Delivery* deliveries = nullptr;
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

// Caller holds the registry mutex.
int PendingOnThisThread(const EventRegistry& r, const AUListenerBase* l)
{
  const std::thread::id self = std::this_thread::get_id();
  int n = 0;
  for (const Delivery* d = r.deliveries; d; d = d->after)
    if (d->thread == self)
      for (size_t i = d->next; i < d->targets->size(); ++i)
        n += (*d->targets)[i].first.get() == l ? 1 : 0;
  return n;
}

// The mutex only when a dispose may be waiting: the count falls first, so a
// dispose that marks the listener dead after this reads alive sees it fallen.
void Release(AUListenerBase& l)
{
  l.pending.fetch_sub(1);
  if (!l.alive)
  {
    std::lock_guard<std::mutex> lock(Registry().mutex);
    l.drained.notify_all();
  }
}

// One notification's targets; whatever it has not called yet gives its count
// back when it ends.
class DeliveryScope
{
public:
  explicit DeliveryScope(const std::vector<Target>& targets) { mDelivery.targets = &targets; }
  ~DeliveryScope()
  {
    while (Next())
      Done();
    if (!mRegistry)
      return;
    std::lock_guard<std::mutex> lock(mRegistry->mutex);
    (mDelivery.prev ? mDelivery.prev->after : mRegistry->deliveries) = mDelivery.after;
    if (mDelivery.after)
      mDelivery.after->prev = mDelivery.prev;
  }
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;

  // Caller holds the registry mutex, under which the targets took their
  // counts: from here a dispose on this thread sees which are its own.
  void Enter(EventRegistry& r)
  {
    mRegistry = &r;
    mDelivery.thread = std::this_thread::get_id();
    mDelivery.after = r.deliveries;
    if (r.deliveries)
      r.deliveries->prev = &mDelivery;
    r.deliveries = &mDelivery;
  }

  const Target* Next() const
  {
    return mDelivery.next < mDelivery.targets->size() ? &(*mDelivery.targets)[mDelivery.next] : nullptr;
  }
  void Done() { Release(*(*mDelivery.targets)[mDelivery.next++].first); }

private:
  Delivery mDelivery;
  EventRegistry* mRegistry = nullptr;
};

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
    std::unique_lock<std::mutex> lock(r.mutex);
    auto it = r.listeners.find(inListener);
    if (it == r.listeners.end())
      return paramErr;
    const std::shared_ptr<AUListenerBase> listener = it->second;
    listener->alive = false;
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
    r.listeners.erase(it);
    // Calls on other threads finish before the owner frees what the proc
    // uses. This thread's own (a proc disposing its listener) cannot be
    // waited for; being dead, the listener is called no more.
    const int own = PendingOnThisThread(r, listener.get());
    listener->drained.wait(lock, [&] { return listener->pending.load() == own; });
  }
  RemoveHooks(unhook);
  return noErr;
}

OSStatus NubrikLocalEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject,
                                        const AudioUnitEvent* event)
{
  if (!event)
    return paramErr;
  std::vector<Target> targets;
  DeliveryScope delivery(targets);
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
      ++g.listener->pending;
    }
    if (!targets.empty())
      delivery.Enter(r);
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
  while (const Target* t = delivery.Next())
  {
    // A proc called before may have disposed this listener.
    if (t->first->alive)
      t->first->proc(t->first->refCon, t->second, event, now, value);
    delivery.Done();
  }
  return noErr;
}

OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener, void* inSendingObject,
                               const AudioUnitEvent* inEvent)
{
  return NubrikPlatformCurrentServices()->mEventListenerNotify(inSendingListener, inSendingObject, inEvent);
}
