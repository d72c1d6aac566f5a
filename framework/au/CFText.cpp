/*
 * Converts between CF strings and UTF-8 C text, giving empty text instead of failing.
 */
#include "framework/au/CFText.h"

#include <vector>

CFText::CFText(CFStringRef str)
{
  if (!str || CFGetTypeID(str) != CFStringGetTypeID())
    return;
  // Worst-case UTF-8 bytes plus one for the terminator; a negative size from a failed query leaves
  // room at most zero.
  const CFIndex room = CFStringGetMaximumSizeForEncoding(CFStringGetLength(str), kCFStringEncodingUTF8) + 1;
  if (room <= 0)
    return;
  std::vector<char> buf(size_t(room), 0);
  if (CFStringGetCString(str, buf.data(), room, kCFStringEncodingUTF8))
    mText = buf.data();
}

CFStringRef NewCFString(const char* utf8)
{
  CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, utf8 ? utf8 : "", kCFStringEncodingUTF8);
  if (!s)
    s = CFStringCreateWithCString(kCFAllocatorDefault, "", kCFStringEncodingUTF8);
  return s;
}
