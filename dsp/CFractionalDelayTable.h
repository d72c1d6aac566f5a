#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Precomputed 30-tap fractional-delay kernels for 2833 delays between 1 and 0,
// each tap with the coefficients of a quadratic towards the next row.
class CFractionalDelayTable
{
public:
  static constexpr int32_t kRows = 2841;
  static constexpr int32_t kSteps = 2833;  // rows 0 .. 2833 interpolate
  static constexpr int32_t kTaps = 30;

  struct Tap
  {
    double value;
    double c1;
    double c2;
  };

  // The process-wide table, built on first use (thread-safe).
  static const CFractionalDelayTable& Shared();

  CFractionalDelayTable();  // builds the table

  // Row r describes the delay 1 - r / 2833.
  const Tap* Row(int32_t r) const { return &mTaps[size_t(r) * kTaps]; }

private:
  void Build();
  std::vector<Tap> mTaps;
};
