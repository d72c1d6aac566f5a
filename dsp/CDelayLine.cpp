#include "dsp/CDelayLine.h"

#include <algorithm>

void CDelayLine::Init(int32_t newCapacity)
{
  capacity = std::max<int32_t>(newCapacity, 0);
  buffer = capacity > 0 ? std::make_unique<double[]>(capacity) : nullptr;
  length = 0;
  index = 0;
}

void CDelayLine::Clear()
{
  if (buffer)
    std::fill(buffer.get(), buffer.get() + capacity, 0.0);
}

void CDelayLine::SetLength(int32_t len)
{
  const int32_t l = std::clamp<int32_t>(len, 0, capacity);
  if (l != length)
    length = l;
}
