#pragma once

// Growable raw byte storage kept with malloc/realloc. The allocated size grows
// in steps of the granularity so that repeated small growth does not
// reallocate every time; shrinking keeps the storage unless asked otherwise.
class WDL_HeapBuf
{
public:
  explicit WDL_HeapBuf(int granularity = 4096);
  WDL_HeapBuf(const WDL_HeapBuf& other);
  WDL_HeapBuf(WDL_HeapBuf&& other) noexcept;
  WDL_HeapBuf& operator=(const WDL_HeapBuf& other);
  WDL_HeapBuf& operator=(WDL_HeapBuf&& other) noexcept;
  ~WDL_HeapBuf();

  void* Get() const { return mSize > 0 ? mBuf : nullptr; }
  int GetSize() const { return mSize; }
  int GetAllocated() const { return mAlloc; }
  int GetGranularity() const { return mGranularity; }

  // Sets the used size (negative counts as 0). Returns the storage, or null
  // when the size is 0 or the allocation failed (the old contents then stay
  // and the size is unchanged). New bytes are not initialised.
  void* Resize(int newSize, bool releaseUnused = false);

private:
  void* mBuf = nullptr;
  int mSize = 0;
  int mAlloc = 0;
  int mGranularity;
};
