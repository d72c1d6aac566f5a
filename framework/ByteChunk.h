#pragma once

#include "platform/wdl/WDL_TypedBuf.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class WDL_String;

// Growable byte buffer of a state or preset chunk. Values are stored in the
// machine's byte order; readers take a position and return the position after
// what they read, or -1.
class ByteChunk
{
public:
  ByteChunk() : mBytes(4096) {}

  template <class T>
  int Put(const T* value)
  {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    return PutBytes(value, static_cast<int>(sizeof(T)));
  }

  template <class T>
  int Get(T* value, int pos) const
  {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    const int n = static_cast<int>(sizeof(T));
    if (pos < 0 || pos > Size() - n)
    {
      std::memset(static_cast<void*>(value), 0, sizeof(T));
      return -1;
    }
    std::memcpy(static_cast<void*>(value), GetBytes() + pos, sizeof(T));
    return pos + n;
  }

  int Put(double value) { return Put(&value); }
  int PutInt32(int32_t value) { return Put(&value); }
  int GetInt32(int32_t* value, int pos) const { return Get(value, pos); }
  int PutBool(bool b);
  int GetBool(bool* b, int pos) const;

  // An int32 length and the bytes, without terminator.
  int PutStr(const char* str);
  // -1 for a negative position, a short chunk or a negative length; else the
  // end position (which may lie beyond the chunk: the text is then "").
  int GetStr(WDL_String* str, int pos) const;

  // Appends n bytes; returns the new size.
  int PutBytes(const void* data, int n);
  int PutChunk(const ByteChunk* other);

  void Clear() { mBytes.Resize(0); }
  int Size() const { return mBytes.GetSize(); }
  // Sets the size; new bytes are zeroed. Returns the new size.
  int Resize(int newSize);
  uint8_t* GetBytes() const { return mBytes.Get(); }

  bool IsEqual(const ByteChunk& other) const;

private:
  WDL_TypedBuf<uint8_t> mBytes;
};
