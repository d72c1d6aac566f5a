/*
 * Keeps designed low-pass kernels in a list ordered by last use, every access under one recursive
 * mutex. GetKernel returns a cached kernel on an exact key match and moves it to the front, or
 * designs a new one there; both paths raise its reference count, which Release lowers without
 * removing anything. The list owns each kernel, and only an entry whose count is zero is erased,
 * so a returned pointer stays usable while its count is held.
 */
#include "dsp/CLowPassKernelCache.h"

#include <algorithm>

CLowPassKernelCache& CLowPassKernelCache::Shared()
{
  // A function-local static is built once, on the first call, even when threads race to make it.
  static CLowPassKernelCache cache;
  return cache;
}

CLowPassKernel* CLowPassKernelCache::GetKernel(int32_t phase, const double* table, double normFreq,
                                               double transBandPct, double attenDb)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  const List::const_iterator hit = Find(phase, table, normFreq, transBandPct, attenDb);
  if (hit != mList.end())
  {
    // Splicing relinks the node without copying, so the kernel's address does not change.
    mList.splice(mList.begin(), mList, hit);
    CLowPassKernel& k = *mList.front();
    ++k.refCount;
    return &k;
  }

  if (int32_t(mList.size()) >= kMaxEntries)
  {
    // Evict the least recently used kernel that no stage holds; kernels in
    // use met on the way are moved to the front instead. The list only grows
    // past the limit when every entry is in use.
    for (size_t tries = mList.size(); tries > 0; --tries)
    {
      // With 96 entries all held, 96 rotations return the list to its starting order and nothing
      // is erased, so the new kernel makes 97.
      auto last = std::prev(mList.end());
      if ((*last)->refCount == 0)
      {
        mList.erase(last);
        break;
      }
      mList.splice(mList.begin(), mList, last);
    }
  }

  auto kernel = std::make_unique<CLowPassKernel>();
  kernel->normFreq = normFreq;
  kernel->transBandPct = transBandPct;
  kernel->attenDb = attenDb;
  kernel->phase = phase;
  kernel->table = table;
  kernel->refCount = 1;
  // The design runs with the mutex held, so other callers wait for it.
  CLowPassKernel::Build(*kernel, table);
  mList.push_front(std::move(kernel));
  return mList.front().get();
}

void CLowPassKernelCache::Release(CLowPassKernel* kernel)
{
  if (!kernel)
    return;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (kernel->refCount > 0)
    --kernel->refCount;
}

int32_t CLowPassKernelCache::Count() const
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return int32_t(mList.size());
}

bool CLowPassKernelCache::Contains(int32_t phase, const double* table, double normFreq, double transBandPct,
                                   double attenDb) const
{
  return RefCount(phase, table, normFreq, transBandPct, attenDb) >= 0;
}

int32_t CLowPassKernelCache::RefCount(int32_t phase, const double* table, double normFreq, double transBandPct,
                                     double attenDb) const
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  const List::const_iterator it = Find(phase, table, normFreq, transBandPct, attenDb);
  return it == mList.end() ? -1 : (*it)->refCount;
}

CLowPassKernelCache::List::const_iterator CLowPassKernelCache::Find(int32_t phase, const double* table,
                                                                    double normFreq, double transBandPct,
                                                                    double attenDb) const
{
  // Doubles are compared exactly and the table by address, so equal tables at two addresses, or
  // cutoffs differing in the last bit, make separate entries.
  return std::find_if(mList.begin(), mList.end(), [&](const std::unique_ptr<CLowPassKernel>& k) {
    return k->normFreq == normFreq && k->transBandPct == transBandPct && k->attenDb == attenDb &&
           k->phase == phase && k->table == table;
  });
}
