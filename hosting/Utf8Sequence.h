#pragma once

#include <cstddef>
#include <string>

// The length of the well-formed UTF-8 sequence that starts at text[at]: 1 to
// 4 bytes; 0 when the bytes there form none (a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF, a cut sequence).
size_t Utf8SequenceLength(const std::string& text, size_t at);

// text fit for a one-line message: well-formed UTF-8 other than control
// characters (C0, DEL, C1) stays; every other byte is shown as \xNN.
std::string PrintableText(const std::string& text);
