/*
 * Builds a set from a string's UTF-16 units, and inverts a set by copying it with its inverted
 * flag flipped.
 */
#include "platform/cocoa/NSCharacterSet.h"

NSCharacterSet NSCharacterSet::characterSetWithCharactersInString(const NSString& characters)
{
  NSCharacterSet set;
  for (const unichar c : characters.characters())
    set.mMembers.insert(c);
  return set;
}

NSCharacterSet NSCharacterSet::invertedSet() const
{
  NSCharacterSet set = *this;
  set.mInverted = !mInverted;
  return set;
}
