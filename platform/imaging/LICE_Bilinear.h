#pragma once

#include "platform/imaging/LICE_IBitmap.h"

#include <cmath>

// Mixes four neighbouring words by fractions fx, fy of 0..256, channel by
// channel, rounded. The four weights always sum to 65536, so a uniform
// neighbourhood gives back its own word exactly.
inline LICE_pixel LICE_BilinearMix(LICE_pixel p00, LICE_pixel p10, LICE_pixel p01, LICE_pixel p11, unsigned fx,
                                   unsigned fy)
{
  const unsigned w00 = (256u - fx) * (256u - fy);
  const unsigned w10 = fx * (256u - fy);
  const unsigned w01 = (256u - fx) * fy;
  const unsigned w11 = fx * fy;
  LICE_pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8)
  {
    const unsigned c = (((p00 >> shift) & 0xFFu) * w00 + ((p10 >> shift) & 0xFFu) * w10 +
                        ((p01 >> shift) & 0xFFu) * w01 + ((p11 >> shift) & 0xFFu) * w11 + 32768u) >>
                       16;
    out |= c << shift;
  }
  return out;
}

// One axis of a bilinear tap: the pixel pair around pixel-centre coordinate
// u, clamped to [lo, hi], and the fraction of the second (0..255).
struct LICE_BilinearTap
{
  int i0;
  int i1;
  unsigned frac;
};

inline LICE_BilinearTap LICE_MakeTap(double u, int lo, int hi)
{
  if (!(u > lo))  // also NaN
    return {lo, lo, 0u};
  if (u >= hi)
    return {hi, hi, 0u};
  const int i0 = static_cast<int>(std::floor(u));
  unsigned frac = static_cast<unsigned>((u - i0) * 256.0 + 0.5);
  if (frac >= 256u)
    return {i0 + 1, i0 + 1, 0u};
  return {i0, i0 + 1 > hi ? hi : i0 + 1, frac};
}

// The mixed word of two source rows at one horizontal tap.
inline LICE_pixel LICE_SampleRows(const LICE_pixel* row0, const LICE_pixel* row1, const LICE_BilinearTap& tx,
                                  unsigned fy)
{
  return LICE_BilinearMix(row0[tx.i0], row0[tx.i1], row1[tx.i0], row1[tx.i1], tx.frac, fy);
}
