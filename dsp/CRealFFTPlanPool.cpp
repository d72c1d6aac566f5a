/*
 * Hands out and takes back FFT plans through per-order free lists under one recursive mutex: Get
 * reuses the plan returned last for its order or builds one that mPlans keeps alive.
 */
#include "dsp/CRealFFTPlanPool.h"

CRealFFTPlanPool& CRealFFTPlanPool::Shared()
{
  static CRealFFTPlanPool pool;
  return pool;
}

CRealFFTPlan* CRealFFTPlanPool::Get(int32_t order)
{
  // Orders are clamped, so a request for order 40 gets an order-30 plan.
  if (order < 2)
    order = 2;
  if (order > kMaxOrder)
    order = kMaxOrder;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  std::vector<CRealFFTPlan*>& list = mFree[size_t(order)];
  if (!list.empty())
  {
    CRealFFTPlan* plan = list.back();
    list.pop_back();
    return plan;
  }
  mPlans.push_back(std::make_unique<CRealFFTPlan>(order));
  return mPlans.back().get();
}

void CRealFFTPlanPool::Return(CRealFFTPlan* plan)
{
  if (!plan)
    return;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  mFree[size_t(plan->Order())].push_back(plan);
}

int32_t CRealFFTPlanPool::FreeCount(int32_t order) const
{
  if (order < 0 || order > kMaxOrder)
    return 0;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return int32_t(mFree[size_t(order)].size());
}
