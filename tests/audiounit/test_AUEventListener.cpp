#include "platform/audiounit/NubrikPlatform.h"
#include "tests/audiounit/FakeUnit.h"
#include "tests/support/ThreadWait.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
struct Heard
{
  void* object;
  AudioUnitEventType type;
  AudioUnitParameterID id;  // parameter or property id
  AudioUnitParameterValue value;
};

void Record(void* refCon, void* object, const AudioUnitEvent* ev, UInt64, AudioUnitParameterValue value)
{
  const bool param = ev->mEventType != kAudioUnitEvent_PropertyChange;
  static_cast<std::vector<Heard>*>(refCon)->push_back(
      {object, ev->mEventType, param ? ev->mArgument.mParameter.mParameterID : ev->mArgument.mProperty.mPropertyID,
       value});
}

AudioUnitEvent ParamEvent(AudioUnit u, AudioUnitEventType type, AudioUnitParameterID id)
{
  AudioUnitEvent ev{};
  ev.mEventType = type;
  ev.mArgument.mParameter = AudioUnitParameter{u, id, kAudioUnitScope_Global, 0};
  return ev;
}

class Events : public ::testing::Test
{
protected:
  void SetUp() override
  {
    static Component c = [] {
      ComponentDescription d = fake::Description();
      return NubrikRegisterComponent(&d, fake::Entry, "Fake Unit");
    }();
    mUnit = OpenComponent(c);
    ASSERT_NE(mUnit, nullptr);
    ASSERT_EQ(AUEventListenerCreate(Record, &mHeard, CFRunLoopGetCurrent(), kCFRunLoopDefaultMode, 0.0f, 0.0f,
                                    &mListener),
              noErr);
  }
  void TearDown() override
  {
    AUListenerDispose(mListener);
    CloseComponent(mUnit);
  }
  AudioUnit mUnit = nullptr;
  AUEventListenerRef mListener = nullptr;
  std::vector<Heard> mHeard;
};
}  // namespace

TEST_F(Events, ParameterChangesAndGesturesReachMatchingRegistrations)
{
  int objA = 0, objB = 0;
  AudioUnitEvent change = ParamEvent(mUnit, kAudioUnitEvent_ParameterValueChange, fake::kGain);
  AudioUnitEvent begin = ParamEvent(mUnit, kAudioUnitEvent_BeginParameterChangeGesture, fake::kGain);
  ASSERT_EQ(AUEventListenerAddEventType(mListener, &objA, &change), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(mListener, &objB, &begin), noErr);

  // The unit notifies from inside its own call, holding its own lock; the
  // delivered value is read back from the unit.
  ASSERT_EQ(AudioUnitSetParameter(mUnit, fake::kGain, kAudioUnitScope_Global, 0, 0.25f, 0), noErr);
  ASSERT_EQ(AudioUnitSetParameter(mUnit, fake::kOther, kAudioUnitScope_Global, 0, 0.75f, 0), noErr);  // not registered
  ASSERT_EQ(AUEventListenerNotify(nullptr, nullptr, &begin), noErr);
  AudioUnitEvent end = ParamEvent(mUnit, kAudioUnitEvent_EndParameterChangeGesture, fake::kGain);
  ASSERT_EQ(AUEventListenerNotify(nullptr, nullptr, &end), noErr);  // not registered

  ASSERT_EQ(mHeard.size(), 2u);
  EXPECT_EQ(mHeard[0].object, &objA);
  EXPECT_EQ(mHeard[0].type, kAudioUnitEvent_ParameterValueChange);
  EXPECT_EQ(mHeard[0].value, 0.25f);
  EXPECT_EQ(mHeard[1].object, &objB);
  EXPECT_EQ(mHeard[1].type, kAudioUnitEvent_BeginParameterChangeGesture);

  // Removed registrations hear nothing more.
  ASSERT_EQ(AUEventListenerRemoveEventType(mListener, &objA, &change), noErr);
  EXPECT_EQ(AUEventListenerRemoveEventType(mListener, &objA, &change), paramErr);
  AudioUnitSetParameter(mUnit, fake::kGain, kAudioUnitScope_Global, 0, 0.5f, 0);
  EXPECT_EQ(mHeard.size(), 2u);
}

TEST_F(Events, AnyParameterAndSenderExclusion)
{
  AudioUnitEvent any = ParamEvent(mUnit, kAudioUnitEvent_ParameterValueChange, kAUParameterListener_AnyParameter);
  int obj = 0;
  ASSERT_EQ(AUEventListenerAddEventType(mListener, &obj, &any), noErr);
  AudioUnitSetParameter(mUnit, fake::kOther, kAudioUnitScope_Global, 0, 3.0f, 0);
  ASSERT_EQ(mHeard.size(), 1u);
  EXPECT_EQ(mHeard[0].id, fake::kOther);
  EXPECT_EQ(mHeard[0].value, 3.0f);

  // Another unit's events do not match.
  AudioUnitEvent foreign = ParamEvent(reinterpret_cast<AudioUnit>(&obj), kAudioUnitEvent_ParameterValueChange, 0);
  AUEventListenerNotify(nullptr, nullptr, &foreign);
  EXPECT_EQ(mHeard.size(), 1u);

  // The sender does not hear its own change; others do.
  std::vector<Heard> other;
  AUEventListenerRef second = nullptr;
  ASSERT_EQ(AUEventListenerCreate(Record, &other, nullptr, nullptr, 0, 0, &second), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(second, nullptr, &any), noErr);
  AudioUnitEvent change = ParamEvent(mUnit, kAudioUnitEvent_ParameterValueChange, fake::kGain);
  AUEventListenerNotify(mListener, nullptr, &change);
  EXPECT_EQ(mHeard.size(), 1u);
  EXPECT_EQ(other.size(), 1u);
  ASSERT_EQ(AUListenerDispose(second), noErr);
  EXPECT_EQ(AUListenerDispose(second), paramErr);
  AUEventListenerNotify(nullptr, nullptr, &change);
  EXPECT_EQ(other.size(), 1u);
  EXPECT_EQ(mHeard.size(), 2u);
}

TEST_F(Events, PropertyEventsComeFromTheUnitsOwnListeners)
{
  AudioUnitEvent prop{};
  prop.mEventType = kAudioUnitEvent_PropertyChange;
  prop.mArgument.mProperty = AudioUnitProperty{mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0};
  ASSERT_EQ(AUEventListenerAddEventType(mListener, nullptr, &prop), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(mListener, this, &prop), noErr);
  auto* unit = static_cast<fake::Unit*>(GetComponentInstanceStorage(mUnit));
  EXPECT_EQ(unit->listeners.size(), 1u);  // one hook per unit and property

  const Float64 rate = 48000;
  AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate, sizeof rate);
  ASSERT_EQ(mHeard.size(), 2u);
  EXPECT_EQ(mHeard[0].type, kAudioUnitEvent_PropertyChange);
  EXPECT_EQ(mHeard[0].id, kAudioUnitProperty_SampleRate);

  AUEventListenerRemoveEventType(mListener, nullptr, &prop);
  EXPECT_EQ(unit->listeners.size(), 1u);
  AUEventListenerRemoveEventType(mListener, this, &prop);
  EXPECT_EQ(unit->listeners.size(), 0u);  // the last registration takes the hook away
}

namespace
{
std::vector<const AudioUnitEvent*> gRouted;
OSStatus RoutedNotify(AUEventListenerRef, void*, const AudioUnitEvent* ev)
{
  gRouted.push_back(ev);
  return noErr;
}
CFBundleRef RoutedBundle(CFStringRef) { return reinterpret_cast<CFBundleRef>(&gRouted); }
CFBundleRef RoutedMain() { return nullptr; }
}  // namespace

TEST_F(Events, AttachedServicesReceiveTheComponentsCalls)
{
  gRouted.clear();  // a repeated run starts from nothing routed
  const NubrikPlatformServices host = {sizeof(NubrikPlatformServices), RoutedBundle, RoutedMain, RoutedNotify,
                                       nullptr};
  NubrikPlatformAttach(&host);
  AudioUnitEvent change = ParamEvent(mUnit, kAudioUnitEvent_ParameterValueChange, fake::kGain);
  AUEventListenerAddEventType(mListener, nullptr, &change);
  AudioUnitSetParameter(mUnit, fake::kGain, kAudioUnitScope_Global, 0, 0.5f, 0);
  EXPECT_EQ(gRouted.size(), 1u);
  EXPECT_TRUE(mHeard.empty());  // went to the attached table, not the local registry
  EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("x")), reinterpret_cast<CFBundleRef>(&gRouted));

  // A table of an older, shorter layout is ignored; null detaches.
  const NubrikPlatformServices shortTable = {4, RoutedBundle, RoutedMain, RoutedNotify, nullptr};
  NubrikPlatformAttach(&shortTable);
  EXPECT_EQ(NubrikPlatformCurrentServices(), NubrikPlatformLocalServices());
  NubrikPlatformAttach(nullptr);
  AudioUnitSetParameter(mUnit, fake::kGain, kAudioUnitScope_Global, 0, 0.5f, 0);
  EXPECT_EQ(gRouted.size(), 1u);
  EXPECT_EQ(mHeard.size(), 1u);
}

// Listeners called on other threads: a listener's owner frees what its proc
// uses once AUListenerDispose returns.
namespace
{
using ListenerThreads = Events;

// Runs `work` on a thread of its own; false when it has not finished by the
// deadline (a deadlock), and then the thread is left behind, holding only
// what `work` owns.
bool FinishesOnItsOwnThread(std::function<void()> work)
{
  auto done = std::make_shared<threadwait::Gate>();
  std::thread t([work = std::move(work), done] {
    work();
    done->Open();
  });
  if (!done->Wait())
  {
    t.detach();
    return false;
  }
  t.join();
  return true;
}

// The first call waits in the proc until released; later ones only count.
struct Held
{
  std::atomic<bool> holdNext{true};
  std::atomic<int> calls{0};
  threadwait::Gate entered;
  threadwait::Gate release;
  std::atomic<bool> released{false};  // the held call saw the release in time
  std::atomic<bool> returned{false};  // the held call is over
};

void HeldProc(void* refCon, void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue)
{
  auto* h = static_cast<Held*>(refCon);
  ++h->calls;
  if (!h->holdNext.exchange(false))
    return;
  h->entered.Open();
  h->released = h->release.Wait();
  h->returned = true;
}
}  // namespace

TEST_F(ListenerThreads, DisposeWaitsForACallUnderWayOnAnotherThread)
{
  Held held;
  AUEventListenerRef listener = nullptr;
  ASSERT_EQ(AUEventListenerCreate(HeldProc, &held, nullptr, nullptr, 0, 0, &listener), noErr);
  const AudioUnitEvent begin = ParamEvent(mUnit, kAudioUnitEvent_BeginParameterChangeGesture, fake::kGain);
  ASSERT_EQ(AUEventListenerAddEventType(listener, nullptr, &begin), noErr);

  std::thread notifier([&] { AUEventListenerNotify(nullptr, nullptr, &begin); });
  const bool entered = held.entered.Wait();

  // Once an event no longer reaches the listener, dispose has marked it dead;
  // the call that was under way still holds it, so it has not returned.
  std::atomic<bool> disposed{false};
  bool dead = false, returnedEarly = false;
  std::thread releaser([&] {
    dead = threadwait::Until([&] {
      const int before = held.calls.load();
      AUEventListenerNotify(nullptr, nullptr, &begin);
      return held.calls.load() == before;
    });
    returnedEarly = disposed.load();
    held.release.Open();
  });
  EXPECT_EQ(AUListenerDispose(listener), noErr);
  disposed = true;
  const bool over = held.returned.load();
  releaser.join();
  notifier.join();

  EXPECT_TRUE(entered);
  EXPECT_TRUE(dead);
  EXPECT_FALSE(returnedEarly) << "dispose returned while a call was under way";
  EXPECT_TRUE(over) << "the call went on after dispose returned";
  EXPECT_TRUE(held.released);
}

namespace
{
// Counts who is in the proc and who came in once the owner saw dispose return.
struct Watched
{
  std::atomic<int> inside{0};
  std::atomic<int> calls{0};
  std::atomic<bool> disposed{false};
  std::atomic<int> late{0};
};

void WatchedProc(void* refCon, void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue)
{
  auto* w = static_cast<Watched*>(refCon);
  ++w->inside;
  if (w->disposed)
    ++w->late;
  ++w->calls;
  std::this_thread::yield();  // a while in the proc, for dispose to meet
  --w->inside;
}
}  // namespace

TEST_F(ListenerThreads, NoCallIsUnderWayOrStartsOnceDisposeReturns)
{
  const AudioUnitEvent begin = ParamEvent(mUnit, kAudioUnitEvent_BeginParameterChangeGesture, fake::kGain);
  constexpr int kRounds = 40;
  constexpr size_t kNotifiers = 3;
  for (int round = 0; round < kRounds; ++round)
  {
    Watched watched;
    AUEventListenerRef listener = nullptr;
    ASSERT_EQ(AUEventListenerCreate(WatchedProc, &watched, nullptr, nullptr, 0, 0, &listener), noErr);
    ASSERT_EQ(AUEventListenerAddEventType(listener, nullptr, &begin), noErr);

    std::atomic<bool> stop{false};
    std::array<std::atomic<long>, kNotifiers> sent{};
    std::vector<std::thread> notifiers;
    for (size_t k = 0; k < kNotifiers; ++k)
      notifiers.emplace_back([&, k] {
        while (!stop)
        {
          AUEventListenerNotify(nullptr, nullptr, &begin);
          ++sent[k];
        }
      });
    const bool called = threadwait::Until([&] { return watched.calls.load() >= 30; });
    EXPECT_EQ(AUListenerDispose(listener), noErr);
    const int insideAtReturn = watched.inside.load();
    watched.disposed = true;
    // Every notifier goes round twice more, so a delivery that had picked the
    // listener before dispose has ended.
    std::array<long, kNotifiers> mark{};
    for (size_t k = 0; k < kNotifiers; ++k)
      mark[k] = sent[k].load();
    const bool wentOn = threadwait::Until([&] {
      for (size_t k = 0; k < kNotifiers; ++k)
        if (sent[k].load() < mark[k] + 2)
          return false;
      return true;
    });
    stop = true;
    for (std::thread& t : notifiers)
      t.join();

    ASSERT_TRUE(called) << "round " << round;
    ASSERT_TRUE(wentOn) << "round " << round;
    ASSERT_EQ(insideAtReturn, 0) << "a call was under way when dispose returned, round " << round;
    ASSERT_EQ(watched.late.load(), 0) << "a call started after dispose returned, round " << round;
  }
}

namespace
{
// A listener whose proc disposes a listener (its own or another), and what
// it saw then.
struct Disposer
{
  AUEventListenerRef self = nullptr;
  AUEventListenerRef target = nullptr;
  std::atomic<int> calls{0};
  std::atomic<OSStatus> status{1};
  Held* other = nullptr;                      // a call of the target held on another thread
  std::atomic<bool> otherOverAtReturn{false};  // whether it was over when dispose returned
};

void DisposerProc(void* refCon, void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue)
{
  auto* d = static_cast<Disposer*>(refCon);
  if (++d->calls > 1)
    return;
  d->status = AUListenerDispose(d->target ? d->target : d->self);
  if (d->other)
    d->otherOverAtReturn = d->other->returned.load();
}

void CountProc(void* refCon, void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue)
{
  ++*static_cast<std::atomic<int>*>(refCon);
}
}  // namespace

TEST_F(ListenerThreads, AProcMayDisposeItsOwnListenerOrOneLaterInTheSameDelivery)
{
  const AudioUnitEvent begin = ParamEvent(mUnit, kAudioUnitEvent_BeginParameterChangeGesture, fake::kGain);
  auto own = std::make_shared<Disposer>();
  ASSERT_EQ(AUEventListenerCreate(DisposerProc, own.get(), nullptr, nullptr, 0, 0, &own->self), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(own->self, nullptr, &begin), noErr);
  ASSERT_TRUE(FinishesOnItsOwnThread([own, begin] { AUEventListenerNotify(nullptr, nullptr, &begin); }))
      << "a proc that disposes its own listener does not return";
  EXPECT_EQ(own->status.load(), noErr);
  AUEventListenerNotify(nullptr, nullptr, &begin);
  EXPECT_EQ(own->calls.load(), 1);

  // The first listener of a delivery disposes the second, which is then not
  // called, although the delivery had picked it.
  auto first = std::make_shared<Disposer>();
  auto secondCalls = std::make_shared<std::atomic<int>>(0);
  ASSERT_EQ(AUEventListenerCreate(DisposerProc, first.get(), nullptr, nullptr, 0, 0, &first->self), noErr);
  ASSERT_EQ(AUEventListenerCreate(CountProc, secondCalls.get(), nullptr, nullptr, 0, 0, &first->target), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(first->self, nullptr, &begin), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(first->target, nullptr, &begin), noErr);
  ASSERT_TRUE(FinishesOnItsOwnThread([first, begin] { AUEventListenerNotify(nullptr, nullptr, &begin); }));
  EXPECT_EQ(first->status.load(), noErr);
  EXPECT_EQ(secondCalls->load(), 0);
  EXPECT_EQ(AUListenerDispose(first->self), noErr);
}

TEST_F(ListenerThreads, AProcDisposingAListenerItsThreadIsCallingWaitsOnlyForOtherThreads)
{
  // One thread's call of the held listener waits in its proc; another
  // thread's delivery has picked the held listener too, and its first proc
  // disposes it.
  const AudioUnitEvent begin = ParamEvent(mUnit, kAudioUnitEvent_BeginParameterChangeGesture, fake::kGain);
  const AudioUnitEvent end = ParamEvent(mUnit, kAudioUnitEvent_EndParameterChangeGesture, fake::kGain);
  auto held = std::make_shared<Held>();
  auto d = std::make_shared<Disposer>();
  d->other = held.get();
  ASSERT_EQ(AUEventListenerCreate(HeldProc, held.get(), nullptr, nullptr, 0, 0, &d->target), noErr);
  ASSERT_EQ(AUEventListenerCreate(DisposerProc, d.get(), nullptr, nullptr, 0, 0, &d->self), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(d->target, nullptr, &begin), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(d->self, nullptr, &end), noErr);
  ASSERT_EQ(AUEventListenerAddEventType(d->target, nullptr, &end), noErr);

  std::thread holder([held, begin] { AUEventListenerNotify(nullptr, nullptr, &begin); });
  const bool entered = held->entered.Wait();
  std::thread disposing([d, end] { AUEventListenerNotify(nullptr, nullptr, &end); });
  // Dispose has marked the held listener dead once it hears nothing more.
  int callsWhenDead = 0;
  const bool dead = threadwait::Until([&] {
    callsWhenDead = held->calls.load();
    AUEventListenerNotify(nullptr, nullptr, &begin);
    return held->calls.load() == callsWhenDead;
  });
  const bool disposedEarly = d->status.load() != 1;
  held->release.Open();
  holder.join();
  const bool finished = threadwait::Until([&] { return d->status.load() != 1; });
  if (finished)
    disposing.join();
  else
    disposing.detach();  // deadlocked; it holds only what it owns

  EXPECT_TRUE(entered);
  EXPECT_TRUE(dead);
  EXPECT_FALSE(disposedEarly) << "dispose returned while another thread's call was under way";
  ASSERT_TRUE(finished) << "dispose waited for a call on its own thread";
  EXPECT_EQ(d->status.load(), noErr);
  EXPECT_TRUE(d->otherOverAtReturn);
  EXPECT_EQ(held->calls.load(), callsWhenDead) << "the delivery called the listener after disposing it";
  EXPECT_EQ(AUListenerDispose(d->self), noErr);
}
