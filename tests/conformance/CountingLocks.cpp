/*
 * Counts the lock acquisitions a thread makes while a LockCounter lives on it, by defining the
 * pthread mutex and read-write lock functions here. Each one notes its return address, passes
 * LockGate, then calls the next definition found with dlsym(RTLD_NEXT). A call counts only while
 * the thread is armed, when the lock lies outside the ignored byte range and the caller sits in
 * another loaded object than this program. Up to kCallers distinct callers are kept for Callers to
 * name; all per-thread state is thread-local, and only sProgram is shared.
 */
#include "CountingLocks.h"

#include "LockGate.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <cxxabi.h>
#include <dlfcn.h>
#include <pthread.h>

namespace
{
// Only the first eight distinct callers are kept; later ones still add to the count.
constexpr size_t kCallers = 8;

// Plain thread-local words: reading them neither allocates nor locks.
thread_local bool tArmed = false;
// Set while dladdr runs, so any lock taken on the way is neither counted nor looked up again.
thread_local bool tInside = false;
thread_local size_t tCount = 0;
thread_local uintptr_t tIgnoredBegin = 0;
thread_local uintptr_t tIgnoredEnd = 0;
thread_local const void* tCallers[kCallers] = {};
thread_local size_t tNumCallers = 0;

// This program's base address, found before any counter is armed.
std::atomic<const void*> sProgram{nullptr};

const void* ObjectOf(const void* address)
{
  Dl_info info{};
  // dli_fbase is the base address of the loaded object holding the address, or null when dladdr
  // finds none.
  return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

void Noted(const void* lock, const void* caller)
{
  if (!tArmed || tInside)
    return;
  const auto at = reinterpret_cast<uintptr_t>(lock);
  // A lock whose address lies in [begin, end) is skipped; with no range both ends are 0, so
  // nothing matches.
  if (at >= tIgnoredBegin && at < tIgnoredEnd)
    return;
  // dladdr takes the loader's own lock, not through these functions; the
  // flag keeps the counter out of whatever it calls all the same.
  tInside = true;
  const bool fromThisProgram = ObjectOf(caller) == sProgram.load(std::memory_order_relaxed);
  tInside = false;
  // Locks taken by this program's own code are not counted.
  if (fromThisProgram)
    return;
  ++tCount;
  // A caller already kept is counted again but stored only once.
  for (size_t k = 0; k < tNumCallers; ++k)
    if (tCallers[k] == caller)
      return;
  if (tNumCallers < kCallers)
    tCallers[tNumCallers++] = caller;
}

// The next definition of a lock function after this program's, looked up
// on first use: the C library's, or a sanitizer's that wraps it.
template <class Fn>
class Next
{
public:
  explicit constexpr Next(const char* name) : mName(name) {}
  // Resolved on first call and cached; two threads calling first may both look it up, but both
  // store the same pointer.
  Fn Get()
  {
    Fn fn = mFn.load(std::memory_order_relaxed);
    if (!fn)
    {
      fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, mName));
      // Without a next definition no lock could be taken at all, so the program stops.
      if (!fn)
        std::abort();
      mFn.store(fn, std::memory_order_relaxed);
    }
    return fn;
  }

private:
  const char* mName;
  std::atomic<Fn> mFn{nullptr};
};

template <class Lock, class... Args>
int Counted(Next<int (*)(Lock*, Args...)>& next, const void* caller, Lock* lock, Args... args)
{
  Noted(lock, caller);
  LockGate::Pass(lock);
  return next.Get()(lock, args...);
}

using Timeout = const timespec*;
using Mutex = pthread_mutex_t*;
using RWLock = pthread_rwlock_t*;
// Each holds the symbol name that its wrapper below looks up.
Next<int (*)(Mutex)> sMutexLock{"pthread_mutex_lock"}, sMutexTryLock{"pthread_mutex_trylock"};
Next<int (*)(Mutex, Timeout)> sMutexTimedLock{"pthread_mutex_timedlock"};
Next<int (*)(Mutex, clockid_t, Timeout)> sMutexClockLock{"pthread_mutex_clocklock"};
Next<int (*)(RWLock)> sReadLock{"pthread_rwlock_rdlock"}, sWriteLock{"pthread_rwlock_wrlock"},
    sTryReadLock{"pthread_rwlock_tryrdlock"}, sTryWriteLock{"pthread_rwlock_trywrlock"};
Next<int (*)(RWLock, Timeout)> sTimedReadLock{"pthread_rwlock_timedrdlock"},
    sTimedWriteLock{"pthread_rwlock_timedwrlock"};
Next<int (*)(RWLock, clockid_t, Timeout)> sClockReadLock{"pthread_rwlock_clockrdlock"},
    sClockWriteLock{"pthread_rwlock_clockwrlock"};
}  // namespace

// Each counts its caller and passes a lock gate, then takes the lock as the
// next definition does.
extern "C"
{
// The return address points into the code that called pthread_mutex_lock, since Counted is called
// from here.
int pthread_mutex_lock(Mutex m) noexcept { return Counted(sMutexLock, __builtin_return_address(0), m); }
int pthread_mutex_trylock(Mutex m) noexcept { return Counted(sMutexTryLock, __builtin_return_address(0), m); }
int pthread_mutex_timedlock(Mutex m, Timeout t) noexcept
{
  return Counted(sMutexTimedLock, __builtin_return_address(0), m, t);
}
int pthread_mutex_clocklock(Mutex m, clockid_t c, Timeout t) noexcept
{
  return Counted(sMutexClockLock, __builtin_return_address(0), m, c, t);
}
int pthread_rwlock_rdlock(RWLock l) noexcept { return Counted(sReadLock, __builtin_return_address(0), l); }
int pthread_rwlock_wrlock(RWLock l) noexcept { return Counted(sWriteLock, __builtin_return_address(0), l); }
int pthread_rwlock_tryrdlock(RWLock l) noexcept { return Counted(sTryReadLock, __builtin_return_address(0), l); }
int pthread_rwlock_trywrlock(RWLock l) noexcept { return Counted(sTryWriteLock, __builtin_return_address(0), l); }
int pthread_rwlock_timedrdlock(RWLock l, Timeout t) noexcept
{
  return Counted(sTimedReadLock, __builtin_return_address(0), l, t);
}
int pthread_rwlock_timedwrlock(RWLock l, Timeout t) noexcept
{
  return Counted(sTimedWriteLock, __builtin_return_address(0), l, t);
}
int pthread_rwlock_clockrdlock(RWLock l, clockid_t c, Timeout t) noexcept
{
  return Counted(sClockReadLock, __builtin_return_address(0), l, c, t);
}
int pthread_rwlock_clockwrlock(RWLock l, clockid_t c, Timeout t) noexcept
{
  return Counted(sClockWriteLock, __builtin_return_address(0), l, c, t);
}
}

LockCounter::LockCounter(const void* ignored, size_t ignoredSize)
{
  // The program's base is found from Noted's address on the first counter made, before any thread
  // is armed.
  if (!sProgram.load(std::memory_order_relaxed))
    sProgram.store(ObjectOf(reinterpret_cast<const void*>(&Noted)), std::memory_order_relaxed);
  tCount = 0;
  tNumCallers = 0;
  tIgnoredBegin = reinterpret_cast<uintptr_t>(ignored);
  // A null pointer gives an empty range whatever size is passed.
  tIgnoredEnd = tIgnoredBegin + (ignored ? ignoredSize : 0);
  tArmed = true;
}

LockCounter::~LockCounter()
{
  tArmed = false;
  tIgnoredBegin = tIgnoredEnd = 0;
}

size_t LockCounter::Count() const { return tCount; }

std::string LockCounter::Callers() const
{
  std::string text;
  for (size_t k = 0; k < tNumCallers; ++k)
  {
    if (k > 0)
      text += ", ";
    Dl_info info{};
    if (!dladdr(tCallers[k], &info) || !info.dli_fname)
    {
      // An address dladdr cannot place, or one with no file name, shows as "?".
      text += "?";
      continue;
    }
    const char* slash = std::strrchr(info.dli_fname, '/');
    char offset[32];
    // The offset is from the object's base, so a caller at base plus 0x1a2b prints "+0x1a2b" after
    // the file's last path component.
    std::snprintf(offset, sizeof offset, "+0x%zx",
                  size_t(static_cast<const char*>(tCallers[k]) - static_cast<const char*>(info.dli_fbase)));
    text += std::string(slash ? slash + 1 : info.dli_fname) + offset;
    if (info.dli_sname)
    {
      int status = 0;
      // The demangled name is used when demangling succeeds, else the raw symbol; the buffer is
      // then freed.
      char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
      text += std::string(" (") + (status == 0 && name ? name : info.dli_sname) + ")";
      std::free(name);
    }
  }
  return text;
}
