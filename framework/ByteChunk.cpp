/*
 * Writers append raw bytes, booleans, length-prefixed strings or another chunk to the end of the
 * buffer and return the new size. Readers take a position and return the position just after the
 * value, or -1. A caller reads values back in the order it wrote them, passing each returned
 * position into the next read. Every append goes through PutBytes.
 */
#include "framework/ByteChunk.h"

#include "platform/wdl/WDL_String.h"

#include <climits>

int ByteChunk::PutBytes(const void* data, int n)
{
  if (n > 0)
  {
    const int old = Size();
    // The first test keeps old + n from overflowing int. If that test or the resize fails, nothing
    // is written and the old size is returned, so a caller spots failure by comparing sizes.
    if (n <= INT_MAX - old && mBytes.Resize(old + n))
    {
      // A null source appends n zero bytes instead of copying.
      if (data)
        std::memcpy(GetBytes() + old, data, static_cast<size_t>(n));
      else
        std::memset(GetBytes() + old, 0, static_cast<size_t>(n));
    }
  }
  return Size();
}

int ByteChunk::PutChunk(const ByteChunk* other)
{
  if (!other)
    return Size();
  if (other == this)
  {
    const ByteChunk copy(*other);  // growing would move our own bytes
    return PutBytes(copy.GetBytes(), copy.Size());
  }
  return PutBytes(other->GetBytes(), other->Size());
}

int ByteChunk::PutBool(bool b)
{
  const uint8_t byte = b ? 1 : 0;
  return PutBytes(&byte, 1);
}

int ByteChunk::GetBool(bool* b, int pos) const
{
  if (pos < 0 || pos >= Size())
  {
    *b = false;
    return -1;
  }
  *b = GetBytes()[pos] != 0;
  return pos + 1;
}

int ByteChunk::PutStr(const char* str)
{
  const size_t len = str ? std::strlen(str) : 0;
  // The length is capped at INT_MAX - 8. The prefix stores the capped count, and exactly that many
  // bytes follow it.
  const int32_t n = len > static_cast<size_t>(INT_MAX - 8) ? INT_MAX - 8 : static_cast<int32_t>(len);
  PutInt32(n);
  return PutBytes(str, n);
}

int ByteChunk::GetStr(WDL_String* str, int pos) const
{
  int32_t len = 0;
  const int after = GetInt32(&len, pos);
  if (after < 0 || len < 0)
    return -1;
  const long long end = static_cast<long long>(after) + len;
  if (end > INT_MAX)
    return -1;  // the position would not fit the result
  if (len == 0 || end > Size())
  {
    str->Set("");
  }
  else
  {
    const char* p = reinterpret_cast<const char*>(GetBytes() + after);
    str->Set(p, len);  // stops at the first zero byte
  }
  return static_cast<int>(end);
}

int ByteChunk::Resize(int newSize)
{
  const int old = Size();
  if (newSize < 0)
    newSize = 0;
  // Bytes are zeroed only when the resize succeeded and grew the buffer; shrinking keeps the
  // leading bytes as they were.
  if (mBytes.Resize(newSize) && newSize > old)
    std::memset(GetBytes() + old, 0, static_cast<size_t>(newSize - old));
  return Size();
}

bool ByteChunk::IsEqual(const ByteChunk& other) const
{
  return Size() == other.Size() &&
         (Size() == 0 || std::memcmp(GetBytes(), other.GetBytes(), static_cast<size_t>(Size())) == 0);
}
