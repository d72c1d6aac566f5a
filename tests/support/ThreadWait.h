#pragma once

// Waiting for what other threads do: for a condition, with a deadline
// generous enough for the slowest sanitizer build, so that a fault fails the
// test instead of hanging it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace threadwait
{
constexpr std::chrono::seconds kDeadline{30};

// Polls `done` every `poll` until it holds; false when the deadline passes
// first.
template <class Done>
bool Until(Done done, std::chrono::steady_clock::duration limit = kDeadline,
           std::chrono::steady_clock::duration poll = std::chrono::microseconds(100))
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done())
  {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

// Shut until one thread opens it; others wait for that.
class Gate
{
public:
  void Open()
  {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mOpen = true;
    }
    mCond.notify_all();
  }
  bool IsOpen() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mOpen;
  }
  // False when the deadline passes first.
  bool Wait(std::chrono::steady_clock::duration limit = kDeadline) const
  {
    std::unique_lock<std::mutex> lock(mMutex);
    return mCond.wait_for(lock, limit, [this] { return mOpen; });
  }

private:
  mutable std::mutex mMutex;
  mutable std::condition_variable mCond;
  bool mOpen = false;
};
}  // namespace threadwait
