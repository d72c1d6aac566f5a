#pragma once

#include "gui/mac/MainThread.h"

#include <cstdio>
#include <cstdlib>

// The editor half belongs to the main thread. The check is on where
// NUBRIK_THREAD_CHECKS is defined (the CMake option of that name, which the
// sanitizer test build sets) and in builds without NDEBUG; a call from
// another thread then stops the process with a message.
#if defined(NUBRIK_THREAD_CHECKS) || !defined(NDEBUG)
constexpr bool kNubrikThreadChecks = true;
#else
constexpr bool kNubrikThreadChecks = false;
#endif

inline void NubrikAssertMainThread()
{
  if (kNubrikThreadChecks && !IsMainThread())
  {
    std::fputs("Nubrik: a main-thread function of the editor ran on another thread\n", stderr);
    std::abort();
  }
}
