/*
 * Implements CFArray on top of nubrik_cf::Array, which holds a vector of raw pointers and a copy
 * of the callbacks given at creation. Values pass through callBacks.retain when they are added.
 * They pass through callBacks.release when they are removed, and Destroy in CFBase.cpp releases
 * the ones still held when the array itself goes away. Mutating calls go through MutableArray, so
 * an array made by CFArrayCreate silently ignores appends and removals.
 */
#include "platform/audiounit/CFObjects.h"

#include <algorithm>

using namespace nubrik_cf;

namespace
{
// These adapters let kCFTypeArrayCallBacks hold elements by CF reference count and compare them
// with CFEqual.
const void* RetainType(CFAllocatorRef, const void* value) { return CFRetain(value); }
void ReleaseType(CFAllocatorRef, const void* value) { CFRelease(value); }
CFStringRef DescribeType(const void* value) { return MakeString(Describe(value)); }
Boolean EqualType(const void* a, const void* b) { return CFEqual(a, b); }

// When callBacks is null, the array keeps Array's default callbacks, so values are stored with no
// retain or release.
Array* NewArray(const CFArrayCallBacks* callBacks, bool isMutable)
{
  auto* a = new Array;
  if (callBacks)
    a->callBacks = *callBacks;
  a->isMutable = isMutable;
  return a;
}

Array* MutableArray(CFMutableArrayRef array)
{
  Array* a = As<Array>(array, kTypeArray);
  return a && a->isMutable ? a : nullptr;
}

// The slot stores whatever retain returns, or the bare pointer when there is no retain callback.
void Append(Array* a, const void* value)
{
  a->values.push_back(a->callBacks.retain ? a->callBacks.retain(kCFAllocatorDefault, value) : value);
}
}  // namespace

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, RetainType, ReleaseType, DescribeType, EqualType};

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues, const CFArrayCallBacks* callBacks)
{
  // A negative count, or a null values pointer with a positive count, returns null, while a count
  // of 0 with null values gives an empty array.
  if (numValues < 0 || (!values && numValues > 0))
    return nullptr;
  Array* a = NewArray(callBacks, false);
  for (CFIndex k = 0; k < numValues; ++k)
    Append(a, values[k]);
  return reinterpret_cast<CFArrayRef>(static_cast<Object*>(a));
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks* callBacks)
{
  Array* a = NewArray(callBacks, true);
  if (capacity > 0)
    a->values.reserve(size_t(capacity));
  return reinterpret_cast<CFMutableArrayRef>(static_cast<Object*>(a));
}

CFIndex CFArrayGetCount(CFArrayRef array)
{
  const Array* a = As<Array>(array, kTypeArray);
  return a ? CFIndex(a->values.size()) : 0;
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
{
  const Array* a = As<Array>(array, kTypeArray);
  if (!a || index < 0 || index >= CFIndex(a->values.size()))
    return nullptr;
  return a->values[size_t(index)];
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value)
{
  if (Array* a = MutableArray(array))
    Append(a, value);
}

// An out-of-range index does nothing, and the stored value is released only after it has been
// erased from the vector.
void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index)
{
  Array* a = MutableArray(array);
  if (!a || index < 0 || index >= CFIndex(a->values.size()))
    return;
  const void* v = a->values[size_t(index)];
  a->values.erase(a->values.begin() + index);
  if (a->callBacks.release)
    a->callBacks.release(kCFAllocatorDefault, v);
}

void CFArrayRemoveAllValues(CFMutableArrayRef array)
{
  Array* a = MutableArray(array);
  if (!a)
    return;
  // Swapping first empties the array before any release callback runs, so a callback that reads
  // this array sees it empty.
  std::vector<const void*> old;
  old.swap(a->values);
  if (a->callBacks.release)
    for (const void* v : old)
      a->callBacks.release(kCFAllocatorDefault, v);
}

// The range is clipped to the array's size, so range {2,10} on 5 values scans indexes 2 to 4. A
// negative location returns kCFNotFound. Pointer identity is tested before the equal callback.
CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value)
{
  const Array* a = As<Array>(array, kTypeArray);
  if (!a || range.location < 0)
    return kCFNotFound;
  const CFIndex end = std::min(range.location + range.length, CFIndex(a->values.size()));
  for (CFIndex k = range.location; k < end; ++k)
  {
    const void* v = a->values[size_t(k)];
    if (v == value || (a->callBacks.equal && a->callBacks.equal(v, value)))
      return k;
  }
  return kCFNotFound;
}
