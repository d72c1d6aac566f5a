#pragma once

// Test signals of a given length in float, as a host would play them.

#include <cmath>
#include <cstdint>
#include <vector>

namespace testsignals
{
// Uniform white noise in [-amplitude, amplitude), from a seeded linear
// congruential generator so that every run plays the same samples.
inline std::vector<float> WhiteNoise(size_t n, uint32_t seed, float amplitude = 1.0f)
{
  std::vector<float> s(n);
  for (float& v : s)
  {
    seed = seed * 1664525u + 1013904223u;
    v = amplitude * (float(seed >> 8) / float(1u << 23) - 1.0f);
  }
  return s;
}

// An exponential sine sweep from f0 to f1 Hz over the whole length.
inline std::vector<float> SineSweep(size_t n, double sampleRate, double f0, double f1, float amplitude = 1.0f)
{
  std::vector<float> s(n);
  const double pi = 3.14159265358979323846;
  const double seconds = double(n) / sampleRate;
  const double k = std::log(f1 / f0);
  for (size_t i = 0; i < n; ++i)
  {
    const double t = double(i) / sampleRate;
    const double phase = 2.0 * pi * f0 * seconds / k * (std::exp(t / seconds * k) - 1.0);
    s[i] = float(amplitude * std::sin(phase));
  }
  return s;
}

// One full-scale sample at `at`, silence elsewhere.
inline std::vector<float> Impulse(size_t n, size_t at = 0, float amplitude = 1.0f)
{
  std::vector<float> s(n, 0.0f);
  if (at < n)
    s[at] = amplitude;
  return s;
}

inline std::vector<float> Silence(size_t n) { return std::vector<float>(n, 0.0f); }
}  // namespace testsignals
