#include "platform/wdl/WDL_Mutex.h"

#include <chrono>
#include <thread>

WDL_Mutex::WDL_Mutex()
{
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mMutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

WDL_Mutex::~WDL_Mutex()
{
  pthread_mutex_destroy(&mMutex);
}

void WDL_Mutex::Enter()
{
  pthread_mutex_lock(&mMutex);
}

void WDL_Mutex::Leave()
{
  pthread_mutex_unlock(&mMutex);
}

bool WDL_Mutex::TryEnter()
{
  return pthread_mutex_trylock(&mMutex) == 0;
}

bool WDL_Mutex::TryEnterFor(long microseconds)
{
  // Polled against the monotonic clock: the timed lock's absolute time on the
  // system clock would stretch or cut the wait when the system time changes.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(microseconds);
  for (;;)
  {
    if (TryEnter())
      return true;
    if (Clock::now() >= deadline)
      return false;
    std::this_thread::yield();
  }
}
