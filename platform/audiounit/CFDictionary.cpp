/*
 * Implements CoreFoundation dictionaries as a vector of key/value pairs searched linearly. The
 * caller's callback tables decide how keys and values are retained, released and compared. Every
 * insertion goes through Put, which either replaces or keeps an existing value, and every lookup
 * goes through Find. The exported callback tables wrap the generic CF retain, release, equality,
 * hash and description functions.
 */
#include "platform/audiounit/CFObjects.h"

using namespace nubrik_cf;

namespace
{
const void* RetainType(CFAllocatorRef, const void* value) { return CFRetain(value); }
void ReleaseType(CFAllocatorRef, const void* value) { CFRelease(value); }
CFStringRef DescribeType(const void* value) { return MakeString(Describe(value)); }
Boolean EqualType(const void* a, const void* b) { return CFEqual(a, b); }
CFHashCode HashType(const void* value) { return CFHash(value); }
// Keys that are strings are copied, so that a later change of a mutable key
// cannot move an entry.
const void* CopyStringKey(CFAllocatorRef, const void* value)
{
  return CFGetTypeID(value) == kTypeString ? CFStringCreateCopy(kCFAllocatorDefault, CFStringRef(value))
                                          : CFRetain(value);
}

Dictionary* NewDictionary(const CFDictionaryKeyCallBacks* keyCallBacks,
                          const CFDictionaryValueCallBacks* valueCallBacks, bool isMutable)
{
  // A null table leaves the zeroed default: no retain or release, and keys match only by pointer
  // identity.
  auto* d = new Dictionary;
  if (keyCallBacks)
    d->keyCallBacks = *keyCallBacks;
  if (valueCallBacks)
    d->valueCallBacks = *valueCallBacks;
  d->isMutable = isMutable;
  return d;
}

std::pair<const void*, const void*>* Find(const Dictionary* d, const void* key)
{
  // Pointer identity is tried first, then the equal callback if there is one, so each lookup costs
  // up to one pass over all entries.
  for (const auto& e : d->entries)
    if (e.first == key || (d->keyCallBacks.equal && d->keyCallBacks.equal(e.first, key)))
      return const_cast<std::pair<const void*, const void*>*>(&e);
  return nullptr;
}

const void* RetainKey(const Dictionary* d, const void* key)
{
  return d->keyCallBacks.retain ? d->keyCallBacks.retain(kCFAllocatorDefault, key) : key;
}
const void* RetainValue(const Dictionary* d, const void* value)
{
  return d->valueCallBacks.retain ? d->valueCallBacks.retain(kCFAllocatorDefault, value) : value;
}
void ReleaseKey(const Dictionary* d, const void* key)
{
  if (d->keyCallBacks.release)
    d->keyCallBacks.release(kCFAllocatorDefault, key);
}
void ReleaseValue(const Dictionary* d, const void* value)
{
  if (d->valueCallBacks.release)
    d->valueCallBacks.release(kCFAllocatorDefault, value);
}

Dictionary* MutableDictionary(CFMutableDictionaryRef dict)
{
  Dictionary* d = As<Dictionary>(dict, kTypeDictionary);
  return d && d->isMutable ? d : nullptr;
}

// replace: set semantics; otherwise add semantics (an existing key is kept).
void Put(Dictionary* d, const void* key, const void* value, bool replace)
{
  if (auto* e = Find(d, key))
  {
    // Add semantics: the existing key and value stay, and the new value is never retained.
    if (!replace)
      return;
    // Retain first: the new value may be the old one.
    const void* v = RetainValue(d, value);
    ReleaseValue(d, e->second);
    // Only the value changes; the stored key stays, and the key passed in is neither retained nor
    // kept.
    e->second = v;
    return;
  }
  d->entries.emplace_back(RetainKey(d, key), RetainValue(d, value));
}
}  // namespace

// Field order is version, retain, release, copy description, equal, hash; value callbacks have no
// hash.
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0,         RetainType, ReleaseType,
                                                                DescribeType, EqualType, HashType};
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {0,         CopyStringKey, ReleaseType,
                                                                      DescribeType, EqualType,     HashType};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, RetainType, ReleaseType, DescribeType,
                                                                    EqualType};

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex numValues,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks)
{
  if (numValues < 0 || ((!keys || !values) && numValues > 0))
    return nullptr;
  Dictionary* d = NewDictionary(keyCallBacks, valueCallBacks, false);
  // Set semantics mean a key repeated in the input keeps its first stored key but takes its last
  // value: keys {a, a} with values {1, 2} leave one entry, a to 2.
  for (CFIndex k = 0; k < numValues; ++k)
    Put(d, keys[k], values[k], true);
  return reinterpret_cast<CFDictionaryRef>(static_cast<Object*>(d));
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks)
{
  Dictionary* d = NewDictionary(keyCallBacks, valueCallBacks, true);
  // Capacity only reserves space; entries may still grow past it.
  if (capacity > 0)
    d->entries.reserve(size_t(capacity));
  return reinterpret_cast<CFMutableDictionaryRef>(static_cast<Object*>(d));
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict)
{
  const Dictionary* d = As<Dictionary>(dict, kTypeDictionary);
  return d ? CFIndex(d->entries.size()) : 0;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key)
{
  const Dictionary* d = As<Dictionary>(dict, kTypeDictionary);
  return d && Find(d, key);
}

const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key)
{
  const void* v = nullptr;
  // A missing key leaves v null, so null comes back both for absent keys and for keys stored with
  // a null value.
  CFDictionaryGetValueIfPresent(dict, key, &v);
  return v;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value)
{
  const Dictionary* d = As<Dictionary>(dict, kTypeDictionary);
  const auto* e = d ? Find(d, key) : nullptr;
  if (!e)
    return false;
  if (value)
    *value = e->second;
  return true;
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values)
{
  const Dictionary* d = As<Dictionary>(dict, kTypeDictionary);
  if (!d)
    return;
  // Fills slots in insertion order; each non-null array must hold at least CFDictionaryGetCount
  // elements.
  for (size_t k = 0; k < d->entries.size(); ++k)
  {
    if (keys)
      keys[k] = d->entries[k].first;
    if (values)
      values[k] = d->entries[k].second;
  }
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value)
{
  if (Dictionary* d = MutableDictionary(dict))
    Put(d, key, value, true);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value)
{
  if (Dictionary* d = MutableDictionary(dict))
    Put(d, key, value, false);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key)
{
  Dictionary* d = MutableDictionary(dict);
  auto* e = d ? Find(d, key) : nullptr;
  if (!e)
    return;
  // The entry is copied before erase because erase invalidates e. The release callbacks run only
  // after the entry has left the vector.
  const auto entry = *e;
  d->entries.erase(d->entries.begin() + (e - d->entries.data()));
  ReleaseKey(d, entry.first);
  ReleaseValue(d, entry.second);
}
