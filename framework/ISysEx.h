#pragma once

#include <cstdint>

// One SysEx message; the bytes are not owned.
struct ISysEx
{
  int32_t mOffset = 0;
  int32_t mSize = 0;
  const uint8_t* mData = nullptr;

  ISysEx() = default;
  ISysEx(int offset, const uint8_t* data, int size) : mOffset(offset), mSize(size), mData(data) {}

  void Clear();
  // The bytes as "%02X" separated by blanks, at most min(maxLen / 3, size)
  // of them; "" without data. Returns out.
  static char* SysExStr(char* out, int maxLen, const uint8_t* data, int size);
};
