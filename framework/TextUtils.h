#pragma once

#include <cstddef>
#include <string>

// Copies at most size - 1 bytes of src (null counts as "") into dst and
// terminates it; a longer text is cut. Nothing happens when size is 0.
void CopyTextBounded(char* dst, size_t size, const char* src);

template <size_t N>
void CopyTextBounded(char (&dst)[N], const char* src)
{
  CopyTextBounded(dst, N, src);
}

// UTF-8 text counted in characters: a character is a byte that is not a
// continuation byte (10xxxxxx) with the continuation bytes after it, so a cut
// never splits a sequence, well-formed or not.
size_t Utf8Length(const char* text);
// The bytes the first maxChars characters take (all of text when it has fewer).
size_t Utf8PrefixBytes(const char* text, size_t maxChars);

// text (null counts as "") without its control characters: C0, DEL and, in
// UTF-8, C1 (U+0080 to U+009F).
std::string WithoutControlChars(const char* text);
