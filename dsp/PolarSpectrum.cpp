/*
 * Converts interleaved pairs, in place or between arrays, through one loop that applies a per-pair
 * conversion; with an odd count the last double is left alone.
 */
#include "dsp/PolarSpectrum.h"

#include <cmath>

namespace
{
template <typename Convert>
void ConvertPairs(const double* src, int srcStart, double* dst, int dstStart, int count, Convert convert)
{
  if (!src || !dst || count < 2)
    return;
  const int pairs = count / 2;
  const double* s = src + srcStart;
  double* d = dst + dstStart;
  // Backwards when the destination lies above the source in the same array.
  const bool backwards = src == dst && srcStart < dstStart;
  for (int p = 0; p < pairs; ++p)
  {
    const int k = 2 * (backwards ? pairs - 1 - p : p);
    // Read into locals first, because d[k] may be s[k] and convert writes its outputs one at a
    // time.
    const double a = s[k];
    const double b = s[k + 1];
    convert(a, b, d[k], d[k + 1]);
  }
}
} // namespace

void RectToPolar(const double* src, int srcStart, double* dst, int dstStart, int count)
{
  ConvertPairs(src, srcStart, dst, dstStart, count, [](double re, double im, double& mag, double& phase) {
    mag = std::sqrt(re * re + im * im);
    phase = std::atan2(im, re);
  });
}

void PolarToRect(const double* src, int srcStart, double* dst, int dstStart, int count)
{
  ConvertPairs(src, srcStart, dst, dstStart, count, [](double mag, double phase, double& re, double& im) {
    re = mag * std::cos(phase);
    im = mag * std::sin(phase);
  });
}
