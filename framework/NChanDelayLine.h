#pragma once

#include "platform/wdl/WDL_TypedBuf.h"

#include <cstdint>

// Delays the dry input by the plug-in's latency, one ring per channel sharing
// one write position. Only channels below both counts pass through it.
class NChanDelayLine
{
public:
  NChanDelayLine(int nInChans, int nOutChans);

  // Set-up: resizes (allocates) and clears the rings; the position restarts at 0.
  // A negative delay counts as 0.
  void SetDelayTime(int64_t delaySamples);
  // Out may be null: the input is then only stored. Never allocates.
  void ProcessBlock(double** in, double** out, int nFrames);

  int NInChans() const { return int(mNInChans); }
  int NOutChans() const { return int(mNOutChans); }
  uint64_t GetDelayTime() const { return mDTSamples; }
  uint64_t GetWriteAddr() const { return mWriteAddr; }
  const double* GetBuffer() const { return mBuffer.Get(); }
  int GetBufferSize() const { return mBuffer.GetSize(); }

private:
  WDL_TypedBuf<double> mBuffer;
  uint64_t mWriteAddr = 0;
  uint32_t mNInChans;
  uint32_t mNOutChans;
  uint64_t mDTSamples = 0;
};
