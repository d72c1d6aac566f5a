/*
 * Builds the shared table of unit-sum sinc kernels, one row per delay step, and gives each tap a
 * quadratic in the position between rows so that the interpolator can read delays that fall
 * between steps.
 */
#include "dsp/CFractionalDelayTable.h"

#include "dsp/CSincKernelGen.h"

const CFractionalDelayTable& CFractionalDelayTable::Shared()
{
  static const CFractionalDelayTable table;
  return table;
}

CFractionalDelayTable::CFractionalDelayTable()
  : mTaps(size_t(kRows) * kTaps, Tap{0.0, 0.0, 0.0})
{
  Build();
}

void CFractionalDelayTable::Build()
{
  std::vector<double> plain(size_t(kRows) * kTaps, 0.0);
  // Plain row i + 3 holds delay (2833 - i) / 2833, so rows 0 .. 2833 sit three rows in and keep
  // three neighbours before them and four after (2833 + 3 + 4 = kRows - 1).
  for (int32_t i = -3; i <= kRows - 4; ++i)
  {
    const double d = double(kSteps - i) / double(kSteps);
    double* row = &plain[size_t(i + 3) * kTaps];
    CSincKernelGen gen;
    gen.InitFractional(true, false, d);
    gen.GenerateFractional(row, 1);
    double sum = 0.0;
    for (int32_t t = 0; t < kTaps; ++t)
      sum += row[t];
    // Dividing by the sum gives each kernel a DC gain of exactly 1.
    for (int32_t t = 0; t < kTaps; ++t)
      row[t] /= sum;
  }

  for (int32_t r = 0; r < kRows; ++r)
    for (int32_t t = 0; t < kTaps; ++t)
      mTaps[size_t(r) * kTaps + t] = Tap{plain[size_t(r) * kTaps + t], 0.0, 0.0};

  for (int32_t r = 0; r <= kSteps; ++r)
    for (int32_t t = 0; t < kTaps; ++t)
    {
      auto x = [&](int32_t j) { return plain[size_t(r + 3 + j) * kTaps + t]; };
      Tap& tap = mTaps[size_t(r) * kTaps + t];
      tap.value = x(0);
      // Slope and curvature come from the eight plain rows r - 3 .. r + 4 around the row.
      tap.c1 = (61.0 * (x(1) - x(-1)) + 16.0 * (x(-2) - x(2)) + 3.0 * (x(3) - x(-3))) / 76.0;
      tap.c2 = (106.0 * (x(-1) + x(1)) - 29.0 * (x(-2) + x(2)) + 6.0 * x(-3) + 10.0 * x(3) - 3.0 * x(4) -
                167.0 * x(0)) /
               76.0;
    }
}
