#include "platform/audiounit/NubrikPlatform.h"
#include "tests/audiounit/FakeUnit.h"

#include <gtest/gtest.h>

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
