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
