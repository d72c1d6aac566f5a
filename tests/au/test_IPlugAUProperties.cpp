// Properties as a host reads and writes them, for any unit on IPlugAU.
#include "tests/support/AUHost.h"

#include <string>

namespace
{
struct ElementNameCase
{
  AudioUnitScope scope;
  AudioUnitElement element;
  OSStatus result;
  const char* name;
};
}

// Reads the main input bus's format. The 40 bytes returned are the whole
// AudioStreamBasicDescription. The fields pin two channels of 32-bit samples at 44100 Hz, with 4
// bytes per frame and one frame per packet. GetPropertyInfo must also report the property as
// writable on this bus.
TEST_P(AUHostTest, StreamFormatOfTheMainInputIsStereoFloat)
{
  AudioStreamBasicDescription f{};
  UInt32 size = sizeof(f);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &f, &size), noErr);
  EXPECT_EQ(size, 40u);
  EXPECT_EQ(f.mSampleRate, 44100.0);
  EXPECT_EQ(f.mFormatID, NubrikFourCC("lpcm"));
  EXPECT_EQ(f.mFormatFlags, 41u);
  EXPECT_EQ(f.mBytesPerPacket, 4u);
  EXPECT_EQ(f.mFramesPerPacket, 1u);
  EXPECT_EQ(f.mBytesPerFrame, 4u);
  EXPECT_EQ(f.mChannelsPerFrame, 2u);
  EXPECT_EQ(f.mBitsPerChannel, 32u);
  Boolean writable = false;
  EXPECT_EQ(AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &size,
                                     &writable),
            noErr);
  EXPECT_TRUE(writable);
}

// Each AUChannelInfo entry is two SInt16 counts, or 4 bytes. The 8 bytes written back therefore
// mean exactly two configurations, 2-in/2-out and 4-in/2-out, although room for four was offered.
TEST_P(AUHostTest, SupportedNumChannelsListsTheConfigurations)
{
  AUChannelInfo info[4] = {};
  UInt32 size = sizeof(info);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0, info,
                                 &size),
            noErr);
  // The size is rewritten to the bytes actually used: 2 entries × 4 bytes = 8, not the 16 passed
  // in.
  ASSERT_EQ(size, 8u);
  EXPECT_EQ(info[0].inChannels, 2);
  EXPECT_EQ(info[0].outChannels, 2);
  EXPECT_EQ(info[1].inChannels, 4);
  EXPECT_EQ(info[1].outChannels, 2);
  // A buffer for one entry is too small.
  size = 4;
  // A 4-byte buffer has room for the first entry, but the read returns an error rather than a
  // partial list.
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0, info,
                                 &size),
            kAudioUnitErr_InvalidPropertyValue);
}

// Checks the name of each bus. There are two input buses (0 and 1) and one output bus. Elements
// past the end give InvalidElement, and the global scope gives InvalidScope.
TEST_P(AUHostTest, ElementNamesOfTheBuses)
{
  const ElementNameCase cases[] = {
      {kAudioUnitScope_Input, 0, noErr, "main input"},
      {kAudioUnitScope_Input, 1, noErr, "aux input"},
      {kAudioUnitScope_Output, 0, noErr, "output"},
      {kAudioUnitScope_Input, 2, kAudioUnitErr_InvalidElement, ""},
      {kAudioUnitScope_Output, 1, kAudioUnitErr_InvalidElement, ""},
      {kAudioUnitScope_Global, 0, kAudioUnitErr_InvalidScope, ""},
  };
  for (const auto& c : cases)
  {
    // Starts null so that a refused read, which must not write here, leaves nothing to release.
    CFStringRef name = nullptr;
    UInt32 size = sizeof(name);
    // The scope and element are streamed so that a failure names the row that broke.
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ElementName, c.scope, c.element, &name, &size), c.result)
        << c.scope << ":" << c.element;
    EXPECT_EQ(TextOf(name), c.name);
    // Only a successful read hands back a string that needs releasing. Releasing it here keeps the
    // loop from leaking one string per bus.
    if (name)
      CFRelease(name);
  }
  // Only produced with a data pointer.
  UInt32 size = 0;
  // GetPropertyInfo reports the name property as unavailable. A host can get a name only through
  // AudioUnitGetProperty with a buffer.
  EXPECT_EQ(AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_ElementName, kAudioUnitScope_Input, 0, &size, nullptr),
            kAudioUnitErr_InvalidProperty);
}

// Expects one global element, two input buses, one output bus and no group elements. n starts at
// 99, so a read that succeeded without writing would show as a mismatch.
TEST_P(AUHostTest, ElementCountPerScope)
{
  const std::pair<AudioUnitScope, UInt32> cases[] = {{kAudioUnitScope_Global, 1},
                                                     {kAudioUnitScope_Input, 2},
                                                     {kAudioUnitScope_Output, 1},
                                                     {kAudioUnitScope_Group, 0}};
  for (const auto& c : cases)
  {
    UInt32 n = 99, size = sizeof(n);
    // Element 0 is passed even for the group scope, which has no elements, and the count read must
    // still succeed.
    ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ElementCount, c.first, 0, &n, &size), noErr);
    EXPECT_EQ(n, c.second) << c.first;
  }
}

// A legal write changes the bus, and with it the unit's sample rate. Every refused write must
// leave the main input at two channels, so a rejected format is never partly applied.
TEST_P(AUHostTest, StreamFormatWritesAcceptLegalFloatAndKeepTheCountOtherwise)
{
  // Writing 48000 Hz on the main input must also move the global SampleRate read just below.
  ASSERT_EQ(SetFormat(kAudioUnitScope_Input, 0, 2, 48000.0), noErr);
  EXPECT_EQ(ChannelsOf(kAudioUnitScope_Input, 0), 2u);
  Float64 rate = 0;
  UInt32 size = sizeof(rate);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate, &size),
            noErr);
  EXPECT_EQ(rate, 48000.0);

  // Builds a stereo float format and applies one change to it. Each refused row therefore differs
  // from a legal format in a single field.
  auto with = [](void (*change)(AudioStreamBasicDescription*)) {
    AudioStreamBasicDescription f = FloatFormat(2);
    change(&f);
    return f;
  };
  // Each row breaks one rule on its own. The last row is a negative sample rate with everything
  // else legal.
  const AudioStreamBasicDescription refused[] = {
      FloatFormat(1),                                                                       // mono main: illegal
      FloatFormat(3),                                                                       // above the bus
      FloatFormat(4),                                                                       // above the bus
      FloatFormat(0),                                                                       // no channels
      with([](AudioStreamBasicDescription* f) { f->mFormatFlags = 12; f->mBitsPerChannel = 16; }),  // int16
      with([](AudioStreamBasicDescription* f) { f->mBitsPerChannel = 64; }),                // 64-bit float
      with([](AudioStreamBasicDescription* f) { f->mFormatFlags = 9; }),                    // interleaved
      with([](AudioStreamBasicDescription* f) { f->mFormatID = NubrikFourCC("aac "); }),    // not PCM
      with([](AudioStreamBasicDescription* f) { f->mSampleRate = -1.0; }),
  };
  for (const auto& f : refused)
  {
    // Printing the channels, flags and bits identifies which row was wrongly accepted.
    EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &f, sizeof(f)),
              kAudioUnitErr_InvalidProperty)
        << f.mChannelsPerFrame << " " << f.mFormatFlags << " " << f.mBitsPerChannel;
    // The count is re-read after every refusal to prove that nothing from the refused format was
    // kept.
    EXPECT_EQ(ChannelsOf(kAudioUnitScope_Input, 0), 2u);
  }
  // Missing buses and short records.
  const AudioStreamBasicDescription f = FloatFormat(2);
  // Input bus 2 and output bus 1 do not exist, and writes to them give InvalidProperty. The same
  // status is returned for a bad format.
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 2, &f, sizeof(f)),
            kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 1, &f, sizeof(f)),
            kAudioUnitErr_InvalidProperty);
  // A 39-byte record, one byte short of 40, is a malformed value, so the status is
  // InvalidPropertyValue rather than InvalidProperty.
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &f, 39),
            kAudioUnitErr_InvalidPropertyValue);
  // A null pointer with a full-size length is refused the same way as a short record.
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, nullptr, 40),
            kAudioUnitErr_InvalidPropertyValue);
  // The side-chain next to the stereo main input is legal.
  EXPECT_EQ(SetFormat(kAudioUnitScope_Input, 1, 2), noErr);
  // With both inputs stereo, Initialize succeeds, showing the aux-bus format forms a legal
  // configuration with the main input.
  EXPECT_EQ(AudioUnitInitialize(mUnit), noErr);
}

// Each row gives a size below what its record needs. For example, a Float64 rate needs 8 bytes but
// gets 4, and the 40-byte stream format gets 39. Every read must fail and leave the buffer
// unwritten.
TEST_P(AUHostTest, ReadsRefuseBuffersSmallerThanTheRecord)
{
  struct
  {
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    UInt32 size;
  } cases[] = {{kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 4},
               {kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 103},
               {kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 39},
               {kAudioUnitProperty_Latency, kAudioUnitScope_Global, 7},
               {kAudioUnitProperty_CurrentPreset, kAudioUnitScope_Global, 8},
               {kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 4},
               {kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0},
               {kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 4}};
  for (const auto& c : cases)
  {
    // Zeroed so the byte check after the read can prove nothing was written, not even a partial
    // record.
    unsigned char buf[128] = {};
    UInt32 size = c.size;
    EXPECT_EQ(AudioUnitGetProperty(mUnit, c.id, c.scope, 0, buf, &size), kAudioUnitErr_InvalidPropertyValue) << c.id;
    for (UInt32 i = 0; i < sizeof(buf); ++i)
      ASSERT_EQ(buf[i], 0) << c.id;
    // A null data pointer is refused even with a large enough size, rather than being treated as a
    // size query.
    size = 128;
    EXPECT_EQ(AudioUnitGetProperty(mUnit, c.id, c.scope, 0, nullptr, &size), kAudioUnitErr_InvalidPropertyValue)
        << c.id;
  }
  // A null size pointer is refused before anything is written to buf.
  unsigned char buf[8];
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, buf, nullptr),
            kAudioUnitErr_InvalidPropertyValue);
}

// Each row gives a length below the property's record. The same properties are then tried with a
// null pointer and 64 bytes. Both must fail with InvalidPropertyValue, and the zeroed bytes make
// the size the only thing that differs.
TEST_P(AUHostTest, WritesRefuseShortRecordsAndBadValues)
{
  struct
  {
    AudioUnitPropertyID id;
    UInt32 size;
  } shortWrites[] = {{kAudioUnitProperty_SampleRate, 4},     {kAudioUnitProperty_MaximumFramesPerSlice, 2},
                     {kAudioUnitProperty_BypassEffect, 1},   {kAudioUnitProperty_OfflineRender, 0},
                     {kAudioUnitProperty_HostCallbacks, 39}, {kAudioUnitProperty_CurrentPreset, 8},
                     {kAudioUnitProperty_ClassInfo, 4},      {kAudioUnitProperty_AUHostIdentifier, 8},
                     {kAudioUnitProperty_MakeConnection, 15}};
  unsigned char zeros[64] = {};
  for (const auto& c : shortWrites)
  {
    EXPECT_EQ(AudioUnitSetProperty(mUnit, c.id, kAudioUnitScope_Global, 0, zeros, c.size),
              kAudioUnitErr_InvalidPropertyValue)
        << c.id;
    EXPECT_EQ(AudioUnitSetProperty(mUnit, c.id, kAudioUnitScope_Global, 0, nullptr, 64),
              kAudioUnitErr_InvalidPropertyValue)
        << c.id;
  }
  // Zero, negative, NaN and infinite rates are each refused. The streamed value tells which one
  // was accepted.
  for (Float64 rate : {0.0, -44100.0, double(NAN), double(INFINITY)})
    EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate,
                                   sizeof(rate)),
              kAudioUnitErr_InvalidPropertyValue)
        << rate;
  // Both ends of the range are checked: 0 and 0x80000000 are refused, while 512 is accepted and
  // read back unchanged.
  EXPECT_EQ(SetMaxFrames(0), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(SetMaxFrames(0x80000000u), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(SetMaxFrames(512), noErr);
  UInt32 n = 0, size = sizeof(n);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &n,
                                 &size),
            noErr);
  EXPECT_EQ(n, 512u);
}

// Parameter ids run densely from 0 to n-1 in the global scope. Every parameter property must
// refuse id n, the first id past the list, and leave the caller's output fields as they were.
TEST_P(AUHostTest, ParameterPropertiesRefuseIdsOutsideTheList)
{
  UInt32 size = 0;
  // Each AudioUnitParameterID is 4 bytes, so the size divided by 4 is the count. For example, 12
  // bytes means 3 parameters, with ids 0, 1 and 2.
  ASSERT_EQ(AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size,
                                     nullptr),
            noErr);
  const UInt32 n = size / 4;
  ASSERT_GT(n, 0u);
  // Filling with 9999 exposes any slot the read failed to write.
  std::vector<AudioUnitParameterID> ids(n, 9999);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, ids.data(),
                                 &size),
            noErr);
  for (UInt32 i = 0; i < n; ++i)
    EXPECT_EQ(ids[i], i);
  // The input scope has no parameters. Its list is 0 bytes long, yet the size query still
  // succeeds.
  ASSERT_EQ(AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Input, 0, &size,
                                     nullptr),
            noErr);
  EXPECT_EQ(size, 0u);

  AudioUnitParameterInfo info{};
  size = sizeof(info);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, n, &info, &size),
            kAudioUnitErr_InvalidElement);
  // A parameter asked for in the output scope is refused as InvalidProperty, not InvalidElement.
  // The status therefore tells a bad scope from a bad id.
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Output, 0, &info, &size),
            kAudioUnitErr_InvalidProperty);
  CFArrayRef strings = nullptr;
  size = sizeof(strings);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, n,
                                 &strings, &size),
            kAudioUnitErr_InvalidElement);

  const AudioUnitParameterValue v = 1.0f;
  // For these records the id travels inside the struct in its first field, so the element argument
  // stays 0. The refusal must leave outString null.
  AudioUnitParameterStringFromValue fromValue{n, &v, nullptr};
  size = sizeof(fromValue);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Global, 0,
                                 &fromValue, &size),
            kAudioUnitErr_InvalidElement);
  EXPECT_EQ(fromValue.outString, nullptr);
  AudioUnitParameterIDName idName{n, kAudioUnitParameterName_Full, nullptr};
  size = sizeof(idName);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterIDName, kAudioUnitScope_Global, 0, &idName,
                                 &size),
            kAudioUnitErr_InvalidElement);
  // outValue starts at 7 so that any write on refusal would change it.
  AudioUnitParameterValueFromString fromString{n, CFSTR("1"), 7.0f};
  size = sizeof(fromString);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterValueFromString, kAudioUnitScope_Global, 0,
                                 &fromString, &size),
            kAudioUnitErr_InvalidElement);
  EXPECT_EQ(fromString.outValue, 7.0f);
  // No parameter has a group, so no clump has a name.
  for (UInt32 clump : {0u, 1u, 1000u})
  {
    // Clump 0, clump 1 and a far-out clump id all give PropertyNotInUse, since no clump has a
    // name.
    AudioUnitParameterNameInfo clumpName{clump, kAudioUnitParameterName_Full, nullptr};
    size = sizeof(clumpName);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterClumpName, kAudioUnitScope_Global, 0,
                                   &clumpName, &size),
              kAudioUnitErr_PropertyNotInUse);
  }
}

// Covers answers that do not depend on the unit's state: no output channel layout, no layout tags,
// no instrument count, a last render error of noErr, and fast-dispatch procedures for the three
// selectors listed.
TEST_P(AUHostTest, FixedAnswers)
{
  unsigned char buf[64] = {};
  UInt32 size = sizeof(buf);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_AudioChannelLayout, kAudioUnitScope_Output, 0, buf, &size),
            kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_SupportedChannelLayoutTags, kAudioUnitScope_Output, 0, buf,
                                 &size),
            kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kMusicDeviceProperty_InstrumentCount, kAudioUnitScope_Global, 0, buf, &size),
            kAudioUnitErr_InvalidProperty);
  // Starts at -1 so that a successful read which wrote nothing would fail the noErr check.
  OSStatus last = -1;
  size = sizeof(last);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_LastRenderError, kAudioUnitScope_Global, 0, &last, &size),
            noErr);
  EXPECT_EQ(last, noErr);
  for (AudioUnitElement selector : {6u, 7u, 14u})
  {
    void* proc = nullptr;
    size = sizeof(proc);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_FastDispatch, kAudioUnitScope_Global, selector, &proc,
                                   &size),
              noErr);
    EXPECT_NE(proc, nullptr);
  }
  // Eight bytes fits a procedure pointer, so the refusal of selector 3 comes from the selector and
  // not from the size.
  size = 8;
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_FastDispatch, kAudioUnitScope_Global, 3, buf, &size),
            kAudioUnitErr_InvalidElement);
}

// The procedures obtained through FastDispatch take the component's instance storage, not the
// AudioUnit, as their first argument. A value set through one is seen both through the other and
// through AudioUnitGetParameter.
TEST_P(AUHostTest, FastDispatchParameterProceduresWorkOnTheStorage)
{
  void* storage = GetComponentInstanceStorage(mUnit);
  AudioUnitGetParameterProc get = nullptr;
  AudioUnitSetParameterProc set = nullptr;
  UInt32 size = sizeof(get);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_FastDispatch, kAudioUnitScope_Global,
                                 kAudioUnitGetParameterSelect, &get, &size),
            noErr);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_FastDispatch, kAudioUnitScope_Global,
                                 kAudioUnitSetParameterSelect, &set, &size),
            noErr);
  AudioUnitParameterInfo info{};
  size = sizeof(info);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0, &info, &size),
            noErr);
  // Only maxValue is kept from the info record, so the strings it hands back are released at once.
  CFRelease(info.cfNameString);
  if (info.unitName)
    CFRelease(info.unitName);
  // Sets parameter 0 to its maximum, a value both getters must then reproduce exactly.
  EXPECT_EQ(set(storage, 0, kAudioUnitScope_Global, 0, info.maxValue, 0), noErr);
  AudioUnitParameterValue v = 0;
  EXPECT_EQ(get(storage, 0, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, info.maxValue);
  EXPECT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_EQ(v, info.maxValue);
  // A null storage pointer is refused with an error status.
  EXPECT_EQ(get(nullptr, 0, kAudioUnitScope_Global, 0, &v), kAudioUnitErr_InvalidPropertyValue);
}

// Presets are numbered 0 to n-1 in array order, and each has a name. The current preset starts at
// number 0 with the first preset's name. The caller releases both the array and the current
// preset's name.
TEST_P(AUHostTest, FactoryPresetsAndCurrentPreset)
{
  CFArrayRef presets = nullptr;
  UInt32 size = sizeof(presets);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, &presets,
                                 &size),
            noErr);
  ASSERT_NE(presets, nullptr);
  const CFIndex n = CFArrayGetCount(presets);
  for (CFIndex i = 0; i < n; ++i)
  {
    const auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
    EXPECT_EQ(p->presetNumber, SInt32(i));
    EXPECT_NE(p->presetName, nullptr);
  }
  // -1 marks a number the read failed to write.
  AUPreset current{-1, nullptr};
  size = sizeof(current);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_CurrentPreset, kAudioUnitScope_Global, 0, &current, &size),
            noErr);
  EXPECT_EQ(current.presetNumber, 0);
  // Skips the name comparison when the unit has no presets.
  if (n > 0)
  {
    const auto* first = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, 0));
    EXPECT_EQ(TextOf(current.presetName), TextOf(first->presetName));
  }
  CFRelease(current.presetName);
  CFRelease(presets);

  // A number outside the list restores nothing.
  ListenerLog log;
  // The listener counts PresentPreset notifications. An out-of-range write still returns noErr and
  // notifies once, but the number read back afterwards stays 0.
  AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_PresentPreset, &ListenerLog::Proc, &log);
  // n+5 lies well past the last number. With 2 presets, for example, it is 7 while the last valid
  // number is 1.
  const AUPreset outside{SInt32(n) + 5, nullptr};
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &outside,
                                 sizeof(outside)),
            noErr);
  EXPECT_EQ(log.mCalls.size(), 1u);
  size = sizeof(current);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &current, &size),
            noErr);
  EXPECT_EQ(current.presetNumber, 0);
  CFRelease(current.presetName);
}
