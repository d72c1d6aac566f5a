#pragma once

#include <atomic>
#include <cstddef>

// Stops one thread right before it takes, or tries to take, one lock, until
// the test opens the gate: so a test can hold a thread at the point where it
// needs the lock, without a hook in the code under test, and let another
// thread go first. The program's pthread lock functions (CountingLocks.cpp)
// pass every call through here. One gate at a time.
class LockGate
{
public:
  // The lock: any address within [lock, lock + size).
  LockGate(const void* lock, size_t size);
  // Opens, and is gone for every thread: join the watched one first.
  ~LockGate();
  LockGate(const LockGate&) = delete;
  LockGate& operator=(const LockGate&) = delete;

  // On the thread to stop: its next call for the lock waits at the gate.
  void Watch();
  // Whether the watched thread waits at the gate, or has passed it.
  bool Reached() const { return mReached.load(std::memory_order_acquire); }
  void Open() { mOpen.store(true, std::memory_order_release); }

  // The lock functions' part: waits while the calling thread is the watched
  // one, the lock is the gate's and the gate is shut. Neither allocates nor
  // locks.
  static void Pass(const void* lock);

private:
  const char* const mBegin;
  const char* const mEnd;
  const unsigned mSerial;
  std::atomic<bool> mReached{false};
  std::atomic<bool> mOpen{false};
};
