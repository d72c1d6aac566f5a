// Fuzzes the class-info state reader. The input is the state dictionary's
// "data" (the length-prefixed XML state document); the rest of the
// dictionary is the unit's own, so the reader gets as far as the document.
// A state the unit takes must leave it rendering finite output, and what it
// then saves must restore and save again to the same bytes.
#include "fuzz/FuzzUnit.h"

#include <cstdint>
#include <cstring>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace
{
struct StateTarget
{
  FuzzUnit unit;
  // The unit's own dictionary, with a preset name that names no preset, so
  // that only the document decides what is restored.
  CFMutableDictionaryRef dict = MakeTemplate(unit);
  CFStringRef dataKey = CFStringCreateWithCString(nullptr, "data", kCFStringEncodingUTF8);

  static CFMutableDictionaryRef MakeTemplate(const FuzzUnit& unit)
  {
    CFPropertyListRef state = unit.CopyState();
    const auto own = static_cast<CFDictionaryRef>(state);
    CFMutableDictionaryRef copy =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    for (const char* name : {"version", "type", "subtype", "manufacturer"})
    {
      CFStringRef key = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
      CFDictionarySetValue(copy, key, CFDictionaryGetValue(own, key));
      CFRelease(key);
    }
    CFStringRef key = CFStringCreateWithCString(nullptr, "name", kCFStringEncodingUTF8);
    CFStringRef none = CFStringCreateWithCString(nullptr, "", kCFStringEncodingUTF8);
    CFDictionarySetValue(copy, key, none);
    CFRelease(none);
    CFRelease(key);
    CFRelease(state);
    return copy;
  }
};

StateTarget& Target()
{
  static StateTarget target;
  return target;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  StateTarget& t = Target();
  CFDataRef bytes = CFDataCreate(nullptr, data, CFIndex(size));
  CFDictionarySetValue(t.dict, t.dataKey, bytes);
  CFRelease(bytes);
  const OSStatus r = t.unit.SetState(t.dict);
  if (r != noErr)
  {
    FuzzUnit::Require(r == kAudioUnitErr_InvalidPropertyValue, "a state is refused with an unexpected result");
    return 0;
  }
  t.unit.RenderFinite();
  CFPropertyListRef saved = t.unit.CopyState();
  FuzzUnit::Require(t.unit.SetState(saved) == noErr, "the unit refuses a state it saved");
  CFPropertyListRef again = t.unit.CopyState();
  FuzzUnit::Require(FuzzUnit::Data(saved) == FuzzUnit::Data(again), "a saved state does not restore to itself");
  CFRelease(again);
  CFRelease(saved);
  t.unit.ResetParameters();
  return 0;
}

// Most mutations change the document and keep its length prefix right, so
// that the fuzzer spends its time in the XML reader; one in eight changes
// the bytes as they are, prefix included.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
  constexpr size_t kPrefix = sizeof(int32_t);
  if (maxSize <= kPrefix || seed % 8 == 0)
    return LLVMFuzzerMutate(data, size, maxSize);
  if (size < kPrefix)
  {
    std::memset(data + size, 0, kPrefix - size);
    size = kPrefix;
  }
  const size_t n = LLVMFuzzerMutate(data + kPrefix, size - kPrefix, maxSize - kPrefix);
  const int32_t length = int32_t(n);
  std::memcpy(data, &length, kPrefix);
  return kPrefix + n;
}
