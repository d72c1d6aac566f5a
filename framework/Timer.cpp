/*
 * Start records the processor clock, and Every compares the ticks elapsed since then with seconds
 * × 1,000,000.
 */
#include "framework/Timer.h"

void Timer::Start()
{
  mStart = std::clock();
}

bool Timer::Every(double seconds)
{
  const std::clock_t now = std::clock();
  if (static_cast<double>(now - mStart) > seconds * 1000000.0)
  {
    mStart = now;
    return true;
  }
  return false;
}
