#pragma once

// Scalar types and generic result codes of the platform, with their published
// names and sizes, for the Audio Unit / Component Manager / CoreFoundation
// stand-in on Linux.

#include <cstddef>
#include <cstdint>

typedef uint8_t UInt8;
typedef int8_t SInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;
typedef float Float32;
typedef double Float64;
typedef unsigned char Boolean;
typedef UInt8 Byte;

typedef SInt32 OSStatus;
typedef SInt16 OSErr;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;

// Classic memory handle; only passed through by this stand-in.
typedef char** Handle;

// 'abcd' as a value, independent of the compiler's multi-character literals.
constexpr FourCharCode NubrikFourCC(const char (&c)[5])
{
  return (UInt32(UInt8(c[0])) << 24) | (UInt32(UInt8(c[1])) << 16) | (UInt32(UInt8(c[2])) << 8) |
         UInt32(UInt8(c[3]));
}

enum : OSStatus
{
  noErr = 0,
  paramErr = -50,
  memFullErr = -108,
  fnfErr = -43,
  unimpErr = -4,
};
