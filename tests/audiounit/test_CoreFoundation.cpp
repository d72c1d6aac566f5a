/*
 * Tests of the Core Foundation calls that the audio unit utilities header provides: the record
 * sizes the host expects, string creation, conversion and formatting, numbers, data, and the
 * retain and release rules of arrays and dictionaries under type callbacks and custom callbacks.
 * Each test creates its objects, checks them, and releases what it created. The retain counts
 * checked partway through a test follow from the exact order of the calls before them.
 */
#include "platform/audiounit/AudioUnitUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Converts through a 256-byte stack buffer, so a string that needs more than 255 UTF-8 bytes, or
// fails to convert, comes back as "<fail>". No test expects that text, so such a failure shows up
// as a mismatch.
std::string Text(CFStringRef s)
{
  char buf[256];
  return CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8) ? buf : "<fail>";
}
}  // namespace

TEST(CFRecordLayout, MatchesThePlatformSizes)
{
  // The binding answers these sizes to the host; the records must have them.
  EXPECT_EQ(sizeof(AudioUnitParameterInfo), 104u);
  // The flags field must sit at byte 96 of the 104-byte record, so adding or reordering a field
  // before it breaks this check as well as the total size.
  EXPECT_EQ(offsetof(AudioUnitParameterInfo, flags), 96u);
  EXPECT_EQ(sizeof(AudioStreamBasicDescription), 40u);
  EXPECT_EQ(sizeof(AudioUnitConnection), 16u);
  EXPECT_EQ(sizeof(AURenderCallbackStruct), 16u);
  EXPECT_EQ(sizeof(HostCallbackInfo), 40u);
  EXPECT_EQ(sizeof(AUPreset), 16u);
  EXPECT_EQ(sizeof(AudioUnitCocoaViewInfo), 16u);
  EXPECT_EQ(sizeof(AudioUnitParameterStringFromValue), 24u);
  EXPECT_EQ(sizeof(AudioUnitParameterValueFromString), 24u);
  EXPECT_EQ(sizeof(AudioUnitParameterNameInfo), 16u);
  EXPECT_EQ(sizeof(ComponentDescription), 20u);
  EXPECT_EQ(sizeof(AUChannelInfo), 4u);
  EXPECT_EQ(sizeof(AudioTimeStamp), 64u);
  EXPECT_EQ(sizeof(AudioBuffer), 16u);
  // An 8-byte header plus 16 bytes for each buffer, which gives 40 for two buffers.
  EXPECT_EQ(AudioBufferListByteSize(2), 8u + 2 * 16u);
  EXPECT_EQ(kAudioFormatLinearPCM, 0x6c70636du);
  EXPECT_EQ(UInt32(badComponentSelector), 0x80008002u);
}

TEST(CFString, Utf8RoundTripAndPlatformLength)
{
  struct Case
  {
    const char* utf8;
    CFIndex utf16Length;
  };
  // Lengths are in UTF-16 units: a two-byte UTF-8 sequence counts as one unit, so the third case
  // is 8 and not 9; a four-byte sequence counts as two, plus five for " clef", which gives 7.
  const Case cases[] = {{"", 0}, {"Init", 4}, {"Pr\xC3\xA9sence", 8}, {"\xF0\x9D\x84\x9E clef", 7}};
  for (const Case& c : cases)
  {
    CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, c.utf8, kCFStringEncodingUTF8);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CFGetTypeID(s), CFStringGetTypeID());
    EXPECT_EQ(CFStringGetLength(s), c.utf16Length);
    // Converting back must give the exact input bytes, the empty string included.
    EXPECT_EQ(Text(s), c.utf8);
    // The documented way to size a buffer is enough.
    const CFIndex max = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
    std::string buf(size_t(max), 'x');
    EXPECT_TRUE(CFStringGetCString(s, &buf[0], max, kCFStringEncodingUTF8));
    CFRelease(s);
  }
}

TEST(CFString, RefusesBadTextAndShortBuffers)
{
  // Each malformed UTF-8 input, and a null pointer, must give null rather than a string.
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\xC3", kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\xED\xA0\x80", kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\xC0\xAF", kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, nullptr, kCFStringEncodingUTF8), nullptr);

  CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, "Presence", kCFStringEncodingUTF8);
  char small[8];
  EXPECT_FALSE(CFStringGetCString(s, small, sizeof small, kCFStringEncodingUTF8));  // needs 9 with the terminator
  // A failed conversion leaves the buffer holding an empty string, not a partial copy.
  EXPECT_STREQ(small, "");
  char exact[9];
  // Nine bytes is exactly the eight characters plus the terminator.
  EXPECT_TRUE(CFStringGetCString(s, exact, sizeof exact, kCFStringEncodingUTF8));
  CFRelease(s);

  CFStringRef e = CFStringCreateWithCString(kCFAllocatorDefault, "\xC3\xA9t\xC3\xA9", kCFStringEncodingUTF8);
  char buf[16];
  // ASCII cannot hold the non-ASCII characters, so that conversion fails; Latin-1 takes one byte
  // for each, which turns the five UTF-8 bytes into three.
  EXPECT_FALSE(CFStringGetCString(e, buf, sizeof buf, kCFStringEncodingASCII));
  ASSERT_TRUE(CFStringGetCString(e, buf, sizeof buf, kCFStringEncodingISOLatin1));
  EXPECT_STREQ(buf, "\xE9t\xE9");
  CFRelease(e);
}

TEST(CFString, ConstantsAreImmortalAndEqualByValue)
{
  CFStringRef a = CFSTR("version");
  // Constants outlive any number of releases, so code may release a constant the same way it
  // releases a created string.
  CFRelease(a);
  CFRelease(a);
  EXPECT_EQ(Text(a), "version");
  CFStringRef b = CFStringCreateWithCString(kCFAllocatorDefault, "version", kCFStringEncodingUTF8);
  // A constant and a created string with the same text are equal, hash alike and compare equal, so
  // either one can serve as a lookup key for the other.
  EXPECT_TRUE(CFEqual(a, b));
  EXPECT_EQ(CFHash(a), CFHash(b));
  EXPECT_EQ(CFStringCompare(a, b, 0), kCFCompareEqualTo);
  EXPECT_EQ(CFStringCompare(CFSTR("a"), CFSTR("b"), 0), kCFCompareLessThan);
  CFRelease(b);
}

TEST(CFString, FormatWithObjectsAndNumbers)
{
  CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, "Presence", kCFStringEncodingUTF8);
  // %@ inserts the text of the object passed.
  CFStringRef s = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr,
                                           CFSTR("AUPreset:\npreset number = %d\npreset name = %@"), 1, name);
  EXPECT_EQ(Text(s), "AUPreset:\npreset number = 1\npreset name = Presence");
  CFRelease(s);
  // %5.2f pads 3.14 to five characters with a leading space, %% gives one percent sign, and a null
  // object under %@ prints "(null)".
  s = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%s|%5.2f|%ld|%x|100%%|%@"), "txt", 3.14159,
                               -12L, 255u, static_cast<CFTypeRef>(nullptr));
  EXPECT_EQ(Text(s), "txt| 3.14|-12|ff|100%|(null)");
  CFRelease(s);
  CFRelease(name);
}

TEST(CFNumber, RoundTripsAndReportsLoss)
{
  // 0x030205 is 197125, which fits in 32 bits but not in 16, so the SInt16 read below reports a
  // loss.
  const SInt32 version = 0x030205;
  CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &version);
  SInt32 back = 0;
  EXPECT_TRUE(CFNumberGetValue(n, kCFNumberSInt32Type, &back));
  EXPECT_EQ(back, version);
  SInt64 wide = 0;
  EXPECT_TRUE(CFNumberGetValue(n, kCFNumberSInt64Type, &wide));
  EXPECT_EQ(wide, version);
  SInt16 narrow = 0;
  EXPECT_FALSE(CFNumberGetValue(n, kCFNumberSInt16Type, &narrow));
  EXPECT_FALSE(CFNumberIsFloatType(n));
  EXPECT_EQ(CFGetTypeID(n), CFNumberGetTypeID());

  // A four-character code above 0x7fffffff survives as its bit pattern in SInt32.
  const SInt32 code = SInt32(NubrikFourCC("\xC3zzz"));
  CFNumberRef c = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &code);
  SInt32 codeBack = 0;
  EXPECT_TRUE(CFNumberGetValue(c, kCFNumberSInt32Type, &codeBack));
  EXPECT_EQ(UInt32(codeBack), NubrikFourCC("\xC3zzz"));

  const Float64 d = 2.5;
  CFNumberRef f = CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, &d);
  SInt32 truncated = 0;
  // Reading 2.5 as an integer returns false for the lost fraction, but still stores the truncated
  // 2.
  EXPECT_FALSE(CFNumberGetValue(f, kCFNumberSInt32Type, &truncated));
  EXPECT_EQ(truncated, 2);
  Float32 single = 0;
  // 2.5 is exact in single precision, so this read reports no loss.
  EXPECT_TRUE(CFNumberGetValue(f, kCFNumberFloat32Type, &single));
  EXPECT_EQ(single, 2.5f);
  // Equality compares values across storage types: 197125 differs from 2.5, but the same value
  // stored as SInt64 equals the SInt32 number.
  EXPECT_FALSE(CFEqual(n, f));
  CFNumberRef n2 = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &wide);
  EXPECT_TRUE(CFEqual(n, n2));
  for (CFTypeRef x : {CFTypeRef(n), CFTypeRef(c), CFTypeRef(f), CFTypeRef(n2)})
    CFRelease(x);
}

TEST(CFData, CopiesBytesIncludingZeros)
{
  // The zeros and 0xFF show that the data is kept as raw bytes and is not cut short at the first
  // zero.
  UInt8 bytes[] = {0x00, 0x10, 0x00, 0x00, '<', '?', 0x00, 0xFF};
  CFDataRef d = CFDataCreate(kCFAllocatorDefault, bytes, sizeof bytes);
  bytes[1] = 0x99;  // the data keeps its own copy
  ASSERT_EQ(CFDataGetLength(d), CFIndex(sizeof bytes));
  EXPECT_EQ(CFDataGetBytePtr(d)[1], 0x10);
  UInt8 part[3] = {};
  // Bytes 5 to 7 are '?', 0 and 0xFF.
  CFDataGetBytes(d, CFRangeMake(5, 3), part);
  EXPECT_EQ(std::memcmp(part, "?\0\xFF", 3), 0);
  UInt8 untouched[2] = {7, 7};
  // The range 7 to 8 runs past the 8-byte length.
  CFDataGetBytes(d, CFRangeMake(7, 2), untouched);  // past the end: nothing copied
  EXPECT_EQ(untouched[0], 7);

  CFMutableDataRef m = CFDataCreateMutable(kCFAllocatorDefault, 0);
  // Appending in two pieces gives the same bytes, so the two objects are equal by content even
  // though they were built differently.
  CFDataAppendBytes(m, CFDataGetBytePtr(d), 1);
  CFDataAppendBytes(m, CFDataGetBytePtr(d) + 1, CFDataGetLength(d) - 1);
  EXPECT_TRUE(CFEqual(d, m));
  // Byte 7 changes from 0xFF to 0.
  CFDataGetMutableBytePtr(m)[7] = 0;
  EXPECT_FALSE(CFEqual(d, m));
  // Shrinking keeps the first three bytes.
  CFDataSetLength(m, 3);
  EXPECT_EQ(CFDataGetLength(m), 3);
  CFRelease(m);
  CFRelease(d);
}

TEST(CFDictionary, ClassInfoRoundTripWithOwnership)
{
  CFMutableDictionaryRef dict =
      CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const SInt32 type = SInt32(kAudioUnitType_Effect);
  CFNumberRef typeNumber = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &type);
  CFDictionarySetValue(dict, CFSTR("type"), typeNumber);
  // The creator's reference plus the dictionary's; after the release below, the dictionary holds
  // the only reference.
  EXPECT_EQ(CFGetRetainCount(typeNumber), 2);
  CFRelease(typeNumber);

  CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, "Init", kCFStringEncodingUTF8);
  CFDictionarySetValue(dict, CFSTR("name"), name);
  const UInt8 chunk[] = {4, 0, 0, 0, 'a', 'b', 'c', 'd'};
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, chunk, sizeof chunk);
  CFDictionarySetValue(dict, CFSTR("data"), data);
  CFRelease(data);
  EXPECT_EQ(CFDictionaryGetCount(dict), 3);

  // Keys made at run time find entries stored under constants.
  CFStringRef key = CFStringCreateWithCString(kCFAllocatorDefault, "name", kCFStringEncodingUTF8);
  const void* v = nullptr;
  ASSERT_TRUE(CFDictionaryGetValueIfPresent(dict, key, &v));
  EXPECT_EQ(Text(CFStringRef(v)), "Init");
  EXPECT_FALSE(CFDictionaryContainsKey(dict, CFSTR("version")));
  // A missing key gives null from CFDictionaryGetValue; CFDictionaryGetValueIfPresent is the call
  // that tells an absent key from a stored null.
  EXPECT_EQ(CFDictionaryGetValue(dict, CFSTR("version")), nullptr);

  // Replacing releases the old value; setting the same value again keeps it alive.
  CFRetain(name);  // our probe reference
  // Setting the value that is already stored leaves the count at 3: the creation, the probe and
  // the dictionary.
  CFDictionarySetValue(dict, key, name);
  EXPECT_EQ(CFGetRetainCount(name), 3);
  CFStringRef other = CFStringCreateWithCString(kCFAllocatorDefault, "Presence", kCFStringEncodingUTF8);
  // Replacing the value releases name, so only the creation and probe references are left.
  CFDictionarySetValue(dict, key, other);
  CFRelease(other);
  EXPECT_EQ(CFGetRetainCount(name), 2);
  // Add does nothing when the key already exists, so "Presence" stays stored.
  CFDictionaryAddValue(dict, key, name);  // add keeps an existing entry
  EXPECT_EQ(Text(CFStringRef(CFDictionaryGetValue(dict, CFSTR("name")))), "Presence");

  const void* d2 = CFDictionaryGetValue(dict, CFSTR("data"));
  ASSERT_EQ(CFGetTypeID(d2), CFDataGetTypeID());
  EXPECT_EQ(std::memcmp(CFDataGetBytePtr(CFDataRef(d2)), chunk, sizeof chunk), 0);

  // The extra retain keeps the data alive past its removal; the data's creating reference was
  // released above, so after removal only this one remains.
  CFRetain(d2);
  CFDictionaryRemoveValue(dict, CFSTR("data"));
  EXPECT_EQ(CFGetRetainCount(d2), 1);
  CFRelease(d2);

  CFRelease(dict);
  EXPECT_EQ(CFGetRetainCount(name), 2);  // never stored since the replacement
  // These two releases balance the creation and the probe retain.
  CFRelease(name);
  CFRelease(name);
  CFRelease(key);
}

namespace
{
// A record with a reference count of its own, like the factory-preset records.
struct Counted
{
  // retains and releases count the calls the array makes; number is the only thing EqualCounted
  // compares.
  int retains = 0;
  int releases = 0;
  int number = 0;
};
const void* RetainCounted(CFAllocatorRef, const void* v)
{
  // The array passes values as const void*, so the counters on the test's own objects are reached
  // through a cast.
  ++const_cast<Counted*>(static_cast<const Counted*>(v))->retains;
  return v;
}
void ReleaseCounted(CFAllocatorRef, const void* v) { ++const_cast<Counted*>(static_cast<const Counted*>(v))->releases; }
// Compares by number alone, so a different object with the same number counts as equal.
Boolean EqualCounted(const void* a, const void* b)
{
  return static_cast<const Counted*>(a)->number == static_cast<const Counted*>(b)->number;
}
}  // namespace

TEST(CFArray, CustomCallbacksBalanceOnRelease)
{
  // In order: version 0, retain, release, no description callback, equal.
  const CFArrayCallBacks cb = {0, RetainCounted, ReleaseCounted, nullptr, EqualCounted};
  Counted a{0, 0, 0}, b{0, 0, 1};
  CFMutableArrayRef arr = CFArrayCreateMutable(kCFAllocatorDefault, 0, &cb);
  CFArrayAppendValue(arr, &a);
  CFArrayAppendValue(arr, &b);
  EXPECT_EQ(CFArrayGetCount(arr), 2);
  EXPECT_EQ(CFArrayGetValueAtIndex(arr, 1), &b);
  // An index past the end gives null here.
  EXPECT_EQ(CFArrayGetValueAtIndex(arr, 2), nullptr);
  Counted probe{0, 0, 1};
  // The probe is a different object from b, but it matches b at index 1 by number; a has number 0,
  // so it does not match.
  EXPECT_EQ(CFArrayGetFirstIndexOfValue(arr, CFRangeMake(0, 2), &probe), 1);
  // A balanced retain and release of the array leaves the elements alone; only the final release
  // of the array releases each element, once.
  CFRetain(arr);
  CFRelease(arr);
  EXPECT_EQ(a.releases, 0);
  CFRelease(arr);
  EXPECT_EQ(a.retains, 1);
  EXPECT_EQ(a.releases, 1);
  EXPECT_EQ(b.retains, 1);
  EXPECT_EQ(b.releases, 1);
}

TEST(CFArray, TypeCallbacksRetainStrings)
{
  CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, "Dynamic", kCFStringEncodingUTF8);
  const void* values[] = {s, CFSTR("Off")};
  CFArrayRef arr = CFArrayCreate(kCFAllocatorDefault, values, 2, &kCFTypeArrayCallBacks);
  // The creating reference plus the array's.
  EXPECT_EQ(CFGetRetainCount(s), 2);
  EXPECT_EQ(CFGetTypeID(arr), CFArrayGetTypeID());
  // An immutable array cast to mutable ignores the append, so the count and the retain count stay
  // the same.
  CFArrayAppendValue(CFMutableArrayRef(arr), s);  // immutable: ignored
  EXPECT_EQ(CFArrayGetCount(arr), 2);
  CFRelease(arr);
  EXPECT_EQ(CFGetRetainCount(s), 1);
  CFRelease(s);
  // A null release is tolerated, and retaining null returns null.
  CFRelease(nullptr);  // tolerated
  EXPECT_EQ(CFRetain(nullptr), nullptr);
}
