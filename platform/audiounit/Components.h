#pragma once

// Component Manager stand-in: component registration, look-up, instances with
// their storage, and the call convention between a host and a component entry.
//
// Call convention (ComponentParameters), used by every host-side wrapper and
// expected by every component entry:
//   - what      = the selector;
//   - paramSize = the number of argument bytes, count x sizeof(long);
//   - params[i] = the i-th argument of the call, FIRST ARGUMENT FIRST, in the
//                 order of the public function's parameter list, the instance
//                 itself not included; one long (pointer-sized) word each:
//                 pointers as their address, integers widened (signed ones
//                 sign-extended, unsigned ones zero-extended), a Float32 as its
//                 bit pattern in the low 32 bits, a Float64 as its bit pattern.
//   - Open and Close pass the instance being opened or closed as params[0];
//     CanDo passes the selector asked about as params[0]; Version passes none.
// ComponentParamArg<T>(params, i) reads argument i back; a missing argument
// reads as zero / null, so an entry never reads past the block.
//
// Instances are plain records that carry their component's entry and storage,
// so a call through an instance (CallComponentDispatch, the AudioUnit wrappers)
// works from any image that links this library, e.g. a component pulling an
// upstream unit the host opened. Registration and look-up are the host's.

#include "platform/audiounit/MacTypes.h"

#include <cstring>
#include <type_traits>

typedef SInt32 ComponentResult;
typedef struct ComponentRecord* Component;
typedef struct ComponentInstanceRecord* ComponentInstance;

enum : ComponentResult
{
  invalidComponentID = -3000,
  badComponentInstance = ComponentResult(0x80008001),
  badComponentSelector = ComponentResult(0x80008002),
};

enum : SInt16
{
  kComponentOpenSelect = -1,
  kComponentCloseSelect = -2,
  kComponentCanDoSelect = -3,
  kComponentVersionSelect = -4,
  kComponentRegisterSelect = -5,
  kComponentTargetSelect = -6,
  kComponentUnregisterSelect = -7,
};

struct ComponentDescription
{
  OSType componentType;
  OSType componentSubType;
  OSType componentManufacturer;
  UInt32 componentFlags;
  UInt32 componentFlagsMask;
};

constexpr int kComponentParamsMax = 8;

struct ComponentParameters
{
  UInt8 flags;
  UInt8 paramSize;  // bytes of arguments in params
  SInt16 what;      // selector
  UInt32 padding;
  long params[kComponentParamsMax];
};

typedef ComponentResult (*ComponentRoutine)(ComponentParameters* params, void* storage);

// ---- Packing ----
template <class T>
inline long ComponentParamPack(T value)
{
  static_assert(sizeof(T) <= sizeof(long), "one word per argument");
  if constexpr (std::is_pointer_v<T>)
    return long(reinterpret_cast<uintptr_t>(value));
  else if constexpr (std::is_floating_point_v<T>)
  {
    std::conditional_t<sizeof(T) == 4, UInt32, UInt64> bits;
    std::memcpy(&bits, &value, sizeof bits);
    return long(bits);
  }
  else
    return long(value);
}

template <class T>
inline T ComponentParamUnpack(long word)
{
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(uintptr_t(word));
  else if constexpr (std::is_floating_point_v<T>)
  {
    std::conditional_t<sizeof(T) == 4, UInt32, UInt64> bits =
        std::conditional_t<sizeof(T) == 4, UInt32, UInt64>(word);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  else
    return T(word);
}

inline int ComponentParamCount(const ComponentParameters* p)
{
  return p ? int(p->paramSize / sizeof(long)) : 0;
}

template <class T>
inline T ComponentParamArg(const ComponentParameters* p, int index)
{
  if (index < 0 || index >= ComponentParamCount(p) || index >= kComponentParamsMax)
    return T{};
  return ComponentParamUnpack<T>(p->params[index]);
}

template <class... A>
inline ComponentParameters ComponentParamsMake(SInt16 what, A... args)
{
  static_assert(sizeof...(A) <= kComponentParamsMax, "too many arguments");
  ComponentParameters p{};
  p.what = what;
  p.paramSize = UInt8(sizeof...(A) * sizeof(long));
  int k = 0;
  ((p.params[k++] = ComponentParamPack(args)), ...);
  (void)k;
  return p;
}

// ---- Registration (host side) ----
// Registers an entry under a description; the record lives until the process
// ends. name may be null.
Component NubrikRegisterComponent(const ComponentDescription* desc, ComponentRoutine entry, const char* name);
// Removes the component from look-up; open instances keep working.
OSErr UnregisterComponent(Component component);
// Next registered component after previous (null: the first) that matches:
// a type, subtype or manufacturer of 0 matches any; flags are compared under
// the mask.
Component FindNextComponent(Component previous, ComponentDescription* looking);
long CountComponents(ComponentDescription* looking);
// The description of a component, or of an instance's component (an instance
// may be passed cast to Component). The handles are accepted and ignored.
OSErr GetComponentInfo(Component component, ComponentDescription* desc, Handle name, Handle info, Handle icon);
// Name given at registration ("" when none); false for an unknown component.
bool NubrikGetComponentName(Component component, char* name, size_t size);

// ---- Instances ----
// Creates the instance and calls the entry's Open with it; on a non-zero
// result the instance is discarded and the result returned.
OSStatus OpenAComponent(Component component, ComponentInstance* instance);
ComponentInstance OpenComponent(Component component);
// Calls the entry's Close and frees the instance whatever it answers;
// badComponentInstance for an instance that is not open.
OSStatus CloseComponent(ComponentInstance instance);
void* GetComponentInstanceStorage(ComponentInstance instance);
void SetComponentInstanceStorage(ComponentInstance instance, void* storage);
// The component an instance belongs to.
Component NubrikGetInstanceComponent(ComponentInstance instance);

// ---- Calls ----
// entry(params, storage) of the instance; badComponentInstance for null.
ComponentResult CallComponentDispatch(ComponentInstance instance, ComponentParameters* params);
long GetComponentVersion(ComponentInstance instance);
long ComponentFunctionImplemented(ComponentInstance instance, SInt16 selector);

template <class... A>
inline ComponentResult NubrikCallComponent(ComponentInstance instance, SInt16 selector, A... args)
{
  ComponentParameters p = ComponentParamsMake(selector, args...);
  return CallComponentDispatch(instance, &p);
}
