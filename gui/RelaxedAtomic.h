#pragma once

#include <atomic>

// A field that one thread writes while another reads it, such as a control's
// value set from a host thread while the main thread draws: every read and
// write is whole, without ordering. Reads and writes look like a plain
// field's. The compound assignments read, then write: they assume one writer
// at a time, as every field of this kind has.
template <class T>
class RelaxedAtomic
{
public:
  static_assert(std::atomic<T>::is_always_lock_free, "a field read on the audio or host path must not lock");

  constexpr RelaxedAtomic(T v = T()) : mV(v) {}
  RelaxedAtomic(const RelaxedAtomic& other) : mV(other.Get()) {}
  RelaxedAtomic& operator=(const RelaxedAtomic& other)
  {
    Set(other.Get());
    return *this;
  }
  RelaxedAtomic& operator=(T v)
  {
    Set(v);
    return *this;
  }
  operator T() const { return Get(); }

  T Get() const { return mV.load(std::memory_order_relaxed); }
  void Set(T v) { mV.store(v, std::memory_order_relaxed); }

  RelaxedAtomic& operator+=(T d)
  {
    Set(Get() + d);
    return *this;
  }
  RelaxedAtomic& operator-=(T d)
  {
    Set(Get() - d);
    return *this;
  }

private:
  std::atomic<T> mV;
};
