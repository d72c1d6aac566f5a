#pragma once

// Whether a mutex is free for the other threads now, as a render thread
// would find it: a thread of its own tries it once. No test framework.

#include "platform/wdl/WDL_Mutex.h"

#include <thread>

inline bool FreeForOtherThreads(WDL_Mutex& mutex)
{
  bool took = false;
  std::thread([&] {
    took = mutex.TryEnter();
    if (took)
      mutex.Leave();
  }).join();
  return took;
}
