#pragma once

#include "dsp/CFractionalDelayTable.h"

#include <cstdint>

// Converts a stream from srcRate to dstRate with the 30-tap kernels of the
// fractional-delay table. It delays by 15 input samples.
class CFractionalInterpolator
{
public:
  static constexpr int32_t kRingSize = 512;
  static constexpr int32_t kMaxAvailable = 498;  // leaves the 14 history taps intact
  static constexpr double kMaxRatio = 8.0;   // srcRate / dstRate; larger is clamped

  CFractionalInterpolator(double srcRate, double dstRate, double initialFraction);

  void Reset();

  // Writes the outputs to out and returns their number. Any count works: the
  // input is taken in ring-sized runs, each consumed before the next. out may
  // lie at or before in within one buffer when dstRate <= srcRate (no output
  // overtakes the input it still has to read).
  int32_t Process(const double* in, double* out, int32_t count);

  // Most outputs one call can give for count inputs.
  static int32_t MaxOutput(int32_t count, double srcRate, double dstRate);

  double SrcRate() const { return srcRate; }
  double DstRate() const { return dstRate; }

private:
  const CFractionalDelayTable& mTable;
  double ring[2 * kRingSize];
  double srcRate;
  double dstRate;
  double initialFraction;
  int32_t available = 0;
  int32_t writePos = 0;
  int32_t readPos = 0;
  int32_t outCount = 0;
  int32_t lastInt = 0;
  double fraction = 0.0;
  double base = 0.0;
};
