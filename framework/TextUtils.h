#pragma once

#include <cstddef>

// Copies at most size - 1 bytes of src (null counts as "") into dst and
// terminates it; a longer text is cut. Nothing happens when size is 0.
void CopyTextBounded(char* dst, size_t size, const char* src);

template <size_t N>
void CopyTextBounded(char (&dst)[N], const char* src)
{
  CopyTextBounded(dst, N, src);
}
