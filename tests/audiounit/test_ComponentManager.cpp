/*
 * Tests the component manager emulation: how call arguments are packed into and read from
 * ComponentParameters words, and the order in which host wrappers pack them. It also covers
 * description matching in FindNextComponent and CountComponents, and an instance of the fake unit
 * from open through property, parameter and render calls to close. The fake component is
 * registered lazily once and shared by every test that opens it. A recording entry copies each
 * call other than open and close into the global gLastCall so tests can compare its words.
 */
#include "tests/audiounit/FakeUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The static initializer registers on the first call only, so every caller gets the same Component
// and no duplicates are added.
Component FakeComponent()
{
  static Component c = [] {
    ComponentDescription d = fake::Description();
    return NubrikRegisterComponent(&d, fake::Entry, "Fake Unit");
  }();
  return c;
}

class OpenFakeUnit : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // An ASSERT failure here skips the test body; TearDown then closes only a unit that was
    // opened.
    ASSERT_EQ(OpenAComponent(FakeComponent(), &mUnit), noErr);
    ASSERT_NE(mUnit, nullptr);
  }
  void TearDown() override
  {
    if (mUnit)
    {
      EXPECT_EQ(CloseComponent(mUnit), noErr);
    }
  }
  AudioUnit mUnit = nullptr;
};

// Zeroed before each recorded call, so a wrapper that never reached the entry leaves a selector
// and count that fail the checks.
ComponentParameters gLastCall{};

// Records every call but Open and Close.
ComponentResult RecordingEntry(ComponentParameters* p, void*)
{
  if (p->what != kComponentOpenSelect && p->what != kComponentCloseSelect)
    gLastCall = *p;
  return noErr;
}
}  // namespace

TEST(ComponentParameters, ArgumentsRoundTripFirstArgumentFirst)
{
  int target = 0;
  // Six arguments of different types, each packed into one long word in call order: the block is 6
  // * sizeof(long) bytes and index 0 is the UInt32.
  const ComponentParameters p = ComponentParamsMake(kAudioUnitSetParameterSelect, UInt32(0xFFFFFFFFu), SInt32(-7),
                                                    Float32(-3.75f), &target, SInt16(-3), Float64(0.1));
  EXPECT_EQ(p.what, kAudioUnitSetParameterSelect);
  EXPECT_EQ(p.paramSize, 6 * sizeof(long));
  EXPECT_EQ(ComponentParamCount(&p), 6);
  EXPECT_EQ(ComponentParamArg<UInt32>(&p, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ComponentParamArg<SInt32>(&p, 1), -7);
  EXPECT_EQ(ComponentParamArg<Float32>(&p, 2), -3.75f);
  EXPECT_EQ(ComponentParamArg<int*>(&p, 3), &target);
  EXPECT_EQ(ComponentParamArg<SInt16>(&p, 4), -3);
  EXPECT_EQ(ComponentParamArg<Float64>(&p, 5), 0.1);
  // Missing arguments read as zero, never past the block.
  EXPECT_EQ(ComponentParamArg<int*>(&p, 6), nullptr);
  EXPECT_EQ(ComponentParamArg<UInt32>(&p, -1), 0u);
  EXPECT_EQ(ComponentParamArg<UInt32>(&p, 99), 0u);
}

TEST(ComponentParameters, FloatBitsSurviveTheWord)
{
  // Covers negative zero, a subnormal, the largest finite value and a fraction with no exact
  // binary form.
  for (Float32 v : {0.0f, -0.0f, 1e-40f, std::numeric_limits<Float32>::max(), -1.0f / 3.0f})
  {
    const long w = ComponentParamPack(v);
    const Float32 back = ComponentParamUnpack<Float32>(w);
    // The sign bit catches -0.0 coming back as +0.0, which EXPECT_EQ alone accepts since the two
    // compare equal.
    EXPECT_EQ(std::signbit(back), std::signbit(v));
    EXPECT_EQ(back, v);
  }
  // NaN never compares equal, so it is checked with isnan.
  EXPECT_TRUE(std::isnan(ComponentParamUnpack<Float32>(ComponentParamPack(std::nanf("")))));
}

// Do-nothing callbacks; only their addresses matter, as expected argument words.
void NoteListener(void*, AudioUnit, AudioUnitPropertyID, AudioUnitScope, AudioUnitElement) {}
OSStatus NoteRender(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32, AudioBufferList*)
{
  return noErr;
}

TEST(ComponentParameters, HostWrappersPackInPublicArgumentOrder)
{
  ComponentDescription d{NubrikFourCC("recd"), NubrikFourCC("recd"), NubrikFourCC("Test"), 0, 0};
  Component c = NubrikRegisterComponent(&d, RecordingEntry, "recorder");
  AudioUnit u = OpenComponent(c);
  ASSERT_NE(u, nullptr);

  UInt32 size = 0;
  Boolean writable = 0;
  Float64 data = 0;
  AudioUnitParameterValue value = 0;
  AudioUnitRenderActionFlags flags = 0;
  AudioTimeStamp ts{};
  AudioBufferListN<1> list;
  AudioUnitParameterEvent events[2]{};
  // Packs a value as the wrappers do, giving the expected word for a pointer or float.
  auto w = [](auto x) { return ComponentParamPack(x); };
  struct Case
  {
    // A plain function pointer, so the case lambdas cannot capture; the pointers they need travel
    // in a Ctx through the void* argument.
    OSStatus (*call)(AudioUnit, void*);
    SInt16 selector;
    // Expected words in public argument order after the unit, which is not itself a word:
    // AudioUnitSetParameter(u, 5, 0, 1, -2.5f, 64) gives 5, 0, 1, the packed -2.5f and 64.
    std::vector<long> words;
  };
  struct Ctx
  {
    UInt32* size;
    Boolean* writable;
    Float64* data;
    AudioUnitParameterValue* value;
    AudioUnitRenderActionFlags* flags;
    AudioTimeStamp* ts;
    AudioBufferList* list;
    AudioUnitParameterEvent* events;
  } ctx{&size, &writable, &data, &value, &flags, &ts, list.get(), events};
  const Case cases[] = {
      {[](AudioUnit u, void*) { return AudioUnitInitialize(u); }, kAudioUnitInitializeSelect, {}},
      {[](AudioUnit u, void* x) {
         auto* c = static_cast<Ctx*>(x);
         return AudioUnitGetPropertyInfo(u, 8, 1, 3, c->size, c->writable);
       },
       kAudioUnitGetPropertyInfoSelect,
       {8, 1, 3, w(&size), w(&writable)}},
      {[](AudioUnit u, void* x) {
         auto* c = static_cast<Ctx*>(x);
         return AudioUnitGetProperty(u, 2, 0, 0, c->data, c->size);
       },
       kAudioUnitGetPropertySelect,
       {2, 0, 0, w(&data), w(&size)}},
      {[](AudioUnit u, void* x) { return AudioUnitSetProperty(u, 2, 0, 0, static_cast<Ctx*>(x)->data, 8); },
       kAudioUnitSetPropertySelect,
       {2, 0, 0, w(&data), 8}},
      {[](AudioUnit u, void* x) { return AudioUnitGetParameter(u, 5, 0, 1, static_cast<Ctx*>(x)->value); },
       kAudioUnitGetParameterSelect,
       {5, 0, 1, w(&value)}},
      {[](AudioUnit u, void*) { return AudioUnitSetParameter(u, 5, 0, 1, -2.5f, 64); },
       kAudioUnitSetParameterSelect,
       {5, 0, 1, w(-2.5f), 64}},
      {[](AudioUnit u, void*) { return AudioUnitReset(u, 0, 0); }, kAudioUnitResetSelect, {0, 0}},
      {[](AudioUnit u, void*) { return AudioUnitAddPropertyListener(u, 12, NoteListener, u); },
       kAudioUnitAddPropertyListenerSelect,
       {12, w(&NoteListener), w(u)}},
      {[](AudioUnit u, void*) { return AudioUnitRemovePropertyListener(u, 12, NoteListener); },
       kAudioUnitRemovePropertyListenerSelect,
       {12, w(&NoteListener)}},
      {[](AudioUnit u, void*) { return AudioUnitRemovePropertyListenerWithUserData(u, 12, NoteListener, u); },
       kAudioUnitRemovePropertyListenerWithUserDataSelect,
       {12, w(&NoteListener), w(u)}},
      {[](AudioUnit u, void* x) {
         auto* c = static_cast<Ctx*>(x);
         return AudioUnitRender(u, c->flags, c->ts, 0, 256, c->list);
       },
       kAudioUnitRenderSelect,
       {w(&flags), w(&ts), 0, 256, w(list.get())}},
      {[](AudioUnit u, void*) { return AudioUnitAddRenderNotify(u, NoteRender, u); },
       kAudioUnitAddRenderNotifySelect,
       {w(&NoteRender), w(u)}},
      {[](AudioUnit u, void*) { return AudioUnitRemoveRenderNotify(u, NoteRender, u); },
       kAudioUnitRemoveRenderNotifySelect,
       {w(&NoteRender), w(u)}},
      {[](AudioUnit u, void* x) { return AudioUnitScheduleParameters(u, static_cast<Ctx*>(x)->events, 2); },
       kAudioUnitScheduleParametersSelect,
       {w(&events[0]), 2}},
      {[](AudioUnit u, void*) { return MusicDeviceMIDIEvent(u, 0x90, 60, 100, 12); },
       kMusicDeviceMIDIEventSelect,
       {0x90, 60, 100, 12}},
  };
  for (const Case& k : cases)
  {
    gLastCall = ComponentParameters{};
    ASSERT_EQ(k.call(u, &ctx), noErr);
    EXPECT_EQ(gLastCall.what, k.selector);
    // The count is asserted before the words, so a wrong number of words stops the comparison at
    // once.
    ASSERT_EQ(ComponentParamCount(&gLastCall), int(k.words.size())) << "selector " << k.selector;
    for (size_t i = 0; i < k.words.size(); ++i)
      EXPECT_EQ(gLastCall.params[i], k.words[i]) << "selector " << k.selector << " argument " << i;
  }
  CloseComponent(u);
  UnregisterComponent(c);
}

TEST(ComponentManager, FindNextMatchesWildcardsAndFlagMask)
{
  // A type only this test registers, so other registrations cannot appear in the results.
  const OSType type = NubrikFourCC("zzft");
  // Flags: a has bits 0x1 and 0x4, b only 0x1, c only 0x4.
  ComponentDescription a{type, NubrikFourCC("sub1"), NubrikFourCC("mfrA"), 0x5, 0};
  ComponentDescription b{type, NubrikFourCC("sub2"), NubrikFourCC("mfrA"), 0x1, 0};
  ComponentDescription c{type, NubrikFourCC("sub1"), NubrikFourCC("mfrB"), 0x4, 0};
  Component ca = NubrikRegisterComponent(&a, fake::Entry, "a");
  Component cb = NubrikRegisterComponent(&b, fake::Entry, "b");
  Component cc = NubrikRegisterComponent(&c, fake::Entry, "c");

  struct Case
  {
    ComponentDescription looking;
    std::vector<Component> expected;
  };
  // Zero subtype or manufacturer matches anything; the mask picks the flag bits that must equal
  // the wanted flags. With mask 0x4 and flags 0x4, a (0x5 & 0x4 = 0x4) and c match; with flags 0
  // only b does (0x1 & 0x4 = 0). Results come in registration order.
  const Case cases[] = {
      {{type, 0, 0, 0, 0}, {ca, cb, cc}},
      {{type, NubrikFourCC("sub1"), 0, 0, 0}, {ca, cc}},
      {{type, 0, NubrikFourCC("mfrA"), 0, 0}, {ca, cb}},
      {{type, 0, 0, 0x4, 0x4}, {ca, cc}},
      {{type, 0, 0, 0x0, 0x4}, {cb}},
      {{type, NubrikFourCC("none"), 0, 0, 0}, {}},
  };
  for (const Case& k : cases)
  {
    ComponentDescription l = k.looking;
    std::vector<Component> found;
    // Passing the previous result continues the search after it; null starts from the first
    // registration.
    for (Component x = FindNextComponent(nullptr, &l); x; x = FindNextComponent(x, &l))
      found.push_back(x);
    EXPECT_EQ(found, k.expected);
    EXPECT_EQ(CountComponents(&l), long(k.expected.size()));
  }

  EXPECT_EQ(UnregisterComponent(cb), noErr);
  // A second unregister of the same component fails, and the count then drops to the two left.
  EXPECT_EQ(UnregisterComponent(cb), invalidComponentID);
  ComponentDescription l{type, 0, 0, 0, 0};
  EXPECT_EQ(CountComponents(&l), 2);
  char name[8];
  // The 8-byte buffer holds the one-letter name and its terminator.
  ASSERT_TRUE(NubrikGetComponentName(cc, name, sizeof name));
  EXPECT_STREQ(name, "c");
  UnregisterComponent(ca);
  UnregisterComponent(cc);
}

TEST_F(OpenFakeUnit, OpenSetsStorageAndInstanceKnowsItsComponent)
{
  // The fake's open stored its state as instance storage and kept the instance handle in ci.
  auto* u = static_cast<fake::Unit*>(GetComponentInstanceStorage(mUnit));
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->ci, mUnit);
  EXPECT_EQ(NubrikGetInstanceComponent(mUnit), FakeComponent());
  // The binding asks for its description through the instance.
  ComponentDescription d{};
  ASSERT_EQ(GetComponentInfo(reinterpret_cast<Component>(mUnit), &d, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(d.componentType, kAudioUnitType_Effect);
  EXPECT_EQ(d.componentSubType, NubrikFourCC("Fk01"));
  EXPECT_EQ(d.componentManufacturer, NubrikFourCC("Test"));
  EXPECT_EQ(GetComponentVersion(mUnit), long(fake::kVersion));
  // The fake implements render but not reset, matching the badComponentSelector from
  // AudioUnitReset in the next test.
  EXPECT_EQ(ComponentFunctionImplemented(mUnit, kAudioUnitRenderSelect), 1);
  EXPECT_EQ(ComponentFunctionImplemented(mUnit, kAudioUnitResetSelect), 0);
}

TEST_F(OpenFakeUnit, PropertyAndParameterRoundTrip)
{
  UInt32 size = 0;
  Boolean writable = 7;
  ASSERT_EQ(AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &size, &writable),
            noErr);
  // Sample rate is a Float64 property in global scope; the fake rejects latency.
  EXPECT_EQ(size, sizeof(Float64));
  const Float64 rate = 96000.0;
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate, sizeof rate),
            noErr);
  Float64 got = 0;
  size = sizeof got;
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &got, &size), noErr);
  EXPECT_EQ(got, 96000.0);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, &got, &size),
            kAudioUnitErr_InvalidProperty);

  ASSERT_EQ(AudioUnitSetParameter(mUnit, fake::kGain, kAudioUnitScope_Global, 0, 0.1f, 0), noErr);
  AudioUnitParameterValue v = 0;
  ASSERT_EQ(AudioUnitGetParameter(mUnit, fake::kGain, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, 0.1f);
  // Gain exists only in global scope, so output scope is rejected.
  EXPECT_EQ(AudioUnitSetParameter(mUnit, fake::kGain, kAudioUnitScope_Output, 0, 0.5f, 0),
            kAudioUnitErr_InvalidParameter);
  EXPECT_EQ(AudioUnitReset(mUnit, kAudioUnitScope_Global, 0), badComponentSelector);
}

namespace
{
// What the input callback saw: how often the unit pulled input, with which time stamp and frame
// count.
struct Source
{
  int calls = 0;
  Float64 lastSampleTime = -1;
  UInt32 lastFrames = 0;
};

// Fills buffer b with b * 100 + i, so the two channels stay distinguishable after the unit's gain.
OSStatus Ramp(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp* ts, UInt32, UInt32 frames,
              AudioBufferList* io)
{
  auto* s = static_cast<Source*>(refCon);
  ++s->calls;
  s->lastSampleTime = ts->mSampleTime;
  s->lastFrames = frames;
  for (UInt32 b = 0; b < io->mNumberBuffers; ++b)
    for (UInt32 i = 0; i < frames; ++i)
      static_cast<Float32*>(io->mBuffers[b].mData)[i] = Float32(b * 100 + i);
  return noErr;
}

// Input callback that always fails, to show its status comes back from the render call.
OSStatus Failing(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32, AudioBufferList*)
{
  return kAudioUnitErr_NoConnection;
}
}  // namespace

TEST_F(OpenFakeUnit, RenderCallsBackIntoTheInputCallback)
{
  Source src;
  AURenderCallbackStruct cb{Ramp, &src};
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb, sizeof cb),
            noErr);
  ASSERT_EQ(AudioUnitSetParameter(mUnit, fake::kGain, kAudioUnitScope_Global, 0, 0.5f, 0), noErr);

  constexpr UInt32 kFrames = 16;
  std::vector<Float32> left(kFrames), right(kFrames);
  AudioBufferListN<2> storage;
  AudioBufferList* list = storage.get();
  list->mNumberBuffers = 2;
  list->mBuffers[0] = AudioBuffer{1, kFrames * 4, left.data()};
  list->mBuffers[1] = AudioBuffer{1, kFrames * 4, right.data()};
  AudioTimeStamp ts{};
  ts.mSampleTime = 512;
  ts.mFlags = kAudioTimeStampSampleTimeValid;
  AudioUnitRenderActionFlags flags = 0;
  // With gain 0.5, left[3] = 1.5 and right[3] = 0.5 * 103 = 51.5; time stamp and frame count reach
  // the callback unchanged.
  ASSERT_EQ(AudioUnitRender(mUnit, &flags, &ts, 0, kFrames, list), noErr);
  EXPECT_EQ(src.calls, 1);
  EXPECT_EQ(src.lastSampleTime, 512.0);
  EXPECT_EQ(src.lastFrames, kFrames);
  for (UInt32 i = 0; i < kFrames; ++i)
  {
    EXPECT_EQ(left[i], 0.5f * Float32(i));
    EXPECT_EQ(right[i], 0.5f * Float32(100 + i));
  }

  AURenderCallbackStruct bad{Failing, nullptr};
  AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &bad, sizeof bad);
  EXPECT_EQ(AudioUnitRender(mUnit, &flags, &ts, 0, kFrames, list), kAudioUnitErr_NoConnection);
}

TEST(ComponentManager, CloseCallsEntryOnceAndRefusesAStaleInstance)
{
  const int before = fake::Closes();
  ComponentInstance ci = OpenComponent(FakeComponent());
  ASSERT_NE(ci, nullptr);
  EXPECT_EQ(CloseComponent(ci), noErr);
  EXPECT_EQ(fake::Closes(), before + 1);
  // A closed handle is stale: closing it again or closing null fails without reaching the entry,
  // so the close count stays put.
  EXPECT_EQ(CloseComponent(ci), badComponentInstance);
  EXPECT_EQ(CloseComponent(nullptr), badComponentInstance);
  EXPECT_EQ(fake::Closes(), before + 1);
  EXPECT_EQ(AudioUnitInitialize(nullptr), badComponentInstance);
}

TEST(ComponentManager, FailedOpenLeavesNoInstance)
{
  // The open-failure flag is shared global state, so the test clears it again before finishing.
  fake::FailOpen() = true;
  // Starts non-null so the test can see a failed open reset it to nullptr.
  ComponentInstance ci = reinterpret_cast<ComponentInstance>(1);
  EXPECT_EQ(OpenAComponent(FakeComponent(), &ci), memFullErr);
  EXPECT_EQ(ci, nullptr);
  EXPECT_EQ(OpenComponent(FakeComponent()), nullptr);
  fake::FailOpen() = false;
  EXPECT_EQ(OpenAComponent(nullptr, &ci), invalidComponentID);
}
