#include "hosting/Utf8Sequence.h"

#include <cstdio>

size_t Utf8SequenceLength(const std::string& text, size_t at)
{
  if (at >= text.size())
    return 0;
  const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u; };
  const unsigned lead = byte(0);
  if (lead < 0x80)
    return 1;
  // The range of the second byte narrows for the lead bytes whose shortest
  // forms, surrogates or code points beyond U+10FFFF it would let in.
  size_t length = 0;
  unsigned lo = 0x80;
  unsigned hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
  {
    length = 3;
    lo = lead == 0xE0 ? 0xA0 : 0x80;
    hi = lead == 0xED ? 0x9F : 0xBF;
  }
  else if (lead >= 0xF0 && lead <= 0xF4)
  {
    length = 4;
    lo = lead == 0xF0 ? 0x90 : 0x80;
    hi = lead == 0xF4 ? 0x8F : 0xBF;
  }
  else
    return 0;
  if (byte(1) < lo || byte(1) > hi)
    return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF)
      return 0;
  return length;
}

std::string PrintableText(const std::string& text)
{
  std::string out;
  for (size_t i = 0; i < text.size();)
  {
    const auto u = static_cast<unsigned char>(text[i]);
    const size_t n = Utf8SequenceLength(text, i);
    // C0 and C1 controls steer a terminal as much as raw bytes do.
    const bool c1 = n == 2 && u == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (n == 0 || u < 0x20 || u == 0x7F || c1)
    {
      for (size_t k = 0; k < (c1 ? 2 : 1); ++k)
      {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[i + k]));
        out += buf;
      }
      i += c1 ? 2 : 1;
    }
    else
    {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}
