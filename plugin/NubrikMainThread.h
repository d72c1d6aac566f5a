#pragma once

#include "platform/cocoa/NSThread.h"

#include <cassert>

// Debug builds stop where a function of the editor's (main) thread is
// called from another thread.
inline void NubrikAssertMainThread()
{
  assert(NSThread::isMainThread());
}
