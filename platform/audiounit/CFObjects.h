#pragma once

// Private: the records behind the CoreFoundation references. No virtual
// functions and no code pointers of their own, so any image that links this
// library can release an object another image made.

#include "platform/audiounit/CoreFoundation.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace nubrik_cf
{
enum : CFTypeID
{
  kTypeString = 7,
  kTypeDictionary = 18,
  kTypeArray = 19,
  kTypeData = 20,
  kTypeNumber = 22,
  kTypeURL = 29,
  kTypeBundle = 31,
};

struct Object
{
  explicit Object(CFTypeID t) : type(t) {}
  CFTypeID type;
  std::atomic<CFIndex> refs{1};
  bool immortal = false;
};

struct String : Object
{
  String() : Object(kTypeString) {}
  std::string utf8;
};

struct Number : Object
{
  Number() : Object(kTypeNumber) {}
  CFNumberType numberType = kCFNumberSInt32Type;
  bool isFloat = false;
  int64_t i = 0;
  double d = 0.0;
};

struct Data : Object
{
  Data() : Object(kTypeData) {}
  std::vector<UInt8> bytes;
  bool isMutable = false;
};

struct Array : Object
{
  Array() : Object(kTypeArray) {}
  CFArrayCallBacks callBacks{};
  std::vector<const void*> values;
  bool isMutable = false;
};

struct Dictionary : Object
{
  Dictionary() : Object(kTypeDictionary) {}
  CFDictionaryKeyCallBacks keyCallBacks{};
  CFDictionaryValueCallBacks valueCallBacks{};
  std::vector<std::pair<const void*, const void*>> entries;
  bool isMutable = false;
};

struct URL : Object
{
  URL() : Object(kTypeURL) {}
  std::string path;
  bool isDirectory = false;
};

struct Bundle : Object
{
  Bundle() : Object(kTypeBundle) {}
  std::string path;  // no trailing slash
  CFStringRef identifier = nullptr;
};

inline const Object* Obj(CFTypeRef cf) { return static_cast<const Object*>(cf); }

// The record when cf is of that type, else null.
template <class T>
T* As(CFTypeRef cf, CFTypeID type)
{
  if (!cf || Obj(cf)->type != type)
    return nullptr;
  return const_cast<T*>(static_cast<const T*>(Obj(cf)));
}

inline const String* Str(CFStringRef s) { return As<String>(s, kTypeString); }

CFStringRef MakeString(std::string utf8);
CFURLRef MakeURL(std::string path, bool isDirectory);
std::string Describe(CFTypeRef cf);  // text of %@
void Destroy(Object* o);
}  // namespace nubrik_cf
