/*
 * Reference-counted factory-preset records, kept in a CFArray whose callbacks are these functions:
 * the array retains a record when it is stored, releases it when it is removed, compares records
 * with Equal and prints them with CopyDescription. Create places a record in allocator memory with
 * count 1 and its own copy of the name. Each retain also retains the name and each release
 * releases it, so the name lives exactly as long as the record.
 */
#include "framework/au/AUPresetRecord.h"

#include <new>

AUPresetRecord* AUPresetRecordCreate(CFAllocatorRef allocator, int number, CFStringRef name)
{
  void* mem = CFAllocatorAllocate(allocator, sizeof(AUPresetRecord), 0);
  if (!mem)
    return nullptr;
  CFStringRef copy = name ? CFStringCreateCopy(allocator, name) : nullptr;
  return new (mem) AUPresetRecord{SInt32(number), copy, 0, allocator, 1};
}

const void* AUPresetRecordRetain(CFAllocatorRef, const void* record)
{
  auto* r = static_cast<AUPresetRecord*>(const_cast<void*>(record));
  if (r)
  {
    if (r->presetName)
      CFRetain(r->presetName);
    ++r->refCount;
  }
  return record;
}

void AUPresetRecordRelease(CFAllocatorRef, const void* record)
{
  auto* r = static_cast<AUPresetRecord*>(const_cast<void*>(record));
  // A null record, or one whose count has already reached zero, is left alone.
  if (!r || r->refCount < 1)
    return;
  if (r->presetName)
    CFRelease(r->presetName);
  if (--r->refCount == 0)
  {
    // Read before the record is cleared, since clearing zeroes the allocator field that the memory
    // must be returned to.
    const CFAllocatorRef allocator = r->allocator;
    *r = AUPresetRecord{};
    CFAllocatorDeallocate(allocator, r);
  }
}

Boolean AUPresetRecordEqual(const void* a, const void* b)
{
  const auto* ra = static_cast<const AUPresetRecord*>(a);
  const auto* rb = static_cast<const AUPresetRecord*>(b);
  if (!ra || !rb)
    return ra == rb;
  if (ra->presetNumber != rb->presetNumber)
    return false;
  // With equal numbers, two null names match and a null and a non-null name do not; otherwise the
  // names must compare equal with no options, so case counts.
  if (!ra->presetName || !rb->presetName)
    return ra->presetName == rb->presetName;
  return CFStringCompare(ra->presetName, rb->presetName, 0) == kCFCompareEqualTo;
}

CFStringRef AUPresetRecordCopyDescription(const void* record)
{
  const auto* r = static_cast<const AUPresetRecord*>(record);
  if (!r)
    return CFStringCreateWithCString(kCFAllocatorDefault, "", kCFStringEncodingUTF8);
  return CFStringCreateWithFormat(kCFAllocatorDefault, nullptr,
                                  CFSTR("AUPreset:\npreset number = %d\npreset name = %@"), int(r->presetNumber),
                                  r->presetName);
}

CFArrayCallBacks AUPresetArrayCallbacksInit()
{
  return CFArrayCallBacks{0, &AUPresetRecordRetain, &AUPresetRecordRelease, &AUPresetRecordCopyDescription,
                          &AUPresetRecordEqual};
}

const CFArrayCallBacks kAUPresetArrayCallBacks = AUPresetArrayCallbacksInit();
