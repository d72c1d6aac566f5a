#include "platform/wdl/WDL_Mutex.h"

#include <ctime>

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
  if (TryEnter())
    return true;
  // The timed lock takes an absolute time on the system clock.
  timespec until{};
  clock_gettime(CLOCK_REALTIME, &until);
  const long ns = until.tv_nsec + microseconds * 1000L;
  until.tv_sec += ns / 1000000000L;
  until.tv_nsec = ns % 1000000000L;
  return pthread_mutex_timedlock(&mMutex, &until) == 0;
}
