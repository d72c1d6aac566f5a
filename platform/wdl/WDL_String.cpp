/*
 * Keeps text in a WDL_HeapBuf holding the characters plus a terminating zero; size 0 stands for
 * the empty string. Writes go through AppendRaw, which grows the buffer, copies the text and
 * terminates it again. Set clears and then appends, and the formatted calls format into a scratch
 * buffer first. Entry points check whether their source lies inside their own storage, since
 * growing may move it.
 */
#include "platform/wdl/WDL_String.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
// Returns the full strlen, capped at INT_MAX - 1 so length plus terminator fits an int. With a
// positive limit it stops at maxLen, so the text need not be terminated within it. For example
// "hello" with maxLen 3 gives 3.
int LimitedLength(const char* text, int maxLen)
{
  if (!text)
    return 0;
  if (maxLen <= 0)
  {
    const size_t n = std::strlen(text);
    return n > static_cast<size_t>(INT_MAX - 1) ? INT_MAX - 1 : static_cast<int>(n);
  }
  const void* end = std::memchr(text, 0, static_cast<size_t>(maxLen));
  return end ? static_cast<int>(static_cast<const char*>(end) - text) : maxLen;
}
}

WDL_String::WDL_String(const char* text)
{
  Set(text);
}

WDL_String::WDL_String(const WDL_String& other)
{
  Set(other.Get());
}

WDL_String& WDL_String::operator=(const WDL_String& other)
{
  if (this != &other)
    Set(other.Get());
  return *this;
}

const char* WDL_String::Get() const
{
  const char* p = static_cast<const char*>(mHb.Get());
  return p ? p : "";
}

int WDL_String::GetLength() const
{
  // The stored size counts the terminator, so "abc" occupies 4 bytes.
  return mHb.GetSize() > 0 ? mHb.GetSize() - 1 : 0;
}

void WDL_String::AppendRaw(const char* text, int len)
{
  const int old = GetLength();
  // This guard keeps old + len + 1 within int.
  if (len <= 0 || len > INT_MAX - 1 - old)
    return;
  // text may point into our own storage, which realloc can move.
  const char* base = static_cast<const char*>(mHb.Get());
  const bool inside = base && text >= base && text < base + mHb.GetSize();
  const long offset = inside ? static_cast<long>(text - base) : 0;
  char* p = static_cast<char*>(mHb.Resize(old + len + 1));
  if (!p)
    return;
  if (inside)
    text = p + offset;
  // memmove is used because a source taken from our own text may overlap the destination.
  std::memmove(p + old, text, static_cast<size_t>(len));
  p[old + len] = 0;
}

void WDL_String::Set(const char* text, int maxLen)
{
  const int len = LimitedLength(text, maxLen);
  if (len == 0)
  {
    mHb.Resize(0);
    return;
  }
  const char* base = static_cast<const char*>(mHb.Get());
  // Shrinking without release never reallocates, so shifting in place and then resizing keeps p
  // valid.
  if (base && text >= base && text < base + mHb.GetSize())
  {
    // A part of ourselves: shift it down in place.
    char* p = static_cast<char*>(mHb.Get());
    std::memmove(p, text, static_cast<size_t>(len));
    p[len] = 0;
    mHb.Resize(len + 1);
    return;
  }
  // Drops the old text but keeps its storage before appending.
  mHb.Resize(0);
  AppendRaw(text, len);
}

void WDL_String::Append(const char* text, int maxLen)
{
  AppendRaw(text, LimitedLength(text, maxLen));
}

void WDL_String::AppendVFormatted(int maxLen, const char* format, va_list args)
{
  if (!format)
    return;
  va_list probe;
  va_copy(probe, args);
  // A null buffer makes vsnprintf return only the needed length. The list is copied because
  // vsnprintf consumes it, and args is needed again below. A result of 0 or a negative error
  // appends nothing.
  const int need = std::vsnprintf(nullptr, 0, format, probe);
  va_end(probe);
  if (need <= 0)
    return;
  // Example: need 10 and maxLen 4 give take 4; the scratch buffer still holds all 10 characters.
  const int take = (maxLen > 0 && maxLen < need) ? maxLen : need;
  // Formatted apart first: an argument may point into our own storage.
  WDL_HeapBuf tmp(need + 1);
  char* t = static_cast<char*>(tmp.Resize(need + 1));
  if (!t)
    return;
  std::vsnprintf(t, static_cast<size_t>(need) + 1, format, args);
  AppendRaw(t, take);
}

void WDL_String::SetFormatted(int maxLen, const char* format, ...)
{
  // Formatting into a fresh string keeps arguments that point into this string valid until the
  // result replaces it.
  WDL_String out;
  va_list args;
  va_start(args, format);
  out.AppendVFormatted(maxLen, format, args);
  va_end(args);
  *this = std::move(out);
}

void WDL_String::AppendFormatted(int maxLen, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  AppendVFormatted(maxLen, format, args);
  va_end(args);
}

void WDL_String::SetLen(int newLen)
{
  if (newLen < 0)
    newLen = 0;
  if (newLen >= GetLength())
    return;
  if (newLen == 0)
  {
    mHb.Resize(0);
    return;
  }
  char* p = static_cast<char*>(mHb.Get());
  // Terminating before the shrinking resize is enough, because shrinking keeps the storage in
  // place.
  p[newLen] = 0;
  mHb.Resize(newLen + 1);
}

void WDL_String::DeleteSub(int pos, int count)
{
  const int len = GetLength();
  if (pos < 0 || pos >= len || count <= 0)
    return;
  if (count > len - pos)
    count = len - pos;
  char* p = static_cast<char*>(mHb.Get());
  // Moves the tail together with its terminator. Example: "abcdef" with pos 1 and count 2 moves
  // "def" plus its zero, 4 bytes, to index 1, giving "adef".
  std::memmove(p + pos, p + pos + count, static_cast<size_t>(len - pos - count + 1));
  // Removing everything returns to size 0, the representation of the empty string.
  if (len - count == 0)
    mHb.Resize(0);
  else
    mHb.Resize(len - count + 1);
}
