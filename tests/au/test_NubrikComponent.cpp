// The real component, loaded from its bundle folder as a host loads it, runs
// the host suites and answers with the equaliser's own parameters, presets
// and state.
#include "tests/common/IsolatedDataHome.h"
#include "tests/support/NubrikBundle.h"

#include <cmath>
#include <string>

namespace
{
// Host-side fixture for the real component; its helpers read parameter info, value text and values
// through the host API, so a failed call counts as a test failure.
class NubrikAU : public AUHostFixture
{
protected:
  AUUnderTest Unit() const override { return NubrikUnit(); }

  // Returns the info as filled in; the caller owns cfNameString and unitName and must release
  // them, as the flags test does.
  AudioUnitParameterInfo Info(AudioUnitParameterID id)
  {
    AudioUnitParameterInfo info{};
    UInt32 size = sizeof(info);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info, &size),
              noErr);
    return info;
  }

  std::string StringFromValue(AudioUnitParameterID id, float value)
  {
    // The query points at a local copy of the value and starts with no out string; the unit fills
    // outString, which is turned into text before it is released.
    AudioUnitParameterStringFromValue q{id, &value, nullptr};
    UInt32 size = sizeof(q);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Global, id, &q,
                                   &size),
              noErr);
    const std::string text = TextOf(q.outString);
    if (q.outString)
      CFRelease(q.outString);
    return text;
  }

  float Value(AudioUnit unit, AudioUnitParameterID id)
  {
    // v starts at -1, so a failed get also returns -1 beside the failed expectation.
    AudioUnitParameterValue v = -1;
    EXPECT_EQ(AudioUnitGetParameter(unit, id, kAudioUnitScope_Global, 0, &v), noErr);
    return v;
  }
};
}  // namespace

// Runs each parameterised host test, such as the render-against-parameter thread test, on this
// unit, naming each instance after the unit.
INSTANTIATE_TEST_SUITE_P(Nubrik, AUHostTest, ::testing::Values(NubrikUnit()),
                         [](const ::testing::TestParamInfo<AUUnderTest>& i) { return std::string(i.param.name); });

TEST_F(NubrikAU, ParameterInfoFlagsAndUnits)
{
  struct Case
  {
    AudioUnitParameterID id;
    UInt32 flags;
    AudioUnitParameterUnit unit;
  };
  // Each expected flag word and unit code is compared whole; the id is streamed into any failure
  // so it shows which case broke.
  const Case cases[] = {{4, 0xC8A00010, 1}, {7, 0xC8800010, 26}, {15, 0xE8A00010, 1}, {96, 0xC8A00010, 26}};
  for (const Case& c : cases)
  {
    const AudioUnitParameterInfo info = Info(c.id);
    EXPECT_EQ(info.flags, c.flags) << c.id;
    EXPECT_EQ(info.unit, c.unit) << c.id;
    // Info passes both strings to the caller, so each is released here, but only when present.
    if (info.cfNameString)
      CFRelease(info.cfNameString);
    if (info.unitName)
      CFRelease(info.unitName);
  }
}

TEST_F(NubrikAU, ParameterStringsFromValues)
{
  EXPECT_EQ(StringFromValue(7, 1000.0f), "1000.000");
  EXPECT_EQ(StringFromValue(4, 2.9f), "Dynamic");
  EXPECT_EQ(StringFromValue(96, 9999.0f), "AVG");
}

TEST_F(NubrikAU, FactoryPresetsAreInitAndPresence)
{
  CFArrayRef presets = nullptr;
  UInt32 size = sizeof(presets);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, &presets, &size),
            noErr);
  // Exactly two factory presets, numbered 0 and 1; the returned array is released once its entries
  // are checked.
  ASSERT_EQ(CFArrayGetCount(presets), 2);
  const auto* p0 = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, 0));
  const auto* p1 = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, 1));
  EXPECT_EQ(p0->presetNumber, 0);
  EXPECT_EQ(TextOf(p0->presetName), "Init");
  EXPECT_EQ(p1->presetNumber, 1);
  EXPECT_EQ(TextOf(p1->presetName), "Presence");
  CFRelease(presets);

  // Choosing "Presence" applies its band settings.
  const AUPreset presence{1, nullptr};
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &presence,
                                 sizeof(presence)),
            noErr);
  // 4 + 13 * 1 + 3 is parameter 20, the same one the refused-ClassInfo test expects to stay at
  // 150.
  EXPECT_FLOAT_EQ(Value(mUnit, 4 + 13 * 1 + 3), 275.0f);
}

TEST_F(NubrikAU, ClassInfoRoundTripIntoANewInstance)
{
  ASSERT_EQ(AudioUnitSetParameter(mUnit, 7, kAudioUnitScope_Global, 0, 1234.5f, 0), noErr);
  ASSERT_EQ(AudioUnitSetParameter(mUnit, 1, kAudioUnitScope_Global, 0, 2.0f, 0), noErr);
  CFPropertyListRef state = nullptr;
  UInt32 size = sizeof(state);
  // The property list returned here belongs to the test and is released at the end.
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, &size), noErr);
  ASSERT_NE(state, nullptr);

  AudioUnit other = nullptr;
  ASSERT_EQ(OpenAComponent(mComponent, &other), noErr);
  // A freshly opened instance still holds 50 for parameter 7, so the 1234.5 on mUnit is not shared
  // and only the restore below can move it.
  EXPECT_EQ(Value(other, 7), 50.0f);
  // The property value is the CFPropertyListRef itself, so its address and the pointer's size are
  // passed.
  ASSERT_EQ(AudioUnitSetProperty(other, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, sizeof(state)),
            noErr);
  EXPECT_EQ(Value(other, 7), 1234.5f);
  EXPECT_EQ(Value(other, 1), 2.0f);
  CFRelease(state);
  EXPECT_EQ(CloseComponent(other), noErr);
}

TEST_F(NubrikAU, DefaultsRenderTheInputBitExact)
{
  InputSource main(2, 8192, 3);
  ASSERT_EQ(Feed(0, &main), noErr);
  ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
  std::vector<std::vector<float>> out;
  // Four 512-frame blocks at sample times 0, 512, 1024 and 1536; each output sample must equal the
  // source sample at the same time and channel exactly.
  for (int block = 0; block < 4; ++block)
  {
    const double t = block * 512.0;
    ASSERT_EQ(Render(t, 512, &out), noErr);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 512; ++i)
        ASSERT_EQ(out[size_t(c)][size_t(i)], main.At(c, t, i)) << c << " " << i;
  }
}

TEST_F(NubrikAU, FramesAboveTheMaximumAreRefused)
{
  InputSource main(2, 8192, 3);
  ASSERT_EQ(Feed(0, &main), noErr);
  // The maximum is set to 512 before Initialize, so a later 1024-frame render must be refused
  // rather than rendered.
  ASSERT_EQ(SetMaxFrames(512), noErr);
  ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
  std::vector<std::vector<float>> out;
  EXPECT_EQ(Render(0.0, 1024, &out), kAudioUnitErr_InvalidPropertyValue);
}

TEST_F(NubrikAU, ARefusedClassInfoChangesNeitherValuesNorPresetNames)
{
  ASSERT_EQ(AudioUnitSetParameter(mUnit, 7, kAudioUnitScope_Global, 0, 321.0f, 0), noErr);
  CFPropertyListRef state = nullptr;
  UInt32 size = sizeof(state);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, &size), noErr);
  const auto dict = static_cast<CFDictionaryRef>(state);

  // The same state, naming the factory preset "Presence", whose document
  // comes from another vendor (same length, so the chunk stays well formed).
  CFStringRef dataKey = CFSTR("data");
  CFStringRef nameKey = CFSTR("name");
  const auto data = static_cast<CFDataRef>(CFDictionaryGetValue(dict, dataKey));
  ASSERT_NE(data, nullptr);
  // The chunk bytes are copied into a string so the vendor name can be found and changed.
  std::string bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)));
  const size_t vendorAt = bytes.find("Corvelline");
  ASSERT_NE(vendorAt, std::string::npos);
  // Both names are 10 characters, so every offset and the chunk's length stay the same.
  bytes.replace(vendorAt, 10, "Corvellinx");
  CFDataRef foreign = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
  CFMutableDictionaryRef forged =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  // The four identity keys come from the real state, so only name and data differ from it.
  for (const char* key : {"version", "type", "subtype", "manufacturer"})
  {
    CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
    CFDictionarySetValue(forged, k, CFDictionaryGetValue(dict, k));
    CFRelease(k);
  }
  CFStringRef presence = CFStringCreateWithCString(nullptr, "Presence", kCFStringEncodingUTF8);
  CFDictionarySetValue(forged, nameKey, presence);
  CFDictionarySetValue(forged, dataKey, foreign);

  CFPropertyListRef forgedState = forged;
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &forgedState,
                                 sizeof(forgedState)),
            kAudioUnitErr_InvalidPropertyValue);
  // Parameter 7 keeps its 321 and parameter 20 its 150, so no value from the refused state was
  // applied.
  EXPECT_EQ(Value(mUnit, 7), 321.0f);
  EXPECT_EQ(Value(mUnit, 4 + 13 + 3), 150.0f);  // "Presence" would have set 275
  AUPreset current{-1, nullptr};
  size = sizeof(current);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &current, &size),
            noErr);
  // The current preset still reads as 0, Init, so the refused state's name did not stick either.
  EXPECT_EQ(current.presetNumber, 0);
  EXPECT_EQ(TextOf(current.presetName), "Init");

  // The preset name from PresentPreset and each object created or returned above are released
  // here.
  CFRelease(current.presetName);
  CFRelease(presence);
  CFRelease(forged);
  CFRelease(foreign);
  CFRelease(state);
}
