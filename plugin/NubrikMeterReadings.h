#pragma once

#include <atomic>

// One band's gain-computer readings as the editor reads them: published by
// the thread that holds the plug-in mutex (the audio thread once per meter
// period, the handler after it ran) and read by the editor's meter display
// without a lock.
struct NubrikBandReadings
{
  std::atomic<double> envelope{0.0};  // detector level (linear)
  std::atomic<double> peak{0.0};      // held maximum detector level
  std::atomic<double> value{1.0};     // gain reduction (gain factor)
  std::atomic<double> hold{1.0};      // held extreme gain reduction
};
