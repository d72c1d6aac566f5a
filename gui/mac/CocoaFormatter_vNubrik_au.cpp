/*
 * Filters the editor's text field as it is typed into: isPartialStringValid refuses any partial
 * text that breaks a limit that has been set, and the object-value conversions pass strings
 * through unchanged, so the field's value is its text.
 */
#include "gui/mac/CocoaFormatter_vNubrik_au.h"

void CocoaFormatter_vNubrik_au::setAcceptableCharacterSet(const NSCharacterSet& set)
{
  filterCharacterSet = std::make_shared<NSCharacterSet>(set);
}

const NSString* CocoaFormatter_vNubrik_au::stringForObjectValue(const NSObject* obj) const
{
  return dynamic_cast<const NSString*>(obj);
}

bool CocoaFormatter_vNubrik_au::getObjectValue(std::shared_ptr<NSObject>* obj, const NSString& string,
                                               NSString*) const
{
  if (obj)
    *obj = std::make_shared<NSString>(string);
  return true;
}

bool CocoaFormatter_vNubrik_au::isPartialStringValid(const NSString& partialString, NSString*, NSString*) const
{
  // One character outside the set, found through its inverse, refuses the whole partial text.
  if (filterCharacterSet &&
      partialString.rangeOfCharacterFromSet(filterCharacterSet->invertedSet()).location != NSNotFound)
    return false;
  if (maxLength > 0 && partialString.length() > NSUInteger(maxLength))
    return false;
  // With a maximum of 127, "128" is refused and "12" passes.
  if (maxValue > 0 && partialString.intValue() > maxValue)
    return false;
  return true;
}
