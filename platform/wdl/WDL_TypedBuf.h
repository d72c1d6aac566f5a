#pragma once

#include "platform/wdl/WDL_HeapBuf.h"

#include <climits>
#include <cstring>
#include <type_traits>

// Growable array of plain values on top of WDL_HeapBuf. Elements are moved
// with realloc, so only trivially copyable types are allowed.
template <class T>
class WDL_TypedBuf
{
  static_assert(std::is_trivially_copyable<T>::value, "WDL_TypedBuf holds plain values only");

public:
  explicit WDL_TypedBuf(int granularityBytes = 4096) : mHb(granularityBytes) {}

  T* Get() const { return static_cast<T*>(mHb.Get()); }
  int GetSize() const { return mHb.GetSize() / static_cast<int>(sizeof(T)); }

  // Sets the element count; returns the storage or null (count 0 or failure).
  T* Resize(int newCount, bool releaseUnused = false)
  {
    if (newCount < 0)
      newCount = 0;
    if (newCount > INT_MAX / static_cast<int>(sizeof(T)))
      return nullptr;
    return static_cast<T*>(mHb.Resize(newCount * static_cast<int>(sizeof(T)), releaseUnused));
  }

  // Appends count values (or count zeroed values when values is null).
  T* Add(const T* values, int count = 1)
  {
    const int old = GetSize();
    if (count <= 0)
      return Get() + old;
    if (!Resize(old + count))
      return nullptr;
    if (values)
      std::memcpy(Get() + old, values, sizeof(T) * static_cast<size_t>(count));
    else
      std::memset(static_cast<void*>(Get() + old), 0, sizeof(T) * static_cast<size_t>(count));
    return Get() + old;
  }

  T* Add(const T& value)
  {
    const T copy = value;  // value may live inside this buffer
    return Add(&copy, 1);
  }

  void Zero()
  {
    if (GetSize() > 0)
      std::memset(static_cast<void*>(Get()), 0, sizeof(T) * static_cast<size_t>(GetSize()));
  }

private:
  WDL_HeapBuf mHb;
};
