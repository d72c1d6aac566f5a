#pragma once

// An immutable string value: UTF-8 inside; lengths and indices count UTF-16
// units, as on the platform (a private-use arrow character is one unit).

#include "platform/cocoa/NSObject.h"

#include <cstdint>
#include <string>
#include <vector>

typedef std::uint16_t unichar;
class NSCharacterSet;

struct NSRange
{
  NSUInteger location;
  NSUInteger length;
};
constexpr NSUInteger NSNotFound = NSUInteger(~0UL >> 1);

typedef NSInteger NSComparisonResult;
enum : NSInteger
{
  NSOrderedAscending = -1,
  NSOrderedSame = 0,
  NSOrderedDescending = 1
};

class NSString : public NSObject
{
public:
  NSString() = default;
  // Stands for a literal; null is the empty string.
  NSString(const char* utf8) : mUTF8(utf8 ? utf8 : "") {}
  explicit NSString(std::string utf8) : mUTF8(std::move(utf8)) {}

  static NSString stringWithUTF8String(const char* utf8) { return NSString(utf8); }
  // Unpaired surrogates become U+FFFD.
  static NSString stringWithCharacters(const unichar* characters, NSUInteger length);

  const char* UTF8String() const { return mUTF8.c_str(); }
  const std::string& utf8() const { return mUTF8; }
  NSUInteger length() const;
  // 0 outside the string.
  unichar characterAtIndex(NSUInteger index) const;
  std::u16string characters() const;

  bool isEqualToString(const NSString& other) const { return mUTF8 == other.mUTF8; }
  bool operator==(const NSString& other) const { return mUTF8 == other.mUTF8; }
  bool operator!=(const NSString& other) const { return mUTF8 != other.mUTF8; }
  // Letters compared without case (ASCII).
  NSComparisonResult caseInsensitiveCompare(const NSString& other) const;
  NSString lowercaseString() const;
  bool hasPrefix(const NSString& prefix) const;
  // In UTF-16 units; {NSNotFound, 0} when absent or when what is empty.
  NSRange rangeOfString(const NSString& what) const;
  NSRange rangeOfCharacterFromSet(const NSCharacterSet& set) const;
  // The leading decimal integer after blanks (0 when none), limited to the int range.
  int intValue() const;

  NSString stringByAppendingString(const NSString& tail) const { return NSString(mUTF8 + tail.mUTF8); }
  std::vector<NSString> componentsSeparatedByString(const NSString& separator) const;

  // Paths: "/" separates components; trailing slashes are ignored.
  NSString lastPathComponent() const;
  // After the last "." of the last component; "" when there is none or the
  // component starts with it.
  NSString pathExtension() const;
  NSString stringByDeletingPathExtension() const;
  NSString stringByDeletingLastPathComponent() const;
  NSString stringByAppendingPathComponent(const NSString& component) const;
  // A leading "~" or "~/" becomes $HOME; unchanged without $HOME.
  NSString stringByExpandingTildeInPath() const;

private:
  std::string mUTF8;
};
