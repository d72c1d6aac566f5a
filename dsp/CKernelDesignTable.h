#pragma once

#include <cstdint>

// Attenuation corrections of the low-pass design, one table of 265 signed
// bytes per transition family, indexed by attenuation (about 49 dB upwards in
// steps of 0.6676 dB).
class CKernelDesignTable
{
public:
  enum EFamily
  {
    kWide = 0,
    kMedium = 1,
    kNarrow = 2
  };
  static constexpr int32_t kSize = 265;

  static int8_t Entry(EFamily family, int32_t index);
};
