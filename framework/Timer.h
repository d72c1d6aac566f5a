#pragma once

#include <ctime>

// Interval check on the processor clock.
class Timer
{
public:
  void Start();
  // True, and a restart, once more than the given seconds have passed.
  bool Every(double seconds);

private:
  std::clock_t mStart = 0;
};
