#pragma once

#include "plugin/NubrikParams.h"

#include <cmath>

// Band values are kept rounded to their parameter's step: 0.001 for
// frequency and Q, 0.01 for gain and ratio, 0.1 for threshold, attack,
// release and range; the enumerations are truncated.
namespace NubrikBandRounding
{
inline double Round3(double v) { return std::floor(v * 1000.0 + 0.5) / 1000.0; }
inline double Round2(double v) { return std::floor(v * 100.0 + 0.5) / 100.0; }
inline double Round1(double v) { return std::floor(v * 10.0 + 0.5) / 10.0; }

// Value of a band field (band 1's enumerator) as its mirror holds it.
inline double RoundField(EParams field, double v)
{
  switch (field)
  {
    case kFilter_Freq:
    case kFilter_Q:
      return Round3(v);
    case kFilter_Gain:
    case kFilter_Ratio:
      return Round2(v);
    case kFilter_Threshold:
    case kFilter_Attack:
    case kFilter_Release:
    case kFilter_MaxGR:
      return Round1(v);
    default:
      return static_cast<double>(static_cast<int>(v));
  }
}
}  // namespace NubrikBandRounding
