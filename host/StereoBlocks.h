#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// One block each of stereo input, side-chain and output, in the form the
// render call takes them; zeroed at first.
struct StereoBlocks
{
  explicit StereoBlocks(int frames) : mBuf(std::size_t(frames) * 6, 0.0f)
  {
    float* p = mBuf.data();
    for (int ch = 0; ch < 2; ++ch)
    {
      mIn[ch] = p + std::size_t(ch) * std::size_t(frames);
      mSidechain[ch] = p + std::size_t(2 + ch) * std::size_t(frames);
      mOut[ch] = p + std::size_t(4 + ch) * std::size_t(frames);
    }
  }
  StereoBlocks(const StereoBlocks&) = delete;
  StereoBlocks& operator=(const StereoBlocks&) = delete;

  const float* const* In() const { return mIn; }
  const float* const* Sidechain() const { return mSidechain; }
  float* const* Out() const { return mOut; }
  void Clear() { std::fill(mBuf.begin(), mBuf.end(), 0.0f); }

  std::vector<float> mBuf;
  float* mIn[2];
  float* mSidechain[2];
  float* mOut[2];
};
