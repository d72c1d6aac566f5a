#pragma once

#include "platform/cocoa/NSCharacterSet.h"
#include "platform/cocoa/NSFormatter.h"

#include <memory>

// What may be typed into the editor's text field: characters of a set, up
// to a length, up to an integer value. Each limit is off until set.
class CocoaFormatter_vNubrik_au : public NSFormatter
{
public:
  void setAcceptableCharacterSet(const NSCharacterSet& set);
  void setMaximumLength(int length) { maxLength = length; }
  void setMaximumValue(int value) { maxValue = value; }

  const NSString* stringForObjectValue(const NSObject* obj) const override;
  // A copy of the string; always accepted.
  bool getObjectValue(std::shared_ptr<NSObject>* obj, const NSString& string, NSString* error) const override;
  bool isPartialStringValid(const NSString& partialString, NSString* newString, NSString* error) const override;

private:
  std::shared_ptr<NSCharacterSet> filterCharacterSet;  // null: any character
  int maxLength = 0;                                   // 0: unlimited
  int maxValue = 0;                                    // 0: unlimited
};
