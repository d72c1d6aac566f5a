#pragma once

#include <cstdint>
#include <memory>

// Fixed-capacity sample delay. The storage is sized once by Init (set-up
// time); SetLength and Process never allocate.
struct CDelayLine
{
  std::unique_ptr<double[]> buffer;
  int32_t capacity = 0;
  int32_t length = 0;
  int32_t index = 0;
  // Samples [touched, capacity) have stayed zero since the last clear:
  // Process only writes below the longest length set since then.
  int32_t touched = 0;

  // Clears capacity samples, allocating only when the capacity changes;
  // length and index restart at 0.
  void Init(int32_t newCapacity);
  // Clears the samples, keeps the length.
  void Clear();
  // Stores min(len, capacity) when it differs from the current length; the index stays.
  void SetLength(int32_t len);

  double Process(double x)
  {
    if (length == 0)
      return x;
    const double y = buffer[index];
    buffer[index] = x;
    // ">=" keeps the index inside the buffer after the length was shortened.
    if (++index >= length)
      index = 0;
    return y;
  }

  // Process over n samples in place.
  void ProcessInPlace(double* x, int32_t n)
  {
    if (length == 0)
      return;
    for (int32_t i = 0; i < n; ++i)
      x[i] = Process(x[i]);
  }
};
