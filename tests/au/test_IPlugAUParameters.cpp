// Parameters, events to the host, latency and host identification, with the
// test plug-in whose parameters are known.
#include "TestAUPlugFixture.h"

#include "platform/audiounit/NubrikPlatform.h"

#include <string>

namespace
{
// One expected ParameterInfo answer: the name, the flags compared as a whole word, the unit kind
// and unit name, the range, and the default.
struct InfoCase
{
  int id;
  const char* name;
  UInt32 flags;
  AudioUnitParameterUnit unit;
  const char* unitName;
  float min, max, value;
};

struct EventLog
{
  // Entries are kept in the order the listener delivers them, which the gesture test checks.
  std::vector<std::pair<AudioUnitEventType, AudioUnitParameter>> mEvents;
  static void Proc(void* ref, void*, const AudioUnitEvent* e, UInt64, AudioUnitParameterValue)
  {
    static_cast<EventLog*>(ref)->mEvents.emplace_back(e->mEventType, e->mArgument.mParameter);
  }
};
}

TEST_F(TestPlugAU, ParameterInfoFlagsAndUnits)
{
  // The flag word most cases expect. Mode expects a different word, and Enabled, Steps and Solo
  // expect extra bits ORed onto it.
  const UInt32 base = 0xC8800010u;
  const InfoCase cases[] = {
      {TestAUPlug::kGain, "Gain", base, kAudioUnitParameterUnit_CustomUnit, "x", 0.0f, 4.0f, 1.0f},
      {TestAUPlug::kMode, "Mode", 0xC8A00010u, kAudioUnitParameterUnit_Indexed, "", 0.0f, 2.0f, 0.0f},
      {TestAUPlug::kEnabled, "Enabled", base | 0x00200000u, kAudioUnitParameterUnit_Boolean, "", 0.0f, 1.0f, 1.0f},
      {TestAUPlug::kSteps, "Steps", base | 0x01000000u, kAudioUnitParameterUnit_Indexed, "", 0.0f, 10.0f, 5.0f},
      {TestAUPlug::kSidechain, "Sidechain", base, kAudioUnitParameterUnit_Generic, "", 0.0f, 1.0f, 0.0f},
      {TestAUPlug::kSolo, "Solo", base | 0x20000000u | 0x00200000u, kAudioUnitParameterUnit_Boolean, "", 0.0f, 1.0f,
       0.0f},
      {TestAUPlug::kTrim, "Trim", base, kAudioUnitParameterUnit_CustomUnit, "dB", -24.0f, 24.0f, 0.0f},
  };
  // The reported default is the current value.
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kGain, kAudioUnitScope_Global, 0, 1.0f, 0), noErr);
  for (const auto& c : cases)
  {
    AudioUnitParameterInfo info{};
    UInt32 size = sizeof(info);
    ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, c.id, &info,
                                   &size),
              noErr);
    // The info size written back is expected to be 104 bytes.
    EXPECT_EQ(size, 104u);
    EXPECT_STREQ(info.name, c.name);
    // Both the C name field and the CFString name must read the parameter name.
    EXPECT_EQ(TextOf(info.cfNameString), c.name);
    EXPECT_EQ(info.flags, c.flags) << c.name;
    EXPECT_EQ(info.unit, c.unit) << c.name;
    // A parameter without a label expects an empty unit name. Trim's negated display does not
    // change its reported range of -24 to 24.
    EXPECT_EQ(TextOf(info.unitName), c.unitName) << c.name;
    EXPECT_EQ(info.minValue, c.min);
    EXPECT_EQ(info.maxValue, c.max);
    EXPECT_EQ(info.defaultValue, c.value);
    EXPECT_EQ(info.clumpID, 0u);
    CFRelease(info.cfNameString);
    if (info.unitName)
      CFRelease(info.unitName);
  }
}

TEST_F(TestPlugAU, ValueStringsOfAnEnumeration)
{
  CFArrayRef strings = nullptr;
  UInt32 size = sizeof(strings);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global,
                                 TestAUPlug::kMode, &strings, &size),
            noErr);
  // The enumeration gives one string per value, three for Mode, and the array is released here.
  ASSERT_EQ(CFArrayGetCount(strings), 3);
  EXPECT_EQ(TextOf(static_cast<CFStringRef>(CFArrayGetValueAtIndex(strings, 0))), "Off");
  EXPECT_EQ(TextOf(static_cast<CFStringRef>(CFArrayGetValueAtIndex(strings, 2))), "Dynamic");
  CFRelease(strings);
  strings = nullptr;
  size = sizeof(strings);
  // A parameter that is not an enumeration, such as Gain, is refused; the size is set to 0 and the
  // pointer is left null.
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global,
                                 TestAUPlug::kGain, &strings, &size),
            kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(strings, nullptr);
}

TEST_F(TestPlugAU, ParameterStringFromValue)
{
  const struct
  {
    int id;
    float value;
    const char* text;
  } cases[] = {{TestAUPlug::kGain, 1.5f, "1.50"},
               {TestAUPlug::kMode, 2.0f, "Dynamic"},
               {TestAUPlug::kEnabled, 0.0f, "off"},
               {TestAUPlug::kSteps, 7.0f, "7"},
               {TestAUPlug::kTrim, 3.0f, "-3.0"}};
  // Gain shows two decimals, a bool shows off for 0, an int shows no decimals, and Trim shows its
  // value negated, so 3.0 becomes -3.0.
  for (const auto& c : cases)
  {
    // The record carries a pointer to the case's value, and the answer comes back in outString,
    // which the test releases.
    AudioUnitParameterStringFromValue rec{AudioUnitParameterID(c.id), &c.value, nullptr};
    UInt32 size = sizeof(rec);
    ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Global, 0,
                                   &rec, &size),
              noErr);
    EXPECT_EQ(TextOf(rec.outString), c.text);
    CFRelease(rec.outString);
  }
  // Without a value pointer the current value is shown.
  AudioUnitParameterStringFromValue rec{TestAUPlug::kGain, nullptr, nullptr};
  UInt32 size = sizeof(rec);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Global, 0, &rec,
                                 &size),
            noErr);
  // Gain is at its default of 1.0 here, shown as 1.00.
  EXPECT_EQ(TextOf(rec.outString), "1.00");
  CFRelease(rec.outString);
  // Another scope answers 0 and writes nothing.
  rec.outString = nullptr;
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Input, 0, &rec,
                                 &size),
            noErr);
  EXPECT_EQ(rec.outString, nullptr);
}

TEST_F(TestPlugAU, ParameterValueFromString)
{
  const struct
  {
    int id;
    CFStringRef text;
    float expected;
  } cases[] = {{TestAUPlug::kMode, CFSTR("Dynamic"), 2.0f},
               {TestAUPlug::kMode, CFSTR("dynamic"), 7.0f},  // no exact match: left as passed
               {TestAUPlug::kGain, CFSTR("2.25"), 2.25f},
               {TestAUPlug::kSidechain, CFSTR("3.5"), 3.5f},
               {TestAUPlug::kTrim, CFSTR("3.5"), -3.5f},  // the display is negated
               {TestAUPlug::kGain, nullptr, 0.0f}};
  // Text is read in display terms. An enumeration needs an exact, case-sensitive match. A plain
  // double is not clamped: Sidechain's 3.5 is kept although its range is 0..1. Trim's 3.5 comes
  // back as -3.5. A null string gives 0 rather than keeping the 7.0 passed in.
  for (const auto& c : cases)
  {
    // outValue starts at 7.0 so the test can see whether the property wrote it.
    AudioUnitParameterValueFromString rec{AudioUnitParameterID(c.id), c.text, 7.0f};
    UInt32 size = sizeof(rec);
    ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterValueFromString, kAudioUnitScope_Global, 0,
                                   &rec, &size),
              noErr);
    EXPECT_EQ(rec.outValue, c.expected) << c.id << " " << TextOf(c.text);
  }
}

TEST_F(TestPlugAU, ParameterIDNameCutToTheDesiredLength)
{
  // The Full length gives the whole name, and a positive length cuts it to at most that many
  // characters. A length of 0 or a negative length gives an empty string, and 100 is longer than
  // Sidechain, so the name stays whole.
  const std::pair<SInt32, const char*> cases[] = {
      {kAudioUnitParameterName_Full, "Sidechain"}, {4, "Side"}, {0, ""}, {100, "Sidechain"}, {-7, ""}};
  for (const auto& c : cases)
  {
    AudioUnitParameterIDName rec{TestAUPlug::kSidechain, c.first, nullptr};
    UInt32 size = sizeof(rec);
    // Each answer is a new CFString, which the test releases.
    ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterIDName, kAudioUnitScope_Global, 0, &rec, &size),
              noErr);
    EXPECT_EQ(TextOf(rec.outName), c.second) << c.first;
    CFRelease(rec.outName);
  }
}

TEST_F(TestPlugAU, SetParameterClampsAndRunsTheHandler)
{
  Plug()->mChanges.clear();
  // 25 is clamped to the maximum of 4. 2.7 for the int parameter Steps is kept as it is. Each set
  // logs one change, in call order.
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kGain, kAudioUnitScope_Global, 0, 25.0f, 0), noErr);
  AudioUnitParameterValue v = 0;
  ASSERT_EQ(AudioUnitGetParameter(mUnit, TestAUPlug::kGain, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, 4.0f);
  // Not rounded to the step.
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kSteps, kAudioUnitScope_Global, 0, 2.7f, 0), noErr);
  ASSERT_EQ(AudioUnitGetParameter(mUnit, TestAUPlug::kSteps, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, 2.7f);
  EXPECT_EQ(Plug()->mChanges, (std::vector<int>{TestAUPlug::kGain, TestAUPlug::kSteps}));
}

TEST_F(TestPlugAU, InitializeRunsTheHandlerForEveryParameterAndActivates)
{
  Plug()->mChanges.clear();
  // Initialize runs OnParamChange once for each of the seven parameters and activates once;
  // Uninitialize then deactivates.
  ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
  EXPECT_EQ(Plug()->mChanges.size(), size_t(TestAUPlug::kNumParams));
  EXPECT_EQ(Plug()->mActivations, std::vector<bool>{true});
  ASSERT_EQ(AudioUnitUninitialize(mUnit), noErr);
  EXPECT_EQ(Plug()->mActivations, (std::vector<bool>{true, false}));
}

TEST_F(TestPlugAU, WritesThatReset)
{
  const int before = Plug()->mResets;
  const Float64 rate = 44100.0;  // unchanged still resets
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate,
                                 sizeof(rate)),
            noErr);
  ASSERT_EQ(SetMaxFrames(2048), noErr);
  EXPECT_EQ(Plug()->mBlockSize, 2048);
  ASSERT_EQ(SetUInt32(kAudioUnitProperty_OfflineRender, 1), noErr);
  EXPECT_TRUE(Plug()->IsRenderingOffline());
  // Turning bypass on must leave the last activation false.
  ASSERT_EQ(SetUInt32(kAudioUnitProperty_BypassEffect, 1), noErr);
  EXPECT_EQ(Plug()->mActivations.back(), false);
  ASSERT_EQ(AudioUnitReset(mUnit, kAudioUnitScope_Global, 0), noErr);
  // The five steps together must add exactly five resets.
  EXPECT_EQ(Plug()->mResets - before, 5);
}

TEST_F(TestPlugAU, RenderMixesMainAndSideChain)
{
  InputSource main(2, 4096, 21), aux(2, 4096, 22);
  ASSERT_EQ(Feed(0, &main), noErr);
  // Gain 2 and sidechain 0.5 are set after the main bus is fed, so every render below uses them.
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kGain, kAudioUnitScope_Global, 0, 2.0f, 0), noErr);
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kSidechain, kAudioUnitScope_Global, 0, 0.5f, 0), noErr);
  std::vector<std::vector<float>> out;
  // Unfed side-chain reads silence.
  ASSERT_EQ(Render(0, 64, &out), noErr);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 64; ++i)
      ASSERT_EQ(out[size_t(c)][size_t(i)], float(2.0 * double(main.At(c, 0, i))));
  ASSERT_EQ(Feed(1, &aux), noErr);
  ASSERT_EQ(Render(64, 64, &out), noErr);
  // After bus 1 is fed, each output sample must be 2 × main + 0.5 × aux at the same offset, 64 for
  // this block.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 64; ++i)
      ASSERT_EQ(out[size_t(c)][size_t(i)],
                float(2.0 * double(main.At(c, 64, i)) + 0.5 * double(aux.At(c, 64, i))));
  // One output buffer: the second channel is not rendered into it.
  ASSERT_EQ(Render(128, 64, &out, 1), noErr);
  // Only channel 0 is checked, against the same formula at offset 128.
  for (int i = 0; i < 64; ++i)
    ASSERT_EQ(out[0][size_t(i)], float(2.0 * double(main.At(0, 128, i)) + 0.5 * double(aux.At(0, 128, i))));
}

TEST_F(TestPlugAU, GesturesAndEditsReachTheHostsEventListeners)
{
  EventLog log;
  AUEventListenerRef listener = nullptr;
  ASSERT_EQ(AUEventListenerCreate(&EventLog::Proc, &log, nullptr, nullptr, 0, 0, &listener), noErr);
  // The listener subscribes to event types 0, 1 and 2 for any parameter of this unit in Global
  // scope.
  for (AudioUnitEventType t : {0u, 1u, 2u})
  {
    AudioUnitEvent e{};
    e.mEventType = t;
    e.mArgument.mParameter = AudioUnitParameter{mUnit, kAUParameterListener_AnyParameter, kAudioUnitScope_Global, 0};
    ASSERT_EQ(AUEventListenerAddEventType(listener, nullptr, &e), noErr);
  }
  Plug()->BeginInformHostOfParamChange(TestAUPlug::kMode);
  Plug()->InformHostOfParamChange(TestAUPlug::kMode, 0.5);
  Plug()->EndInformHostOfParamChange(TestAUPlug::kMode);
  AUListenerDispose(listener);
  ASSERT_EQ(log.mEvents.size(), 3u);
  // Begin, change and end on the plug-in must arrive as types 1, 0 and 2. Each event must name
  // kMode in Global scope on this unit.
  const AudioUnitEventType order[] = {1, 0, 2};
  for (size_t i = 0; i < 3; ++i)
  {
    EXPECT_EQ(log.mEvents[i].first, order[i]);
    EXPECT_EQ(log.mEvents[i].second.mAudioUnit, mUnit);
    EXPECT_EQ(log.mEvents[i].second.mParameterID, AudioUnitParameterID(TestAUPlug::kMode));
    EXPECT_EQ(log.mEvents[i].second.mScope, kAudioUnitScope_Global);
  }
}

TEST_F(TestPlugAU, ProgramChangeTellsPresentPresetListeners)
{
  ListenerLog present, current;
  // Only the PresentPreset listener hears a program change; the CurrentPreset listener gets
  // nothing.
  AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_PresentPreset, &ListenerLog::Proc, &present);
  AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_CurrentPreset, &ListenerLog::Proc, &current);
  Plug()->InformHostOfProgramChange();
  ASSERT_EQ(present.mCalls.size(), 1u);
  EXPECT_EQ(present.mCalls[0].id, kAudioUnitProperty_PresentPreset);
  EXPECT_EQ(present.mCalls[0].scope, kAudioUnitScope_Global);
  EXPECT_TRUE(current.mCalls.empty());
}

TEST_F(TestPlugAU, LatencyIsStoredOnceThenEveryListenerInOrder)
{
  ListenerLog first, second;
  AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_Latency, &ListenerLog::Proc, &first);
  AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_Latency, &ListenerLog::Proc2, &second);
  // 441 samples at the default 44100 Hz must reach each latency listener once as 441/44100
  // seconds, and the tail time must read the same.
  Plug()->SetLatency(441);
  ASSERT_EQ(first.mLatencySeen.size(), 1u);
  ASSERT_EQ(second.mLatencySeen.size(), 1u);
  EXPECT_EQ(first.mLatencySeen[0], 441.0 / 44100.0);
  EXPECT_EQ(second.mLatencySeen[0], 441.0 / 44100.0);
  Float64 tail = 0;
  UInt32 size = sizeof(tail);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0, &tail, &size), noErr);
  EXPECT_EQ(tail, 441.0 / 44100.0);
  EXPECT_EQ(LatencySamples(), 441.0);
  // Latency asked for in Output scope is refused.
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_Latency, kAudioUnitScope_Output, 0, &tail, &size),
            kAudioUnitErr_InvalidProperty);
}

TEST_F(TestPlugAU, BypassDelaysByTheLatencyAfterAChange)
{
  // With 100 samples of latency and bypass on, output channel 1 must be input channel 1 delayed by
  // 100 samples. The first 100 samples are zero; at block index 2 and i 36, s = 128 + 36 - 100 =
  // 64.
  Plug()->SetLatency(100);
  InputSource main(2, 4096, 5);
  ASSERT_EQ(Feed(0, &main), noErr);
  ASSERT_EQ(SetUInt32(kAudioUnitProperty_BypassEffect, 1), noErr);
  std::vector<std::vector<float>> out;
  for (int block = 0; block < 4; ++block)
  {
    ASSERT_EQ(Render(block * 64.0, 64, &out), noErr);
    for (int i = 0; i < 64; ++i)
    {
      const int s = block * 64 + i - 100;
      ASSERT_EQ(out[1][size_t(i)], s < 0 ? 0.0f : main.At(1, 0, s)) << block * 64 + i;
    }
  }
}

TEST_F(TestPlugAU, HostIdentifiedFromTheMainBundleAtOpen)
{
  ASSERT_EQ(CloseComponent(mUnit), noErr);
  // The main bundle ID is set only around the reopen, so the new instance identifies Logic at open
  // and OnHostIdentified runs once.
  NubrikBundleSetMain("com.apple.logic10", "");
  ASSERT_EQ(OpenAComponent(mComponent, &mUnit), noErr);
  NubrikBundleSetMain(nullptr, "");
  EXPECT_EQ(Plug()->mHost, kHostLogic);
  EXPECT_EQ(Plug()->mHostIdentified, 1);

  // The host may name itself later.
  const AUHostIdentifier id{CFSTR("REAPER"), AUNumVersion{0, 0, 0x52, 6}};
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_AUHostIdentifier, kAudioUnitScope_Global, 0, &id,
                                 sizeof(id)),
            noErr);
  // Setting the host identifier to REAPER identifies the host again. The major version 6 and the
  // minor-and-bug byte 0x52 must become 0x060502, and the hook runs a second time.
  EXPECT_EQ(Plug()->mHost, kHostReaper);
  EXPECT_EQ(Plug()->mHostVersion, 0x060502);
  EXPECT_EQ(Plug()->mHostIdentified, 2);
}

TEST_F(TestPlugAU, NoMainBundleIdentifiesAnUnknownHost)
{
  // With no main bundle ID at open, the host is unknown, but identification still runs once.
  EXPECT_EQ(Plug()->mHost, kHostUnknown);
  EXPECT_EQ(Plug()->mHostIdentified, 1);
}

namespace
{
// Fixed host callbacks: beat 8 at 140 BPM, playing at sample 1000.6, cycling from 4 to 12, in 7/8
// with the bar starting at beat 4.
struct HostTime
{
  static OSStatus Beat(void*, Float64* beat, Float64* tempo)
  {
    *beat = 8.0;
    *tempo = 140.0;
    return noErr;
  }
  static OSStatus Transport(void*, Boolean* playing, Boolean*, Float64* sample, Boolean* cycling, Float64* start,
                            Float64* end)
  {
    *playing = true;
    *sample = 1000.6;
    *cycling = true;
    *start = 4.0;
    *end = 12.0;
    return noErr;
  }
  static OSStatus Musical(void*, UInt32*, Float32* num, UInt32* den, Float64* downBeat)
  {
    *num = 7.0f;
    *den = 8;
    *downBeat = 4.0;
    return noErr;
  }
};
}

TEST_F(TestPlugAU, HostCallbacksGiveTempoPositionAndSignature)
{
  // Before any callbacks are set, the tempo must read 120 and the position 0.
  EXPECT_EQ(Plug()->GetTempo(), 120.0);
  EXPECT_EQ(Plug()->GetSamplePos(), 0);
  const HostCallbackInfo cbs{nullptr, &HostTime::Beat, &HostTime::Musical, &HostTime::Transport, nullptr};
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global, 0, &cbs,
                                 sizeof(cbs)),
            noErr);
  // HostCallbacks in Input scope is refused, and the callbacks already set in Global scope stay in
  // use.
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Input, 0, &cbs,
                                 sizeof(cbs)),
            kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(Plug()->GetTempo(), 140.0);
  // GetSamplePos must give 1001 for 1000.6, not a truncated 1000, while GetTime keeps 1000.6.
  EXPECT_EQ(Plug()->GetSamplePos(), 1001);
  int num = 0, den = 0;
  Plug()->GetTimeSig(&num, &den);
  EXPECT_EQ(num, 7);
  EXPECT_EQ(den, 8);
  ITimeInfo t;
  Plug()->GetTime(&t);
  EXPECT_EQ(t.mTempo, 140.0);
  EXPECT_EQ(t.mPPQPos, 8.0);
  EXPECT_EQ(t.mSamplePos, 1000.6);
  // mLastBar takes the downbeat of 4 from the musical callback, and the cycle bounds 4 and 12 come
  // from the transport callback.
  EXPECT_EQ(t.mLastBar, 4.0);
  EXPECT_EQ(t.mCycleStart, 4.0);
  EXPECT_EQ(t.mCycleEnd, 12.0);
  EXPECT_EQ(t.mNumerator, 7);
  EXPECT_EQ(t.mDenominator, 8);
  EXPECT_TRUE(t.mTransportIsRunning);
  EXPECT_TRUE(t.mTransportLoopEnabled);
}

TEST_F(TestPlugAU, NoEditorMeansNoViewsOffered)
{
  // With no editor, the CocoaUI property and the UI component list are refused, and a resize
  // request returns false.
  AudioUnitCocoaViewInfo info{};
  UInt32 size = sizeof(info);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info, &size),
            kAudioUnitErr_InvalidProperty);
  ComponentDescription desc{};
  size = sizeof(desc);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_GetUIComponentList, kAudioUnitScope_Global, 0, &desc,
                                 &size),
            kAudioUnitErr_InvalidProperty);
  EXPECT_FALSE(Plug()->ResizeGraphics(100, 100, true));

  // The Carbon view component never gives a Carbon editor.
  const ComponentDescription viewDesc{kAudioUnitCarbonViewComponentType, NubrikFourCC("Tq01"), NubrikFourCC("Tstm"),
                                      0, 0};
  ComponentDescription looking = viewDesc;
  // Reuses a Carbon view component already registered for this subtype and maker, or else
  // registers the view entry under them.
  Component view = FindNextComponent(nullptr, &looking);
  if (!view)
    view = NubrikRegisterComponent(&viewDesc, &IPlugAUCarbonViewEntry, "TestAUPlug view");
  ComponentInstance vi = nullptr;
  // Opening the view component succeeds; only the calls made on it fail.
  ASSERT_EQ(OpenAComponent(view, &vi), noErr);
  ControlRef control = reinterpret_cast<ControlRef>(1);
  // Creating a view must fail with badComponentSelector whether or not a unit is given.
  EXPECT_EQ(AudioUnitCarbonViewCreate(vi, mUnit, nullptr, nullptr, nullptr, nullptr, &control), badComponentSelector);
  EXPECT_EQ(AudioUnitCarbonViewCreate(vi, nullptr, nullptr, nullptr, nullptr, nullptr, &control),
            badComponentSelector);
  // A render selector sent to the view component is refused as well.
  EXPECT_EQ(NubrikCallComponent(vi, kAudioUnitRenderSelect), badComponentSelector);
  EXPECT_EQ(CloseComponent(vi), noErr);
}
