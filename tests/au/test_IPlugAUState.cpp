// Class-info state and presets with the test plug-in.
#include "TestAUPlugFixture.h"

#include "framework/au/AUPresetRecord.h"
#include "tests/support/MutexProbe.h"

#include <functional>
#include <string>

namespace
{
// Copies at most 255 bytes of UTF-8. A null string or a failed conversion yields an empty string,
// because buf starts zeroed.
std::string Text(CFStringRef s)
{
  char buf[256] = {};
  if (s)
    CFStringGetCString(s, buf, sizeof(buf), kCFStringEncodingUTF8);
  return buf;
}

// Reads an SInt32 stored under key. A missing key fails the test, and 0 is then returned.
SInt32 NumberIn(CFDictionaryRef d, const char* key)
{
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  const void* v = CFDictionaryGetValue(d, k);
  CFRelease(k);
  SInt32 n = 0;
  EXPECT_NE(v, nullptr) << key;
  if (v)
    CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt32Type, &n);
  return n;
}

// Sets the key, or removes it when value is null. The refusal cases below use null to delete a
// field.
void Put(CFMutableDictionaryRef d, const char* key, CFTypeRef value)
{
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  if (value)
    CFDictionarySetValue(d, k, value);
  else
    CFDictionaryRemoveValue(d, k);
  CFRelease(k);
}

// The dictionary keeps its own reference to the number, so the local one is released.
void PutNumber(CFMutableDictionaryRef d, const char* key, SInt32 value)
{
  CFNumberRef n = CFNumberCreate(nullptr, kCFNumberSInt32Type, &value);
  Put(d, key, n);
  CFRelease(n);
}
}

class TestPlugAUState : public TestPlugAU
{
protected:
  // Returns the ClassInfo dictionary with a reference the caller must release.
  CFDictionaryRef ReadState(AudioUnit unit)
  {
    CFPropertyListRef state = nullptr;
    UInt32 size = sizeof(state);
    EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, &size),
              noErr);
    return static_cast<CFDictionaryRef>(state);
  }

  OSStatus WriteState(AudioUnit unit, CFPropertyListRef state)
  {
    // ClassInfo writes take the address of the property-list reference, not the dictionary itself.
    return AudioUnitSetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state,
                                sizeof(state));
  }

  float Value(AudioUnit unit, AudioUnitParameterID id)
  {
    // -1 stands out if the parameter read fails.
    AudioUnitParameterValue v = -1;
    EXPECT_EQ(AudioUnitGetParameter(unit, id, kAudioUnitScope_Global, 0, &v), noErr);
    return v;
  }
};

// Sets three parameters, reads the state, and writes it into a fresh instance of the same
// component, which must then hold the same values. The dictionary must also carry the version,
// type, subtype, manufacturer and current preset name.
TEST_F(TestPlugAUState, ClassInfoRoundTripIntoANewInstance)
{
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kGain, kAudioUnitScope_Global, 0, 3.25f, 0), noErr);
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kMode, kAudioUnitScope_Global, 0, 1.0f, 0), noErr);
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kTrim, kAudioUnitScope_Global, 0, -7.5f, 0), noErr);
  CFDictionaryRef state = ReadState(mUnit);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(NumberIn(state, "version"), TestAUPlug::kVersion);
  EXPECT_EQ(UInt32(NumberIn(state, "type")), kAudioUnitType_Effect);
  EXPECT_EQ(UInt32(NumberIn(state, "subtype")), NubrikFourCC("Tq01"));
  EXPECT_EQ(UInt32(NumberIn(state, "manufacturer")), NubrikFourCC("Tstm"));
  CFStringRef nameKey = CFStringCreateWithCString(nullptr, "name", kCFStringEncodingUTF8);
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFDictionaryGetValue(state, nameKey))), "Preset A");
  CFRelease(nameKey);

  ComponentInstance other = nullptr;
  ASSERT_EQ(OpenAComponent(mComponent, &other), noErr);
  ASSERT_EQ(WriteState(other, state), noErr);
  EXPECT_EQ(Value(other, TestAUPlug::kGain), 3.25f);
  EXPECT_EQ(Value(other, TestAUPlug::kMode), 1.0f);
  EXPECT_EQ(Value(other, TestAUPlug::kTrim), -7.5f);
  CFRelease(state);
  EXPECT_EQ(CloseComponent(other), noErr);
}

// A host's save holds the plug-in's mutex, which the render waits for, only
// while it copies the state: the plug-in's serialisation starts without it.
TEST_F(TestPlugAUState, AHostsSaveSerialisesWithoutTheMutexHeld)
{
  // mOnSerialize runs inside the plug-in's serialisation. It counts its calls and records whether
  // another thread could take the mutex at that moment.
  int calls = 0;
  bool free = false;
  Plug()->mOnSerialize = [&] {
    ++calls;
    free = FreeForOtherThreads(Plug()->GetMutex());
  };
  CFDictionaryRef state = ReadState(mUnit);
  Plug()->mOnSerialize = nullptr;
  ASSERT_NE(state, nullptr);
  CFRelease(state);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(free);
}

// Copies the state key by key, then replaces the version. The write must still be accepted.
TEST_F(TestPlugAUState, AStateOfAnotherVersionIsAccepted)
{
  CFDictionaryRef state = ReadState(mUnit);
  CFMutableDictionaryRef changed = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                             &kCFTypeDictionaryValueCallBacks);
  const CFIndex n = CFDictionaryGetCount(state);
  std::vector<const void*> keys(static_cast<size_t>(n)), values(static_cast<size_t>(n));
  CFDictionaryGetKeysAndValues(state, keys.data(), values.data());
  for (CFIndex i = 0; i < n; ++i)
    CFDictionarySetValue(changed, keys[size_t(i)], values[size_t(i)]);
  PutNumber(changed, "version", 0x010000);
  EXPECT_EQ(WriteState(mUnit, changed), noErr);
  CFRelease(changed);
  CFRelease(state);
}

TEST_F(TestPlugAUState, RefusedStatesChangeNothing)
{
  // A state of preset B's name with gain 3: any refusal must leave gain 1,
  // mode 0 and preset A.
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kGain, kAudioUnitScope_Global, 0, 3.0f, 0), noErr);
  // good is read with gain 3, then gain goes back to 1, so applying any refused state would show
  // in the checks.
  CFDictionaryRef good = ReadState(mUnit);
  ASSERT_EQ(AudioUnitSetParameter(mUnit, TestAUPlug::kGain, kAudioUnitScope_Global, 0, 1.0f, 0), noErr);

  // Each case starts from a fresh mutable copy of good with its name switched to Preset B.
  auto copy = [&]() {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
    const CFIndex n = CFDictionaryGetCount(good);
    std::vector<const void*> keys(static_cast<size_t>(n)), values(static_cast<size_t>(n));
    CFDictionaryGetKeysAndValues(good, keys.data(), values.data());
    for (CFIndex i = 0; i < n; ++i)
      CFDictionarySetValue(d, keys[size_t(i)], values[size_t(i)]);
    Put(d, "name", CFSTR("Preset B"));
    return d;
  };
  const UInt8 truncatedBytes[] = {11, 0, 0, 0, 'T', 'E', 'S', 'T', 'A', 'U', 'S', 'T', 'A', 'T', 'E',
                                  0,  0, 0, 0, 0,   0,   8,   64};  // the tag and gain 3, then nothing
  const struct
  {
    const char* what;
    std::function<void(CFMutableDictionaryRef)> change;
  } cases[] = {
      {"no version", [](CFMutableDictionaryRef d) { Put(d, "version", nullptr); }},
      {"no type", [](CFMutableDictionaryRef d) { Put(d, "type", nullptr); }},
      {"no subtype", [](CFMutableDictionaryRef d) { Put(d, "subtype", nullptr); }},
      {"no manufacturer", [](CFMutableDictionaryRef d) { Put(d, "manufacturer", nullptr); }},
      {"no name", [](CFMutableDictionaryRef d) { Put(d, "name", nullptr); }},
      {"no data", [](CFMutableDictionaryRef d) { Put(d, "data", nullptr); }},
      {"foreign maker", [](CFMutableDictionaryRef d) { PutNumber(d, "manufacturer", NubrikFourCC("Othr")); }},
      {"foreign subtype", [](CFMutableDictionaryRef d) { PutNumber(d, "subtype", NubrikFourCC("Zzzz")); }},
      {"type is a string", [](CFMutableDictionaryRef d) { Put(d, "type", CFSTR("aufx")); }},
      {"name is a number", [](CFMutableDictionaryRef d) { PutNumber(d, "name", 1); }},
      {"data is a string", [](CFMutableDictionaryRef d) { Put(d, "data", CFSTR("<state/>")); }},
      {"empty data",
       [](CFMutableDictionaryRef d) {
         CFDataRef data = CFDataCreate(nullptr, nullptr, 0);
         Put(d, "data", data);
         CFRelease(data);
       }},
      {"data the reader refuses half-way",
       [&](CFMutableDictionaryRef d) {
         CFDataRef data = CFDataCreate(nullptr, truncatedBytes, sizeof(truncatedBytes));
         Put(d, "data", data);
         CFRelease(data);
       }},
  };
  // Every case must fail, leaving gain 1, mode 0 and preset index 0.
  for (const auto& c : cases)
  {
    CFMutableDictionaryRef d = copy();
    c.change(d);
    EXPECT_EQ(WriteState(mUnit, d), kAudioUnitErr_InvalidPropertyValue) << c.what;
    EXPECT_EQ(Value(mUnit, TestAUPlug::kGain), 1.0f) << c.what;
    EXPECT_EQ(Value(mUnit, TestAUPlug::kMode), 0.0f) << c.what;
    EXPECT_EQ(Plug()->mCurrentPresetIdx, 0) << c.what;
    CFRelease(d);
  }

  // Not a dictionary, or nothing at all.
  EXPECT_EQ(WriteState(mUnit, CFSTR("state")), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(WriteState(mUnit, nullptr), kAudioUnitErr_InvalidPropertyValue);

  // The unchanged copy names preset B, restores it, then its data wins.
  CFMutableDictionaryRef d = copy();
  // Accepted: the name selects preset B (index 1), then the saved data sets gain 3 and keeps mode
  // 0, overriding the preset's own values.
  EXPECT_EQ(WriteState(mUnit, d), noErr);
  EXPECT_EQ(Plug()->mCurrentPresetIdx, 1);
  EXPECT_EQ(Value(mUnit, TestAUPlug::kGain), 3.0f);
  EXPECT_EQ(Value(mUnit, TestAUPlug::kMode), 0.0f);
  CFRelease(d);
  CFRelease(good);
}

TEST_F(TestPlugAUState, AStateThatCannotBeWrittenIsAnError)
{
  // Makes serialisation fail. The read must then return InvalidPropertyValue and leave state null.
  Plug()->mSerializeFails = true;
  CFPropertyListRef state = nullptr;
  UInt32 size = sizeof(state);
  EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, &size),
            kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(state, nullptr);
}

// There are two factory presets, 0 and 1. Writing CurrentPreset chooses one by number alone.
TEST_F(TestPlugAUState, FactoryPresetRecordsAndChoosingOne)
{
  CFArrayRef presets = nullptr;
  UInt32 size = sizeof(presets);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, &presets,
                                 &size),
            noErr);
  ASSERT_EQ(CFArrayGetCount(presets), 2);
  const char* names[] = {"Preset A", "Preset B"};
  for (CFIndex i = 0; i < 2; ++i)
  {
    const auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
    EXPECT_EQ(p->presetNumber, SInt32(i));
    EXPECT_EQ(Text(p->presetName), names[i]);
    // The array holds the only reference to the record, which holds the only
    // reference to its name copy.
    EXPECT_EQ(static_cast<const AUPresetRecord*>(CFArrayGetValueAtIndex(presets, i))->refCount, 1);
    EXPECT_EQ(CFGetRetainCount(p->presetName), 1);
  }
  CFStringRef desc = AUPresetRecordCopyDescription(CFArrayGetValueAtIndex(presets, 1));
  // The description text lists the preset number and name on separate lines.
  EXPECT_EQ(Text(desc), "AUPreset:\npreset number = 1\npreset name = Preset B");
  CFRelease(desc);
  EXPECT_FALSE(AUPresetRecordEqual(CFArrayGetValueAtIndex(presets, 0), CFArrayGetValueAtIndex(presets, 1)));
  CFRelease(presets);

  // The name in the record is ignored. Number 1 alone selects preset B, giving gain 2 and mode 2.
  const AUPreset b{1, CFSTR("ignored")};
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_CurrentPreset, kAudioUnitScope_Global, 0, &b, sizeof(b)),
            noErr);
  EXPECT_EQ(Value(mUnit, TestAUPlug::kGain), 2.0f);
  EXPECT_EQ(Value(mUnit, TestAUPlug::kMode), 2.0f);
  AUPreset current{};
  size = sizeof(current);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_CurrentPreset, kAudioUnitScope_Global, 0, &current, &size),
            noErr);
  EXPECT_EQ(current.presetNumber, 1);
  EXPECT_EQ(Text(current.presetName), "Preset B");
  CFRelease(current.presetName);
}

// A record keeps its own reference to the name. Create leaves the copy at 1, and the test's retain
// makes 2. Retaining the record raises the name to 3, each release drops one, and the final
// release frees the record, leaving 1.
TEST(AUPresetRecord, RetainAndReleaseFollowTheNameString)
{
  CFStringRef name = CFStringCreateWithCString(nullptr, "Bright", kCFStringEncodingUTF8);
  AUPresetRecord* r = AUPresetRecordCreate(kCFAllocatorDefault, 3, name);
  ASSERT_NE(r, nullptr);
  CFRelease(name);
  CFStringRef copy = r->presetName;
  CFRetain(copy);  // watch it outlive the record
  EXPECT_EQ(CFGetRetainCount(copy), 2);
  AUPresetRecordRetain(nullptr, r);
  EXPECT_EQ(r->refCount, 2);
  EXPECT_EQ(CFGetRetainCount(copy), 3);
  AUPresetRecordRelease(nullptr, r);
  EXPECT_EQ(CFGetRetainCount(copy), 2);
  AUPresetRecordRelease(nullptr, r);  // frees the record
  EXPECT_EQ(CFGetRetainCount(copy), 1);
  CFRelease(copy);

  // A record may be created with no name, and releasing it then has no string to drop.
  AUPresetRecord* unnamed = AUPresetRecordCreate(kCFAllocatorDefault, 0, nullptr);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->presetName, nullptr);
  AUPresetRecordRelease(nullptr, unnamed);
}
