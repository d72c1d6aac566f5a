/*
 * Implements a malloc-backed byte buffer that tracks its used size and allocated capacity
 * separately. Resize calls realloc only when the size outgrows the capacity or the caller asks to
 * release unused space. Copies duplicate only the used bytes, while moves hand the pointer over
 * and leave the source empty.
 */
#include "platform/wdl/WDL_HeapBuf.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

// Granularity is at least 1, so the rounding in Resize never divides by zero.
WDL_HeapBuf::WDL_HeapBuf(int granularity)
  : mGranularity(granularity > 0 ? granularity : 1)
{
}

WDL_HeapBuf::WDL_HeapBuf(const WDL_HeapBuf& other)
  : mGranularity(other.mGranularity)
{
  // If allocation fails, the copy stays empty with size 0.
  if (other.mSize > 0 && Resize(other.mSize))
    std::memcpy(mBuf, other.mBuf, static_cast<size_t>(other.mSize));
}

WDL_HeapBuf::WDL_HeapBuf(WDL_HeapBuf&& other) noexcept
  : mBuf(std::exchange(other.mBuf, nullptr)),
    mSize(std::exchange(other.mSize, 0)),
    mAlloc(std::exchange(other.mAlloc, 0)),
    mGranularity(other.mGranularity)
{
}

WDL_HeapBuf& WDL_HeapBuf::operator=(const WDL_HeapBuf& other)
{
  if (this != &other)
  {
    // An empty source shrinks this buffer to size 0 but keeps its storage.
    if (other.mSize == 0)
      Resize(0);
    else if (Resize(other.mSize))
      std::memcpy(mBuf, other.mBuf, static_cast<size_t>(other.mSize));
  }
  return *this;
}

WDL_HeapBuf& WDL_HeapBuf::operator=(WDL_HeapBuf&& other) noexcept
{
  if (this != &other)
  {
    std::free(mBuf);
    mBuf = std::exchange(other.mBuf, nullptr);
    mSize = std::exchange(other.mSize, 0);
    mAlloc = std::exchange(other.mAlloc, 0);
    mGranularity = other.mGranularity;
  }
  return *this;
}

WDL_HeapBuf::~WDL_HeapBuf()
{
  std::free(mBuf);
}

void* WDL_HeapBuf::Resize(int newSize, bool releaseUnused)
{
  if (newSize < 0)
    newSize = 0;

  // Only a zero size with release requested frees the storage; realloc is never called with 0.
  if (newSize == 0 && releaseUnused)
  {
    std::free(mBuf);
    mBuf = nullptr;
    mAlloc = 0;
  }
  else if (newSize > mAlloc || (releaseUnused && newSize < mAlloc))
  {
    // Round up to the granularity without overflowing int.
    long long want = newSize;
    if (!releaseUnused)
    {
      const long long g = mGranularity;
      // Example: granularity 4096 and newSize 5000 round up to 8192. If rounding passes INT_MAX,
      // the exact size is used instead.
      want = (want + g - 1) / g * g;
      if (want > INT_MAX)
        want = newSize;
    }
    void* p = std::realloc(mBuf, static_cast<size_t>(want));
    // On failure, the pointer, capacity and size all stay unchanged.
    if (!p)
      return nullptr;
    mBuf = p;
    mAlloc = static_cast<int>(want);
  }
  // Shrinking without release only lowers the used size, so the storage does not move.
  mSize = newSize;
  return Get();
}
