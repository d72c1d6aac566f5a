/*
 * Resamples by writing the input twice into a doubled ring, so that a 30-tap window starting
 * anywhere in the first half never wraps. It convolves that window with the table row for the
 * current fraction, blended quadratically between rows. Each read position is recomputed from an
 * output counter rather than accumulated, and the counter is rebased now and then.
 */
#include "dsp/CFractionalInterpolator.h"

#include <algorithm>
#include <cmath>

CFractionalInterpolator::CFractionalInterpolator(double src, double dst, double initial)
  : mTable(CFractionalDelayTable::Shared()), srcRate(src), dstRate(dst), initialFraction(initial)
{
  // A step of more than 16 inputs per output would outrun the ring's
  // readiness check; the resampler never asks for more than 4.
  if (!(srcRate > 0.0) || !std::isfinite(srcRate))
    srcRate = 1.0;
  if (!(dstRate > 0.0) || !std::isfinite(dstRate) || srcRate / dstRate > kMaxRatio)
    dstRate = srcRate / kMaxRatio;
  if (!(initialFraction >= 0.0 && initialFraction < 1.0))
    initialFraction = 0.0;
  std::fill(ring, ring + 2 * kRingSize, 0.0);
  Reset();
}

void CFractionalInterpolator::Reset()
{
  available = 0;
  writePos = 0;
  // The first window starts on 14 cleared slots, so its first 14 taps read silence and its last 16
  // taps read the first 16 inputs through the mirrored half.
  readPos = kMaxAvailable;
  for (int32_t i = kMaxAvailable; i < kRingSize; ++i)
  {
    ring[i] = 0.0;
    ring[i + kRingSize] = 0.0;
  }
  outCount = 0;
  lastInt = 0;
  fraction = initialFraction;
  base = initialFraction;
}

int32_t CFractionalInterpolator::MaxOutput(int32_t count, double src, double dst)
{
  // Up to 15 samples carried from the previous call, plus rounding.
  return int32_t(std::ceil((double(count) + 16.0) * dst / src)) + 2;
}

int32_t CFractionalInterpolator::Process(const double* in, double* out, int32_t count)
{
  int32_t produced = 0;
  int32_t remaining = count > 0 ? count : 0;
  for (;;)
  {
    // A run stops at the ring's end so that the copy into both halves stays contiguous.
    const int32_t run = std::min({kMaxAvailable - available, kRingSize - writePos, remaining});
    for (int32_t i = 0; i < run; ++i)
    {
      ring[writePos + i] = in[i];
      ring[writePos + i + kRingSize] = in[i];
    }
    in += run;
    remaining -= run;
    writePos = (writePos + run) & (kRingSize - 1);
    available += run;

    // The window's 16 newest taps must hold samples that have already arrived.
    while (available >= 16)
    {
      // For example, a fraction of 0.5 gives rowPos 1416.5, which is row 1416 at g = 0.5.
      const double rowPos = fraction * CFractionalDelayTable::kSteps;
      const int32_t r = int32_t(rowPos);
      const double g = rowPos - r;
      const CFractionalDelayTable::Tap* taps = mTable.Row(r);
      const double* x = ring + readPos;
      double y = 0.0;
      for (int32_t t = 0; t < CFractionalDelayTable::kTaps; ++t)
        y += (taps[t].value + taps[t].c1 * g + taps[t].c2 * (g * g)) * x[t];
      out[produced++] = y;

      ++outCount;
      // Computing the position as outCount times the ratio keeps rounding errors from piling up
      // over many outputs.
      const double pos = outCount * srcRate / dstRate + base;
      const int32_t ipos = int32_t(pos);
      const int32_t step = ipos - lastInt;
      lastInt = ipos;
      fraction = pos - ipos;
      readPos = (readPos + step) & (kRingSize - 1);
      available -= step;
    }
    if (remaining == 0)
      break;
  }
  // The current position is lastInt + fraction, so restarting the count at base = fraction
  // continues from the same point with a small counter.
  if (outCount > 1000)
  {
    outCount = 0;
    lastInt = 0;
    base = fraction;
  }
  return produced;
}
