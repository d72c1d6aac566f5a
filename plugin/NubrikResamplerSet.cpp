/*
 * Builds and owns one oversampling set. Each input channel gets a block-length copy buffer and an
 * up-sampler from fs to factor times fs. Each output channel gets a buffer of factor block lengths
 * and a down-sampler back to fs. The constructor publishes raw pointer lists over these, Fits
 * tells whether the set matches a configuration, and Reset restarts every resampler.
 */
#include "plugin/NubrikResamplerSet.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace
{
// The sharp stage of every chain: phase 0, exact power-of-two chains, 0.5 %
// transition band, 64.08 dB stop-band attenuation.
constexpr int kPhase = 0;
constexpr bool kUsePow2 = true;
constexpr double kTransBandPct = 0.5;
constexpr double kAttenDb = 64.08;
}  // namespace

NubrikResamplerSet::NubrikResamplerSet(int factor, double fs, int blockLen, int nIn, int nOut)
  : mSampleRate(fs), mBlockLen(blockLen), mNumInputs(nIn), mNumOutputs(nOut)
{
  // A negative channel count is treated as zero channels.
  const size_t in = static_cast<size_t>(nIn > 0 ? nIn : 0);
  const size_t out = static_cast<size_t>(nOut > 0 ? nOut : 0);
  mBuffers.reserve(in + out);
  mResamplers.reserve(in + out);
  mUpOut.assign(in, nullptr);
  mDownOut.assign(out, nullptr);
  // Each call appends one zeroed buffer of the given length and one resampler taking up to maxIn
  // frames per call, and returns raw pointers to both, kept alive by the owning vectors.
  const auto add = [this](size_t length, int maxIn, double src, double dst) {
    mBuffers.emplace_back(length, 0.0);
    mResamplers.push_back(
        std::make_unique<CResampler>(maxIn, kPhase, kUsePow2, src, dst, kTransBandPct, kAttenDb));
    mResamplers.back()->Reset();
    return std::make_pair(mBuffers.back().data(), mResamplers.back().get());
  };
  for (size_t c = 0; c < in; ++c)
  {
    const auto built = add(static_cast<size_t>(blockLen), blockLen, fs, factor * fs);
    mUpIn.push_back(built.first);
    mUpRaw.push_back(built.second);
  }
  for (size_t c = 0; c < out; ++c)
  {
    // Output buffers hold factor block lengths, e.g. 512 frames at factor 4 give 2048.
    const auto built = add(static_cast<size_t>(blockLen) * static_cast<size_t>(factor), blockLen * factor,
                           factor * fs, fs);
    mBandOut.push_back(built.first);
    mDownRaw.push_back(built.second);
  }
  // A trailing null entry in every list keeps data() non-null even with zero channels.
  for (auto* list : {&mUpIn, &mUpOut, &mBandOut, &mDownOut})
    list->push_back(nullptr);
  mUpRaw.push_back(nullptr);
  mDownRaw.push_back(nullptr);
}

bool NubrikResamplerSet::Fits(double fs, int blockLen, int nIn, int nOut) const
{
  // Sample rates are compared exactly, so any change of rate fails the match.
  return fs == mSampleRate && blockLen == mBlockLen && nIn == mNumInputs && nOut == mNumOutputs;
}

void NubrikResamplerSet::Reset()
{
  for (const auto& r : mResamplers)
    r->Reset();
}
