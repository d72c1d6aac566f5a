#pragma once

// Turns objects into the text a field shows and back, and judges each edit
// of that text before the field takes it.

#include "platform/cocoa/NSString.h"

#include <memory>

class NSFormatter
{
public:
  virtual ~NSFormatter() = default;

  // The text for obj; null when it cannot be shown.
  virtual const NSString* stringForObjectValue(const NSObject* obj) const = 0;
  // The object for string; false (with a reason when error is given) when it
  // stands for none.
  virtual bool getObjectValue(std::shared_ptr<NSObject>* obj, const NSString& string, NSString* error) const = 0;
  // Whether the field may take partialString as its new text; a formatter
  // that refuses may offer a replacement in newString.
  virtual bool isPartialStringValid(const NSString& partialString, NSString* newString, NSString* error) const = 0;
};
