/*
 * Clears a SysEx message reference and formats message bytes as blank-separated hex for display.
 */
#include "framework/ISysEx.h"


void ISysEx::Clear()
{
  mOffset = mSize = 0;
  mData = nullptr;
}

char* ISysEx::SysExStr(char* out, int maxLen, const uint8_t* data, int size)
{
  if (!out || maxLen <= 0)
    return out;
  // n bytes take 3n characters, with the last blank becoming the terminator: maxLen 10 and size 5
  // give 3 bytes.
  const int n = (maxLen / 3 < size) ? maxLen / 3 : size;
  if (!data || n <= 0)
  {
    out[0] = 0;
    return out;
  }
  static const char kHex[] = "0123456789ABCDEF";
  char* p = out;
  for (int i = 0; i < n; ++i)
  {
    *p++ = kHex[data[i] >> 4];
    *p++ = kHex[data[i] & 15];
    *p++ = ' ';
  }
  p[-1] = 0;  // the last blank becomes the terminator: 3n bytes in all
  return out;
}
