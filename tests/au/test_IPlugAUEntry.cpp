// The component dispatch as a host sees it, for any unit on IPlugAU.
#include "tests/support/AUHost.h"
#include "TestAUPlugFixture.h"

#include <cmath>

// Every selector in the first list must answer 1 and every one in the second list 0. The second
// list covers negative and large values as well as gaps such as 8, 12 and 13.
TEST_P(AUHostTest, CanDoAnswersTheTableAndZeroForUnlistedSelectors)
{
  for (SInt16 s : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 15, 16, 17})
    EXPECT_EQ(ComponentFunctionImplemented(mUnit, s), 1) << s;
  // 18 is handled but not announced.
  for (SInt16 s : {8, 12, 13, 18, -1, -2, -3, -4, 0x101, 0x301})
    EXPECT_EQ(ComponentFunctionImplemented(mUnit, s), 0) << s;
}

TEST_P(AUHostTest, VersionIsTheVersionInteger)
{
  // The component version must equal the version integer of the parameterised unit, which is
  // TestAUPlug::kVersion for the test plug-in.
  EXPECT_EQ(UInt32(GetComponentVersion(mUnit)), GetParam().version);
}

TEST_P(AUHostTest, UnhandledSelectorsAnswerBadSelector)
{
  // Each of these selectors, called directly, must return badComponentSelector; the list repeats
  // the unannounced gaps and adds three larger values.
  for (SInt16 s : {8, 12, 13, 0x107, 0x200, 0x301})
    EXPECT_EQ(NubrikCallComponent(mUnit, s), badComponentSelector) << s;
}

// Initialize must succeed on the default formats and again after the host sets two channels on
// input buses 0 and 1 and on output bus 0, with an uninitialize in between.
TEST_P(AUHostTest, InitializeWithAndWithoutFormats)
{
  EXPECT_EQ(AudioUnitInitialize(mUnit), noErr);
  EXPECT_EQ(AudioUnitUninitialize(mUnit), noErr);
  ASSERT_EQ(SetFormat(kAudioUnitScope_Input, 0, 2), noErr);
  ASSERT_EQ(SetFormat(kAudioUnitScope_Input, 1, 2), noErr);
  ASSERT_EQ(SetFormat(kAudioUnitScope_Output, 0, 2), noErr);
  EXPECT_EQ(AudioUnitInitialize(mUnit), noErr);
  EXPECT_EQ(AudioUnitUninitialize(mUnit), noErr);
}

TEST_P(AUHostTest, PropertyListenersOnePerProcedureCalledBeforeTheWrite)
{
  ListenerLog a, b;
  EXPECT_EQ(AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_SampleRate, &ListenerLog::Proc, &a), noErr);
  EXPECT_EQ(AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_SampleRate, &ListenerLog::Proc, &a), noErr);
  // Same property and procedure: kept once even with other user data.
  EXPECT_EQ(AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_SampleRate, &ListenerLog::Proc, &b), noErr);
  EXPECT_EQ(AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_SampleRate, &ListenerLog::Proc2, &b), noErr);

  const Float64 rate = 48000.0;
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate,
                                 sizeof(rate)),
            noErr);
  // a sees one call, from the single Proc registration with its own user data. b's one call comes
  // from Proc2, which shows the Proc registration with b was dropped rather than replacing a's.
  ASSERT_EQ(a.mCalls.size(), 1u);
  EXPECT_EQ(a.mCalls[0].unit, mUnit);
  EXPECT_EQ(a.mCalls[0].id, kAudioUnitProperty_SampleRate);
  EXPECT_EQ(b.mCalls.size(), 1u);

  // Removing with other user data leaves the listener; without user data it goes.
  EXPECT_EQ(AudioUnitRemovePropertyListenerWithUserData(mUnit, kAudioUnitProperty_SampleRate, &ListenerLog::Proc2,
                                                        &a),
            noErr);
  // Removing Proc without user data drops it, so the next write reaches only Proc2: a stays at 1
  // and b rises to 2.
  EXPECT_EQ(AudioUnitRemovePropertyListener(mUnit, kAudioUnitProperty_SampleRate, &ListenerLog::Proc), noErr);
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate,
                                 sizeof(rate)),
            noErr);
  EXPECT_EQ(a.mCalls.size(), 1u);
  EXPECT_EQ(b.mCalls.size(), 2u);

  // An unsupported property still tells its listeners, then is refused.
  ListenerLog c;
  // The CPULoad listener hears the write even though it fails. The element passed is 3, and the
  // test expects the listener to be told element 0.
  AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_CPULoad, &ListenerLog::Proc, &c);
  const Float32 load = 0.5f;
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_CPULoad, kAudioUnitScope_Global, 3, &load,
                                 sizeof(load)),
            kAudioUnitErr_InvalidProperty);
  ASSERT_EQ(c.mCalls.size(), 1u);
  EXPECT_EQ(c.mCalls[0].element, 0u);
}

TEST_P(AUHostTest, NullListenerAndNotifyProceduresRefused)
{
  // A null procedure is refused with InvalidPropertyValue, both for property listeners and for
  // render notifies.
  EXPECT_EQ(AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_SampleRate, nullptr, nullptr),
            kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(AudioUnitAddRenderNotify(mUnit, nullptr, nullptr), kAudioUnitErr_InvalidPropertyValue);
}

TEST_P(AUHostTest, RenderNotifyAddedTwiceIsCalledTwice)
{
  NotifyLog log;
  EXPECT_EQ(AudioUnitAddRenderNotify(mUnit, &NotifyLog::Proc, &log), noErr);
  EXPECT_EQ(AudioUnitAddRenderNotify(mUnit, &NotifyLog::Proc, &log), noErr);
  std::vector<std::vector<float>> out;
  ASSERT_EQ(Render(0, 64, &out), noErr);
  // The same procedure and data added twice is kept twice, unlike property listeners. Both
  // registrations get the first flag value before either gets the second.
  const std::vector<AudioUnitRenderActionFlags> twice{4, 4, 8, 8};
  EXPECT_EQ(log.mFlags, twice);

  // One remove takes off one registration, leaving one call for each flag value.
  EXPECT_EQ(AudioUnitRemoveRenderNotify(mUnit, &NotifyLog::Proc, &log), noErr);
  log.mFlags.clear();
  ASSERT_EQ(Render(64, 64, &out), noErr);
  const std::vector<AudioUnitRenderActionFlags> once{4, 8};
  EXPECT_EQ(log.mFlags, once);

  // A refused render tells nobody.
  log.mFlags.clear();
  EXPECT_EQ(Render(128, 64, &out, 2, 1), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_TRUE(log.mFlags.empty());
}

namespace
{
// Reads the parameter info and releases the two CoreFoundation strings it may carry, so callers
// rely only on the numeric fields. The string pointers left in the returned struct are released
// and must not be used.
AudioUnitParameterInfo Info(AudioUnit unit, AudioUnitParameterID id)
{
  AudioUnitParameterInfo info{};
  UInt32 size = sizeof(info);
  EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info, &size),
            noErr);
  if (info.cfNameString)
    CFRelease(info.cfNameString);
  if (info.unitName)
    CFRelease(info.unitName);
  return info;
}

UInt32 NumParams(AudioUnit unit)
{
  UInt32 size = 0;
  EXPECT_EQ(AudioUnitGetPropertyInfo(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size,
                                     nullptr),
            noErr);
  // The list holds one four-byte parameter ID per parameter, so the byte size divided by 4 is the
  // count; 28 bytes would give the test plug-in's 7.
  return size / 4;
}

// Builds an immediate event for one parameter in the given scope; the element and all other fields
// stay zero.
AudioUnitParameterEvent Immediate(AudioUnitParameterID id, AudioUnitScope scope, Float32 value)
{
  AudioUnitParameterEvent e{};
  e.scope = scope;
  e.parameter = id;
  e.eventType = kParameterEvent_Immediate;
  e.eventValues.immediate.value = value;
  return e;
}
}

// The ramp alone must leave the value unchanged. Sent after the ramp, the immediate event sets the
// value a quarter of the way up the range; for a 0..4 range that is 0 + 0.25 × 4 = 1.0.
TEST_P(AUHostTest, ScheduleParametersAppliesOnlyImmediateEvents)
{
  const AudioUnitParameterInfo info = Info(mUnit, 0);
  AudioUnitParameterValue before = 0;
  ASSERT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Global, 0, &before), noErr);
  const Float32 target = info.minValue + 0.25f * (info.maxValue - info.minValue);

  AudioUnitParameterEvent ramp{};
  ramp.parameter = 0;
  ramp.eventType = kParameterEvent_Ramped;
  ramp.eventValues.ramp = {0, 64, info.maxValue, info.maxValue};
  AudioUnitParameterEvent events[] = {ramp};
  EXPECT_EQ(AudioUnitScheduleParameters(mUnit, events, 1), noErr);
  AudioUnitParameterValue v = -1;
  ASSERT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, before);

  AudioUnitParameterEvent two[] = {ramp, Immediate(0, kAudioUnitScope_Global, target)};
  EXPECT_EQ(AudioUnitScheduleParameters(mUnit, two, 2), noErr);
  ASSERT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, target);

  // The first failing event ends the list and its error is the answer.
  AudioUnitParameterEvent bad[] = {Immediate(0, kAudioUnitScope_Output, info.minValue),
                                   Immediate(0, kAudioUnitScope_Global, info.maxValue)};
  // The Output-scope event fails first, so the Global event after it is never applied and the
  // value stays at target.
  EXPECT_EQ(AudioUnitScheduleParameters(mUnit, bad, 2), kAudioUnitErr_InvalidProperty);
  ASSERT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, target);
  // A null event list with a nonzero count is refused.
  EXPECT_EQ(AudioUnitScheduleParameters(mUnit, nullptr, 1), kAudioUnitErr_InvalidPropertyValue);
}

TEST_P(AUHostTest, ParameterCallsRefuseWhatTheHostGetsWrong)
{
  const UInt32 n = NumParams(mUnit);
  ASSERT_GT(n, 0u);
  AudioUnitParameterValue v = 0;
  const AudioUnitParameterInfo info = Info(mUnit, 0);
  struct
  {
    AudioUnitParameterID id;
    AudioUnitScope scope;
    OSStatus expected;
  } cases[] = {{n, kAudioUnitScope_Global, kAudioUnitErr_InvalidElement},
               {0xFFFFFFFFu, kAudioUnitScope_Global, kAudioUnitErr_InvalidElement},
               {0, kAudioUnitScope_Output, kAudioUnitErr_InvalidProperty},
               {0, kAudioUnitScope_Input, kAudioUnitErr_InvalidProperty}};
  // Each bad ID or scope must fail the same way on get and on set. An ID equal to the count, or
  // all ones, is an invalid element; a non-Global scope is an invalid property.
  for (const auto& c : cases)
  {
    EXPECT_EQ(AudioUnitGetParameter(mUnit, c.id, c.scope, 0, &v), c.expected) << c.id;
    EXPECT_EQ(AudioUnitSetParameter(mUnit, c.id, c.scope, 0, info.maxValue, 0), c.expected) << c.id;
  }
  AudioUnitParameterValue before = 0;
  ASSERT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Global, 0, &before), noErr);
  EXPECT_EQ(before, info.defaultValue);  // nothing above changed it
  // A null out pointer and a NaN value are both refused, and the refused NaN set leaves the value
  // where it was.
  EXPECT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Global, 0, nullptr), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(AudioUnitSetParameter(mUnit, 0, kAudioUnitScope_Global, 0, std::nanf(""), 0),
            kAudioUnitErr_InvalidPropertyValue);
  ASSERT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, before);
}

TEST_P(AUHostTest, MusicDeviceSelectorsCheckTheirPointers)
{
  EXPECT_EQ(MusicDeviceMIDIEvent(mUnit, 0x90, 60, 100, 0), noErr);
  const UInt8 sysex[] = {0xF0, 0x7E, 0xF7};
  EXPECT_EQ(MusicDeviceSysEx(mUnit, sysex, 3), noErr);
  EXPECT_EQ(MusicDeviceSysEx(mUnit, nullptr, 3), kAudioUnitErr_InvalidPropertyValue);
  NoteInstanceID note = 0;
  MusicDeviceNoteParams params{2, 64.7f, 100.0f, {}};
  // The note instance ID comes back as 64, the pitch 64.7 cut to an integer. A null ID pointer or
  // a null params pointer is refused.
  EXPECT_EQ(MusicDeviceStartNote(mUnit, 0, 0, &note, 0, &params), noErr);
  EXPECT_EQ(note, 64u);
  EXPECT_EQ(MusicDeviceStartNote(mUnit, 0, 0, nullptr, 0, &params), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(MusicDeviceStartNote(mUnit, 0, 0, &note, 0, nullptr), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(MusicDeviceStopNote(mUnit, 0, note, 0), noErr);
  EXPECT_EQ(MusicDevicePrepareInstrument(mUnit, 0), noErr);
}

// Runs the AUHostTest suite once for each listed unit, naming each run by the unit's name field;
// only the test plug-in is listed here.
INSTANTIATE_TEST_SUITE_P(Units, AUHostTest, ::testing::Values(TestPlugUnit()),
                         [](const ::testing::TestParamInfo<AUUnderTest>& i) { return std::string(i.param.name); });

// ---- Open failures ----

namespace
{
ComponentResult ThrowingEntry(ComponentParameters* params, void* storage)
{
  // The factory throws std::bad_alloc instead of returning a plug-in.
  return IPlugAUEntry(params, storage, []() -> IPlugAU* { throw std::bad_alloc(); });
}
}

TEST(IPlugAUEntry, AConstructorThatThrowsFailsTheOpenWithAnError)
{
  const AUUnderTest unit{"Throwing", &ThrowingEntry,
                         ComponentDescription{kAudioUnitType_Effect, NubrikFourCC("Thr1"), NubrikFourCC("Tstm"), 0, 0},
                         0};
  ComponentInstance ci = nullptr;
  // The throw must become coreFoundationUnknownErr with no instance handed back. Calling the entry
  // with all-null arguments must answer badComponentSelector.
  EXPECT_EQ(OpenAComponent(RegisterUnit(unit), &ci), coreFoundationUnknownErr);
  EXPECT_EQ(ci, nullptr);
  EXPECT_EQ(IPlugAUEntry(nullptr, nullptr, nullptr), badComponentSelector);
}
