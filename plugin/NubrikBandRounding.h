#pragma once

#include <cmath>

// Band values are kept rounded to their parameter's step: 0.001 for
// frequency and Q, 0.01 for gain and ratio, 0.1 for threshold, attack,
// release and range; the enumerations are truncated.
namespace NubrikBandRounding
{
inline double Round3(double v) { return std::floor(v * 1000.0 + 0.5) / 1000.0; }
inline double Round2(double v) { return std::floor(v * 100.0 + 0.5) / 100.0; }
inline double Round1(double v) { return std::floor(v * 10.0 + 0.5) / 10.0; }

// Value of band field f (0..12) as its mirror holds it.
inline double RoundField(int field, double v)
{
  switch (field)
  {
    case 3:
    case 4:
      return Round3(v);
    case 5:
    case 7:
      return Round2(v);
    case 6:
    case 8:
    case 9:
    case 10:
      return Round1(v);
    default:
      return static_cast<double>(static_cast<int>(v));
  }
}
}  // namespace NubrikBandRounding
