/*
 * Sizes and clears the delay buffer; Clear zeroes only the touched prefix that Process can have
 * written.
 */
#include "dsp/CDelayLine.h"

#include <algorithm>
#include <cstring>

void CDelayLine::Init(int32_t newCapacity)
{
  newCapacity = std::max<int32_t>(newCapacity, 0);
  length = 0;
  index = 0;
  if (buffer && newCapacity == capacity)
  {
    Clear();
    return;
  }
  // make_unique<double[]> value-initialises, so fresh storage is all zero and touched can start at
  // 0.
  buffer = newCapacity > 0 ? std::make_unique<double[]>(newCapacity) : nullptr;
  capacity = newCapacity;
  touched = 0;
}

void CDelayLine::Clear()
{
  if (buffer && touched > 0)
    std::memset(buffer.get(), 0, sizeof(double) * static_cast<size_t>(touched));
  touched = length;
}

void CDelayLine::SetLength(int32_t len)
{
  const int32_t l = std::clamp<int32_t>(len, 0, capacity);
  if (l != length)
    length = l;
  touched = std::max(touched, l);
}
