#pragma once

#include "dsp/CRealFFTPlan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Recycles FFT plans by order. The pool owns every plan it ever made; a plan
// handed out by Get is used by one owner until it comes back through Return.
// Plans are freed only with the pool (at exit for the process-wide one).
class CRealFFTPlanPool
{
public:
  static constexpr int32_t kMaxOrder = 30;

  CRealFFTPlanPool() = default;
  CRealFFTPlanPool(const CRealFFTPlanPool&) = delete;
  CRealFFTPlanPool& operator=(const CRealFFTPlanPool&) = delete;

  // The process-wide pool.
  static CRealFFTPlanPool& Shared();

  // A plan of that order (2 .. 30): the first free one, or a new one.
  CRealFFTPlan* Get(int32_t order);
  // Puts the plan at the front of its order's free list.
  void Return(CRealFFTPlan* plan);

  int32_t FreeCount(int32_t order) const;

private:
  mutable std::recursive_mutex mMutex;
  std::vector<std::unique_ptr<CRealFFTPlan>> mPlans;
  std::array<std::vector<CRealFFTPlan*>, kMaxOrder + 1> mFree;  // back = front of the list
};
