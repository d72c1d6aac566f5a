/*
 * Implements CoreFoundation byte buffers over a vector in the Data record, with mutability as a
 * flag that every writing call checks. Immutable data copies the caller's bytes at creation;
 * mutable data starts empty and grows by appending or resizing.
 */
#include "platform/audiounit/CFObjects.h"

#include <algorithm>
#include <cstring>

using namespace nubrik_cf;

namespace
{
Data* MutableData(CFMutableDataRef data)
{
  Data* d = As<Data>(data, kTypeData);
  return d && d->isMutable ? d : nullptr;
}
}  // namespace

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length)
{
  // A zero length with null bytes is allowed and yields empty data.
  if (length < 0 || (!bytes && length > 0))
    return nullptr;
  auto* d = new Data;
  d->bytes.assign(bytes, bytes + length);
  return reinterpret_cast<CFDataRef>(static_cast<Object*>(d));
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity)
{
  auto* d = new Data;
  d->isMutable = true;
  // Capacity only reserves space; the length stays 0.
  d->bytes.reserve(size_t(std::max<CFIndex>(capacity, 0)));
  return reinterpret_cast<CFMutableDataRef>(static_cast<Object*>(d));
}

void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length)
{
  Data* d = MutableData(data);
  if (d && bytes && length > 0)
    d->bytes.insert(d->bytes.end(), bytes, bytes + length);
}

void CFDataSetLength(CFMutableDataRef data, CFIndex length)
{
  if (Data* d = MutableData(data))
    d->bytes.resize(size_t(std::max<CFIndex>(length, 0)), 0);
}

CFIndex CFDataGetLength(CFDataRef data)
{
  const Data* d = As<Data>(data, kTypeData);
  return d ? CFIndex(d->bytes.size()) : 0;
}

const UInt8* CFDataGetBytePtr(CFDataRef data)
{
  const Data* d = As<Data>(data, kTypeData);
  // An empty buffer gives null rather than a pointer to nothing.
  return d && !d->bytes.empty() ? d->bytes.data() : nullptr;
}

UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data)
{
  Data* d = MutableData(data);
  return d && !d->bytes.empty() ? d->bytes.data() : nullptr;
}

void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer)
{
  const Data* d = As<Data>(data, kTypeData);
  // The last test subtracts instead of adding location and length, so large values cannot
  // overflow. Any out-of-range or empty request copies nothing.
  if (!d || !buffer || range.location < 0 || range.length <= 0 ||
      range.location > CFIndex(d->bytes.size()) || range.length > CFIndex(d->bytes.size()) - range.location)
    return;
  std::memcpy(buffer, d->bytes.data() + range.location, size_t(range.length));
}
