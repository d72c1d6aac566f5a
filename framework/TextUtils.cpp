/*
 * Byte-level helpers for bounded C string copies, counting UTF-8 characters and dropping control
 * characters.
 */
#include "framework/TextUtils.h"

#include <cstring>

void CopyTextBounded(char* dst, size_t size, const char* src)
{
  if (!dst || size == 0)
    return;
  size_t n = 0;
  if (src)
    while (n < size - 1 && src[n])
      ++n;
  // memmove lets dst and src overlap. A size of 4 with "hello" gives "hel".
  if (n)
    std::memmove(dst, src, n);
  dst[n] = 0;
}

namespace
{
bool IsContinuation(char c)
{
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t Utf8Length(const char* text)
{
  size_t chars = 0;
  for (const char* p = text; p && *p; ++p)
    if (!IsContinuation(*p) || p == text)
      ++chars;
  return chars;
}

size_t Utf8PrefixBytes(const char* text, size_t maxChars)
{
  if (!text)
    return 0;
  size_t n = 0;
  for (size_t chars = 0; text[n]; ++chars)
  {
    if (chars == maxChars)
      break;
    ++n;
    while (IsContinuation(text[n]))
      ++n;
  }
  return n;
}

std::string WithoutControlChars(const char* text)
{
  std::string out;
  for (const char* p = text; p && *p;)
  {
    const auto c = static_cast<unsigned char>(p[0]);
    const auto next = static_cast<unsigned char>(p[1]);
    // Reading p[1] stays in bounds because p[0] is not the terminator. "a\tb" gives "ab".
    if (c < 0x20 || c == 0x7F)
      p += 1;
    else if (c == 0xC2 && next >= 0x80 && next < 0xA0)
      p += 2;
    else
      out += *p++;
  }
  return out;
}
