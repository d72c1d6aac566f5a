/*
 * Converts between UTF-8 std::string and CF strings.
 */
#include "hosting/CFText.h"

#include <vector>

std::string CFTextToString(CFStringRef str)
{
  if (!str)
    return std::string();
  // Sized at the maximum UTF-8 length plus one byte for the terminating NUL; a failed conversion
  // gives an empty string.
  const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(str), kCFStringEncodingUTF8) + 1;
  std::vector<char> buf(size_t(size > 0 ? size : 1), '\0');
  if (!CFStringGetCString(str, buf.data(), CFIndex(buf.size()), kCFStringEncodingUTF8))
    return std::string();
  return std::string(buf.data());
}

CFStringRef CFTextCreate(const std::string& text)
{
  return CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8);
}
