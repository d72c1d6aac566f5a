/*
 * Stores a CoreFoundation number as either a 64-bit integer or a double; the requested type is
 * kept only to report back from CFNumberGetType. Creation reads the caller's value at the width
 * its type implies. CFNumberGetValue converts the stored value to the asked type and returns
 * whether the conversion lost nothing.
 */
#include "platform/audiounit/CFObjects.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace nubrik_cf;

namespace
{
enum class Kind
{
  kInvalid,
  kS8,
  kS16,
  kS32,
  kS64,
  kF32,
  kF64
};

// Groups the CF number types into six widths. Any other type yields kInvalid, which both creation
// and CFNumberGetValue reject.
Kind KindOf(CFNumberType t)
{
  switch (t)
  {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
      return Kind::kS8;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return Kind::kS16;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      return Kind::kS32;
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
      return Kind::kS64;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      return Kind::kF32;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType:
      return Kind::kF64;
    default:
      return Kind::kInvalid;
  }
}

template <class T>
bool StoreInt(int64_t v, void* out)
{
  // Writes v truncated to T, then reports whether it fit: 300 stored as SInt8 writes only its low
  // byte and returns false.
  const T t = T(v);
  std::memcpy(out, &t, sizeof t);
  return v >= int64_t(std::numeric_limits<T>::min()) && v <= int64_t(std::numeric_limits<T>::max());
}

// Integer part of d clipped to T; true when d was exactly representable.
template <class T>
bool StoreIntFromDouble(double d, void* out)
{
  const double lo = double(std::numeric_limits<T>::min());
  const double hi = double(std::numeric_limits<T>::max());
  T t = 0;
  bool exact = false;
  // NaN writes 0 and is never exact, and values past the range write the nearest limit. For
  // SInt32, 2.5 writes 2 and 1e10 writes the maximum; both return false.
  if (std::isnan(d))
    t = 0;
  else if (d <= lo)
  {
    t = std::numeric_limits<T>::min();
    exact = d == lo;
  }
  else if (d >= hi)
  {
    t = std::numeric_limits<T>::max();
    exact = d == hi;
  }
  else
  {
    t = T(d);
    exact = double(t) == d;
  }
  std::memcpy(out, &t, sizeof t);
  return exact;
}
}  // namespace

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr)
{
  const Kind k = KindOf(theType);
  if (k == Kind::kInvalid || !valuePtr)
    return nullptr;
  auto* n = new Number;
  n->numberType = theType;
  switch (k)
  {
    case Kind::kS8:
    {
      SInt8 v;
      // memcpy reads the value without requiring valuePtr to be aligned for its type.
      std::memcpy(&v, valuePtr, sizeof v);
      n->i = v;
      break;
    }
    case Kind::kS16:
    {
      SInt16 v;
      std::memcpy(&v, valuePtr, sizeof v);
      n->i = v;
      break;
    }
    case Kind::kS32:
    {
      SInt32 v;
      std::memcpy(&v, valuePtr, sizeof v);
      n->i = v;
      break;
    }
    case Kind::kS64:
    {
      SInt64 v;
      std::memcpy(&v, valuePtr, sizeof v);
      n->i = v;
      break;
    }
    case Kind::kF32:
    {
      Float32 v;
      std::memcpy(&v, valuePtr, sizeof v);
      n->isFloat = true;
      n->d = v;
      break;
    }
    // Only kF64 reaches the default, as kInvalid has already returned.
    default:
    {
      Float64 v;
      std::memcpy(&v, valuePtr, sizeof v);
      n->isFloat = true;
      n->d = v;
      break;
    }
  }
  return reinterpret_cast<CFNumberRef>(static_cast<Object*>(n));
}

CFNumberType CFNumberGetType(CFNumberRef number)
{
  const Number* n = As<Number>(number, kTypeNumber);
  // 0 for anything that is not a number.
  return n ? n->numberType : 0;
}

Boolean CFNumberIsFloatType(CFNumberRef number)
{
  const Number* n = As<Number>(number, kTypeNumber);
  return n && n->isFloat;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr)
{
  const Number* n = As<Number>(number, kTypeNumber);
  const Kind k = KindOf(theType);
  if (!n || !valuePtr || k == Kind::kInvalid)
    return false;
  if (k == Kind::kF32 || k == Kind::kF64)
  {
    const double d = n->isFloat ? n->d : double(n->i);
    // An integer converted to double counts as exact only if it converts back unchanged: 2^53+1
    // rounds to 2^53 and gives false.
    bool exact = n->isFloat || int64_t(d) == n->i;
    if (k == Kind::kF32)
    {
      const Float32 f = Float32(d);
      std::memcpy(valuePtr, &f, sizeof f);
      // Float32 also needs the narrowed value to equal d. NaN compares unequal to itself, hence
      // the separate test.
      return exact && (std::isnan(d) || double(f) == d);
    }
    std::memcpy(valuePtr, &d, sizeof d);
    return exact;
  }
  // Stored doubles reach integers by clipping, and stored integers by truncation.
  if (n->isFloat)
  {
    switch (k)
    {
      case Kind::kS8:
        return StoreIntFromDouble<SInt8>(n->d, valuePtr);
      case Kind::kS16:
        return StoreIntFromDouble<SInt16>(n->d, valuePtr);
      case Kind::kS32:
        return StoreIntFromDouble<SInt32>(n->d, valuePtr);
      default:
        return StoreIntFromDouble<SInt64>(n->d, valuePtr);
    }
  }
  switch (k)
  {
    case Kind::kS8:
      return StoreInt<SInt8>(n->i, valuePtr);
    case Kind::kS16:
      return StoreInt<SInt16>(n->i, valuePtr);
    case Kind::kS32:
      return StoreInt<SInt32>(n->i, valuePtr);
    default:
      return StoreInt<SInt64>(n->i, valuePtr);
  }
}
