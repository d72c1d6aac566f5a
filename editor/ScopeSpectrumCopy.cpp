#include "editor/ScopeSpectrumCopy.h"

#include <algorithm>

namespace
{
// Copies n values (zeros for a null source) to dst; returns the copy.
const double* CopyArray(const double* src, int n, double* dst)
{
  if (src)
    std::copy(src, src + n, dst);
  else
    std::fill(dst, dst + n, 0.0);
  return dst;
}
}  // namespace

void ScopeSpectrumCopy::Take(const ScopeSpectrumSet& display, const ScopeBinSet& bins)
{
  const int m = std::max(display.count, 0);
  const int n = std::max(bins.count, 0);
  // Four display arrays (frequencies, max, average, smoothed), three bin arrays.
  const size_t size = 4 * static_cast<size_t>(m) + 3 * static_cast<size_t>(n);
  if (mStorage.size() < size)
    mStorage.resize(size);
  double* p = mStorage.data();

  mDisplay.count = m;
  mDisplay.freqs = CopyArray(display.freqs, m, p);
  mDisplay.max = CopyArray(display.max, m, p + m);
  mDisplay.average = CopyArray(display.average, m, p + 2 * m);
  mDisplay.smoothed = CopyArray(display.smoothed, m, p + 3 * m);
  p += 4 * m;
  mBins.count = n;
  mBins.max = CopyArray(bins.max, n, p);
  mBins.smoothed = CopyArray(bins.smoothed, n, p + n);
  mBins.average = CopyArray(bins.average, n, p + 2 * n);
}
