#pragma once

#include <pthread.h>

// Recursive mutex: the thread holding it may enter again, and must leave as
// often as it entered.
class WDL_Mutex
{
public:
  WDL_Mutex();
  ~WDL_Mutex();
  WDL_Mutex(const WDL_Mutex&) = delete;
  WDL_Mutex& operator=(const WDL_Mutex&) = delete;

  void Enter();
  void Leave();
  bool TryEnter();
  // Enters unless another thread keeps it for longer than microseconds.
  bool TryEnterFor(long microseconds);

  // BasicLockable, so std::lock_guard and friends work too.
  void lock() { Enter(); }
  void unlock() { Leave(); }
  bool try_lock() { return TryEnter(); }

private:
  pthread_mutex_t mMutex;
};

// Holds a WDL_Mutex for its scope; a null mutex is accepted and ignored.
class WDL_MutexLock
{
public:
  explicit WDL_MutexLock(WDL_Mutex* m) : mM(m) { if (mM) mM->Enter(); }
  ~WDL_MutexLock() { if (mM) mM->Leave(); }
  WDL_MutexLock(const WDL_MutexLock&) = delete;
  WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;

private:
  WDL_Mutex* mM;
};
