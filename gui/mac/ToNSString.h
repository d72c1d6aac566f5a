#pragma once

#include "platform/cocoa/NSString.h"

// A platform string of UTF-8 text (null is the empty string).
inline NSString ToNSString(const char* utf8)
{
  return NSString::stringWithUTF8String(utf8);
}
