#pragma once

#include "platform/cocoa/NSString.h"

#include <optional>

// An address: a web address as written, or a file URL made from a path.
class NSURL
{
public:
  // None for an empty string, one without a scheme ("name:"), or one holding
  // a character an address may not hold as it stands (controls, blanks,
  // non-ASCII and " < > \ ^ ` { | }).
  static std::optional<NSURL> URLWithString(const NSString& string);
  // "file://" and the path, percent-encoded; none for an empty path.
  static std::optional<NSURL> fileURLWithPath(const NSString& path);

  const NSString& absoluteString() const { return mString; }
  // Lower case.
  NSString scheme() const;
  bool isFileURL() const { return scheme() == "file"; }
  // A file URL's path, decoded; "" for other addresses.
  NSString path() const;

private:
  explicit NSURL(NSString string) : mString(std::move(string)) {}
  NSString mString;
};
