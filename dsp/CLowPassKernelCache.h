#pragma once

#include "dsp/CLowPassKernel.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

// Most-recently-used list of designed kernels, shared by every resampler of
// the process. A kernel stays cached after its last user lets it go, until it
// is evicted or the cache is destroyed.
class CLowPassKernelCache
{
public:
  static constexpr int32_t kMaxEntries = 96;

  CLowPassKernelCache() = default;
  CLowPassKernelCache(const CLowPassKernelCache&) = delete;
  CLowPassKernelCache& operator=(const CLowPassKernelCache&) = delete;

  // The process-wide cache.
  static CLowPassKernelCache& Shared();

  // The kernel of that key with its reference count raised, designed on a miss.
  CLowPassKernel* GetKernel(int32_t phase, const double* table, double normFreq, double transBandPct,
                            double attenDb);
  // Lowers the kernel's reference count; the kernel stays cached.
  void Release(CLowPassKernel* kernel);

  int32_t Count() const;
  // Looked up by key, never by address: an evicted kernel's address may
  // already belong to a new one.
  bool Contains(int32_t phase, const double* table, double normFreq, double transBandPct, double attenDb) const;
  // Reference count under the cache mutex (-1 when not cached).
  int32_t RefCount(int32_t phase, const double* table, double normFreq, double transBandPct, double attenDb) const;

private:
  using List = std::list<std::unique_ptr<CLowPassKernel>>;

  // The entry of that key, or end(); the caller holds the mutex.
  List::const_iterator Find(int32_t phase, const double* table, double normFreq, double transBandPct,
                            double attenDb) const;

  mutable std::recursive_mutex mMutex;
  List mList;  // front = most recently used
};
