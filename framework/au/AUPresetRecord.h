#pragma once

#include "platform/audiounit/CoreFoundation.h"

// One entry of the factory-preset array. It starts with the platform's
// preset record {number, name}, which is what the host reads.
struct AUPresetRecord
{
  SInt32 presetNumber;
  CFStringRef presetName;
  SInt32 spare;
  CFAllocatorRef allocator;
  SInt32 refCount;
};

// A record holding a copy of name (which may be null), count 1; null when the
// allocator fails.
AUPresetRecord* AUPresetRecordCreate(CFAllocatorRef allocator, int number, CFStringRef name);
const void* AUPresetRecordRetain(CFAllocatorRef allocator, const void* record);
void AUPresetRecordRelease(CFAllocatorRef allocator, const void* record);
Boolean AUPresetRecordEqual(const void* a, const void* b);
CFStringRef AUPresetRecordCopyDescription(const void* record);

// The array callbacks of the factory-preset array.
CFArrayCallBacks AUPresetArrayCallbacksInit();
extern const CFArrayCallBacks kAUPresetArrayCallBacks;
