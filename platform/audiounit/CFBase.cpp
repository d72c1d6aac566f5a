/*
 * Provides the core CF object functions: a malloc-backed allocator, reference counting on Object
 * with an immortal flag, type IDs, structural equality and hashing, and Describe and Destroy.
 * Describe and Destroy dispatch on each object's type tag. Destroy runs when CFRelease drops the
 * count to zero, and for containers it first releases their elements through the stored callbacks.
 */
#include "platform/audiounit/CFObjects.h"

#include <cstdlib>
#include <functional>

using namespace nubrik_cf;

CFAllocatorRef CFAllocatorGetDefault() { return kCFAllocatorDefault; }

void* CFAllocatorAllocate(CFAllocatorRef, CFIndex size, CFOptionFlags)
{
  // A size of zero or less returns null without calling malloc.
  return size > 0 ? std::malloc(size_t(size)) : nullptr;
}

void CFAllocatorDeallocate(CFAllocatorRef, void* ptr) { std::free(ptr); }

// Immortal objects are never counted. The increment can be relaxed because only the decrement that
// reaches zero needs to see earlier writes.
CFTypeRef CFRetain(CFTypeRef cf)
{
  if (cf && !Obj(cf)->immortal)
    const_cast<Object*>(Obj(cf))->refs.fetch_add(1, std::memory_order_relaxed);
  return cf;
}

void CFRelease(CFTypeRef cf)
{
  if (!cf || Obj(cf)->immortal)
    return;
  Object* o = const_cast<Object*>(Obj(cf));
  // acq_rel makes the thread that drops the last reference see every other thread's writes before
  // Destroy frees the object.
  if (o->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    Destroy(o);
}

CFIndex CFGetRetainCount(CFTypeRef cf)
{
  if (!cf)
    return 0;
  // An immortal object reports a fixed large count instead of its stored counter.
  return Obj(cf)->immortal ? CFIndex(0x7fffffff) : Obj(cf)->refs.load(std::memory_order_relaxed);
}

CFTypeID CFGetTypeID(CFTypeRef cf) { return cf ? Obj(cf)->type : 0; }

CFTypeID CFStringGetTypeID() { return kTypeString; }
CFTypeID CFNumberGetTypeID() { return kTypeNumber; }
CFTypeID CFDataGetTypeID() { return kTypeData; }
CFTypeID CFArrayGetTypeID() { return kTypeArray; }
CFTypeID CFDictionaryGetTypeID() { return kTypeDictionary; }
CFTypeID CFURLGetTypeID() { return kTypeURL; }
CFTypeID CFBundleGetTypeID() { return kTypeBundle; }

namespace
{
bool ValuesEqual(CFArrayEqualCallBack equal, const void* a, const void* b)
{
  return a == b || (equal && equal(a, b));
}
}  // namespace

// Identical pointers are equal even when null, and otherwise a null or a different type tag gives
// false.
Boolean CFEqual(CFTypeRef a, CFTypeRef b)
{
  if (a == b)
    return true;
  if (!a || !b || Obj(a)->type != Obj(b)->type)
    return false;
  switch (Obj(a)->type)
  {
    case kTypeString:
      return Str(CFStringRef(a))->utf8 == Str(CFStringRef(b))->utf8;
    case kTypeNumber:
    {
      const auto* x = As<Number>(a, kTypeNumber);
      const auto* y = As<Number>(b, kTypeNumber);
      // Two integers compare exactly. Otherwise both sides are widened to double, so integer 3
      // equals float 3.0.
      if (!x->isFloat && !y->isFloat)
        return x->i == y->i;
      const double dx = x->isFloat ? x->d : double(x->i);
      const double dy = y->isFloat ? y->d : double(y->i);
      return dx == dy;
    }
    case kTypeData:
      return As<Data>(a, kTypeData)->bytes == As<Data>(b, kTypeData)->bytes;
    case kTypeArray:
    {
      // Only x's equal callback is used, and elements are compared pairwise in order.
      const auto* x = As<Array>(a, kTypeArray);
      const auto* y = As<Array>(b, kTypeArray);
      if (x->values.size() != y->values.size())
        return false;
      for (size_t k = 0; k < x->values.size(); ++k)
        if (!ValuesEqual(x->callBacks.equal, x->values[k], y->values[k]))
          return false;
      return true;
    }
    case kTypeDictionary:
    {
      // Counts must match, then every key of a must be found in b with a value equal under a's
      // value callbacks, which is enough when keys are unique.
      const auto* x = As<Dictionary>(a, kTypeDictionary);
      if (CFDictionaryGetCount(CFDictionaryRef(a)) != CFDictionaryGetCount(CFDictionaryRef(b)))
        return false;
      for (const auto& e : x->entries)
      {
        const void* other = nullptr;
        if (!CFDictionaryGetValueIfPresent(CFDictionaryRef(b), e.first, &other))
          return false;
        if (!ValuesEqual(x->valueCallBacks.equal, e.second, other))
          return false;
      }
      return true;
    }
    case kTypeURL:
      return As<URL>(a, kTypeURL)->path == As<URL>(b, kTypeURL)->path;
    case kTypeBundle:
      return As<Bundle>(a, kTypeBundle)->path == As<Bundle>(b, kTypeBundle)->path;
    default:
      return false;
  }
}

// Strings hash their text, numbers their value, and data only its byte length. Every other type
// hashes its address.
CFHashCode CFHash(CFTypeRef cf)
{
  if (const String* s = Str(CFStringRef(cf)))
    return CFHashCode(std::hash<std::string>()(s->utf8));
  if (const Number* n = As<Number>(cf, kTypeNumber))
    return n->isFloat ? CFHashCode(std::hash<double>()(n->d)) : CFHashCode(n->i);
  if (const Data* d = As<Data>(cf, kTypeData))
    return CFHashCode(d->bytes.size());
  return CFHashCode(reinterpret_cast<uintptr_t>(cf));
}

// There is no run loop, so this always returns null.
CFRunLoopRef CFRunLoopGetCurrent() { return nullptr; }

namespace nubrik_cf
{
// Strings give their text, numbers their std::to_string form, URLs and bundles their path, and any
// other type its numeric type tag.
std::string Describe(CFTypeRef cf)
{
  if (!cf)
    return "(null)";
  if (const String* s = Str(CFStringRef(cf)))
    return s->utf8;
  if (const Number* n = As<Number>(cf, kTypeNumber))
    return n->isFloat ? std::to_string(n->d) : std::to_string(n->i);
  if (const URL* u = As<URL>(cf, kTypeURL))
    return u->path;
  if (const Bundle* b = As<Bundle>(cf, kTypeBundle))
    return b->path;
  return "<CFType " + std::to_string(Obj(cf)->type) + ">";
}

// Casting by type tag makes the concrete type's destructor run. Containers release each element or
// key and value through their callbacks before deletion, and an unknown tag frees nothing.
void Destroy(Object* o)
{
  switch (o->type)
  {
    case kTypeString:
      delete static_cast<String*>(o);
      break;
    case kTypeNumber:
      delete static_cast<Number*>(o);
      break;
    case kTypeData:
      delete static_cast<Data*>(o);
      break;
    case kTypeArray:
    {
      auto* a = static_cast<Array*>(o);
      if (a->callBacks.release)
        for (const void* v : a->values)
          a->callBacks.release(kCFAllocatorDefault, v);
      delete a;
      break;
    }
    case kTypeDictionary:
    {
      auto* d = static_cast<Dictionary*>(o);
      for (const auto& e : d->entries)
      {
        if (d->keyCallBacks.release)
          d->keyCallBacks.release(kCFAllocatorDefault, e.first);
        if (d->valueCallBacks.release)
          d->valueCallBacks.release(kCFAllocatorDefault, e.second);
      }
      delete d;
      break;
    }
    case kTypeURL:
      delete static_cast<URL*>(o);
      break;
    case kTypeBundle:
    {
      auto* b = static_cast<Bundle*>(o);
      // The bundle owns one reference to its identifier and gives it up here, and CFRelease
      // returns at once when the identifier is null.
      CFRelease(b->identifier);
      delete b;
      break;
    }
    default:
      break;
  }
}
}  // namespace nubrik_cf
