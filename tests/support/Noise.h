#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Deterministic white noise for the suites: a 32-bit linear congruential
// generator, so that every platform and standard library gives the same
// signal for a seed.
class NoiseGenerator
{
public:
  explicit NoiseGenerator(uint32_t seed) : mState(seed * 2654435761u + 1u) {}

  // The next value, uniform in [-1, 1) on a grid of 2^-23 (exact as a float).
  double Next()
  {
    mState = mState * 1664525u + 1013904223u;
    return static_cast<double>(mState >> 8) / 8388608.0 - 1.0;
  }

private:
  uint32_t mState;
};

// n values uniform in [-amp, amp).
inline std::vector<double> Noise(size_t n, double amp, uint32_t seed)
{
  NoiseGenerator gen(seed);
  std::vector<double> v(n);
  for (double& x : v)
    x = amp * gen.Next();
  return v;
}
