#pragma once

#include "platform/audiounit/CoreFoundation.h"

#include <string>

// The UTF-8 form of a CF string, in a buffer as large as that form needs; a
// null string or one that cannot be converted reads as "".
class CFText
{
public:
  explicit CFText(CFStringRef str);
  const char* Get() const { return mText.c_str(); }

private:
  std::string mText;
};

// A new CF string (+1) of UTF-8 text; text that is not valid UTF-8, or null,
// gives an empty string, so the result is never null unless memory runs out.
CFStringRef NewCFString(const char* utf8);
