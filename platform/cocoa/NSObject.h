#pragma once

typedef long NSInteger;
typedef unsigned long NSUInteger;

// The root of the object types that are passed around as "any object" (a
// formatter's object value).
class NSObject
{
public:
  virtual ~NSObject() = default;
};
