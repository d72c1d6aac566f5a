#include "lv2/LV2EditorValues.h"

LV2EditorValues::LV2EditorValues(uint32_t parameters)
  : mCount(parameters), mQueues(std::make_unique<Queue[]>(parameters))
{
}

void LV2EditorValues::Note(uint32_t position, float value)
{
  if (position >= mCount)
    return;
  Queue& q = mQueues[position];
  const uint32_t tail = q.mTail.load(std::memory_order_relaxed);
  if (tail - q.mHead.load(std::memory_order_acquire) >= kCapacity)
    return;
  q.mValues[tail % kCapacity].store(value, std::memory_order_relaxed);
  q.mTail.store(tail + 1, std::memory_order_release);
}

bool LV2EditorValues::IsEcho(uint32_t position, float value)
{
  Queue& q = mQueues[position];
  const uint32_t tail = q.mTail.load(std::memory_order_acquire);
  for (uint32_t k = q.mHead.load(std::memory_order_relaxed); k != tail; ++k)
    if (q.mValues[k % kCapacity].load(std::memory_order_relaxed) == value)
    {
      q.mHead.store(k + 1, std::memory_order_release);
      return true;
    }
  q.mHead.store(tail, std::memory_order_release);
  return false;
}

void LV2EditorValues::Settle(uint32_t position, float value)
{
  Queue& q = mQueues[position];
  const uint32_t tail = q.mTail.load(std::memory_order_acquire);
  if (tail != q.mHead.load(std::memory_order_relaxed) &&
      q.mValues[(tail - 1) % kCapacity].load(std::memory_order_relaxed) == value)
    q.mHead.store(tail, std::memory_order_release);
}
