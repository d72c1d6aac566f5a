/*
 * Keeps, per parameter, a one-writer one-reader ring of the values the editor sent. Note appends
 * at the tail on the editor's thread, and IsEcho, Settle and Clear move the head on from run().
 * Head and tail are free-running counters, so tail minus head counts the values pending even after
 * the counters wrap, and a value's slot is its counter modulo kCapacity.
 */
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
  // When kCapacity values are pending the new value is dropped, so no slot that run() may still
  // read is overwritten.
  if (tail - q.mHead.load(std::memory_order_acquire) >= kCapacity)
    return;
  q.mValues[tail % kCapacity].store(value, std::memory_order_relaxed);
  q.mTail.store(tail + 1, std::memory_order_release);
}

bool LV2EditorValues::IsEcho(uint32_t position, float value)
{
  Queue& q = mQueues[position];
  const uint32_t tail = q.mTail.load(std::memory_order_acquire);
  const uint32_t head = q.mHead.load(std::memory_order_relaxed);
  // The editor's latest first: with 1, 0, 1 pending and the port at 1, the
  // host has reached where the editor is, and no 0 is to come back.
  if (tail != head && q.mValues[(tail - 1) % kCapacity].load(std::memory_order_relaxed) == value)
  {
    q.mHead.store(tail, std::memory_order_release);
    return true;
  }
  // Otherwise the oldest match wins. With 0, 1, 0 pending and the port at 1, the first 0 and the 1
  // are done, and the last 0 stays pending.
  for (uint32_t k = head; k != tail; ++k)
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

void LV2EditorValues::Clear()
{
  for (uint32_t i = 0; i < mCount; ++i)
    mQueues[i].mHead.store(mQueues[i].mTail.load(std::memory_order_acquire), std::memory_order_release);
}
