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
