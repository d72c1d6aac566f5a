#include "LockGate.h"

#include <ctime>
#include <stdexcept>

namespace
{
std::atomic<LockGate*> sGate{nullptr};
// Gates by number, not address: a later gate may stand where an earlier one was.
std::atomic<unsigned> sLastSerial{0};
thread_local unsigned tWatched = 0;
}  // namespace

LockGate::LockGate(const void* lock, size_t size)
  : mBegin(static_cast<const char*>(lock)), mEnd(static_cast<const char*>(lock) + size), mSerial(++sLastSerial)
{
  LockGate* none = nullptr;
  if (!sGate.compare_exchange_strong(none, this))
    throw std::logic_error("one lock gate at a time");
}

LockGate::~LockGate()
{
  Open();
  sGate.store(nullptr, std::memory_order_release);
}

void LockGate::Watch() { tWatched = mSerial; }

void LockGate::Pass(const void* lock)
{
  LockGate* gate = sGate.load(std::memory_order_acquire);
  if (!gate || gate->mSerial != tWatched)
    return;
  const auto* at = static_cast<const char*>(lock);
  if (at < gate->mBegin || at >= gate->mEnd || gate->mOpen.load(std::memory_order_acquire))
    return;
  gate->mReached.store(true, std::memory_order_release);
  // nanosleep, not a lock or a condition variable: those would come back here.
  const timespec pause{0, 20000};
  while (!gate->mOpen.load(std::memory_order_acquire))
    nanosleep(&pause, nullptr);
}
