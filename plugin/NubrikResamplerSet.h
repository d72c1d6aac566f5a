#pragma once

#include "dsp/CResampler.h"

#include <memory>
#include <vector>

// The resamplers of one oversampling factor and the buffers around them, for
// one rate, block length and channel layout: per input channel a copy buffer
// and an up-sampler, per output channel a band-output buffer and a
// down-sampler, each resampler reset after it is built.
//
// Building one designs every stage and transforms its first block; Reset
// returns every resampler to its state right after construction, so a set
// kept from an earlier use of the factor renders as a new one would. The
// copy and band-output buffers keep what they held: the block process reads
// only what it wrote into them in the same block.
class NubrikResamplerSet
{
public:
  NubrikResamplerSet(int factor, double fs, int blockLen, int nIn, int nOut);

  NubrikResamplerSet(const NubrikResamplerSet&) = delete;
  NubrikResamplerSet& operator=(const NubrikResamplerSet&) = delete;

  // Built for this rate, block length and layout.
  bool Fits(double fs, int blockLen, int nIn, int nOut) const;
  void Reset();

  // Arrays of one entry per channel, as the block process takes them, each
  // followed by a null entry (so that it exists even without channels).
  double** UpInBuffers() { return mUpIn.data(); }
  CResampler** UpSamplers() { return mUpRaw.data(); }
  double** UpOutputs() { return mUpOut.data(); }
  double** BandOutBuffers() { return mBandOut.data(); }
  CResampler** DownSamplers() { return mDownRaw.data(); }
  double** DownOutputs() { return mDownOut.data(); }

private:
  double mSampleRate;
  int mBlockLen;
  int mNumInputs;
  int mNumOutputs;
  std::vector<std::vector<double>> mBuffers;
  std::vector<std::unique_ptr<CResampler>> mResamplers;
  std::vector<double*> mUpIn;
  std::vector<CResampler*> mUpRaw;
  std::vector<double*> mUpOut;
  std::vector<double*> mBandOut;
  std::vector<CResampler*> mDownRaw;
  std::vector<double*> mDownOut;
};
