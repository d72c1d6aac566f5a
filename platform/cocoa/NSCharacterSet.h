/*
 * A set of UTF-16 units, stored as its members plus an inversion flag.
 */
#pragma once

#include "platform/cocoa/NSString.h"

#include <set>

// A set of UTF-16 units.
class NSCharacterSet
{
public:
  static NSCharacterSet characterSetWithCharactersInString(const NSString& characters);

  // Testing 'c' against inverted "ab": it is not stored (false), which differs from mInverted
  // (true), so it is a member.
  bool characterIsMember(unichar c) const { return (mMembers.count(c) != 0) != mInverted; }
  NSCharacterSet invertedSet() const;

private:
  std::set<unichar> mMembers;
  bool mInverted = false;
};
