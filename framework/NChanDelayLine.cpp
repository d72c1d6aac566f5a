/*
 * Keeps one ring per input channel in a single buffer. SetDelayTime sizes and clears it, and
 * ProcessBlock then swaps each sample with the one stored a delay earlier.
 */
#include "framework/NChanDelayLine.h"

#include <climits>

NChanDelayLine::NChanDelayLine(int nInChans, int nOutChans)
  : mNInChans(nInChans > 0 ? static_cast<uint32_t>(nInChans) : 0u),
    mNOutChans(nOutChans > 0 ? static_cast<uint32_t>(nOutChans) : 0u)
{
}

void NChanDelayLine::SetDelayTime(int64_t delaySamples)
{
  if (delaySamples < 0)
    delaySamples = 0;
  const int64_t total = delaySamples * static_cast<int64_t>(mNInChans);
  // The cap keeps the buffer's byte size within int; for example, 2 channels and a 3-sample delay
  // give 6 doubles.
  if (total > INT_MAX / static_cast<int64_t>(sizeof(double)) ||
      !mBuffer.Resize(static_cast<int>(total)))
  {
    // Too large or out of memory: no delay rather than a short ring.
    mBuffer.Resize(0);
    mDTSamples = 0;
  }
  else
  {
    mDTSamples = static_cast<uint64_t>(delaySamples);
  }
  mWriteAddr = 0;
  mBuffer.Zero();
}

void NChanDelayLine::ProcessBlock(double** in, double** out, int nFrames)
{
  if (mBuffer.GetSize() == 0 || mDTSamples == 0 || !in)
    return;
  const uint32_t nChans = mNInChans < mNOutChans ? mNInChans : mNOutChans;
  double* buf = mBuffer.Get();
  for (int s = 0; s < nFrames; ++s)
  {
    for (uint32_t c = 0; c < nChans; ++c)
    {
      // Channel c's ring is the slice starting at c × delay. The old value is read before it is
      // overwritten.
      double* cell = buf + c * mDTSamples + mWriteAddr;
      if (out)
        out[c][s] = *cell;
      *cell = in[c][s];
    }
    if (++mWriteAddr >= mDTSamples)
      mWriteAddr = 0;
  }
}
