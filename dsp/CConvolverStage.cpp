#include "dsp/CConvolverStage.h"

#include "dsp/CLowPassKernel.h"
#include "dsp/CLowPassKernelCache.h"
#include "dsp/CRealFFTPlan.h"
#include "dsp/CRealFFTPlanPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace
{
// Every value +0 (the bit pattern 0; -0 and anything else fail at once).
bool IsAllPositiveZero(const double* v, size_t n)
{
  for (size_t i = 0; i < n; ++i)
  {
    uint64_t bits;
    std::memcpy(&bits, &v[i], sizeof bits);
    if (bits != 0)
      return false;
  }
  return true;
}
}  // namespace

CConvolverStage::CConvolverStage(CLowPassKernel* kernel, int32_t mode, double prevFraction)
  : mKernel(kernel),
    mPlan(CRealFFTPlanPool::Shared().Get(kernel->order + 1)),
    mMode(mode),
    mUpShift(mode == kUpsample2x ? 1 : 0),
    mB(int32_t(1) << kernel->order)
{
  const double sum = prevFraction * (mode == kUpsample2x ? 2.0 : 1.0) + kernel->latencyFraction;
  const double whole = std::trunc(sum);
  mLatency = kernel->latency + mB + int32_t(whole);
  mLatencyFraction = sum - whole;
  if (mode == kDownsample2x)
    mLatencyFraction *= 0.5;

  // The kernel's spectrum in the plan's working order, once per stage.
  mSpectrum.assign(size_t(2 * mB + 2), 0.0);
  mPlan->SplitSpectrum(mKernel->spectrum.data(), mSpectrum.data());
  mHistory.assign(size_t(mB), 0.0);
  // Zero stuffing leaves every odd slot of a block 0, so the forward
  // transform needs only the even slots, by a plan of half the size.
  if (mode == kUpsample2x && kernel->order >= 2)
  {
    mHalfPlan = CRealFFTPlanPool::Shared().Get(kernel->order);
    mEven.assign(size_t(mB), 0.0);
  }
  mFFTBuffers.assign(size_t(4 * mB), 0.0);
  mCurrent = mFFTBuffers.data();
  mPrevious = mCurrent + 2 * mB;

  // The buffers hold +0 here: run the transforms once and look at the result.
  // (mEven is scratch that every block overwrites whole before it is read.)
  Transform();
  mSilenceShortcut = IsAllPositiveZero(mCurrent, 2 * size_t(mB));
  std::fill(mFFTBuffers.begin(), mFFTBuffers.end(), 0.0);
  std::fill(mEven.begin(), mEven.end(), 0.0);
  Reset();
}

CConvolverStage::~CConvolverStage()
{
  CLowPassKernelCache::Shared().Release(mKernel);
  CRealFFTPlanPool::Shared().Return(mPlan);
  CRealFFTPlanPool::Shared().Return(mHalfPlan);
}

void CConvolverStage::Reset()
{
  std::fill(mHistory.begin(), mHistory.end(), 0.0);
  mFree = mB;
  mSkip = mLatency;
  mDecimationPhase = 0;
}

void CConvolverStage::Transform()
{
  if (mHalfPlan)
  {
    mHalfPlan->Transform(1, mEven.data());
    mPlan->ConvolveRepeated(mEven.data(), mCurrent, mSpectrum.data());
  }
  else
    mPlan->Convolve(mCurrent, mSpectrum.data());
}

bool CConvolverStage::TransformInputIsSilent() const
{
  // The even slots alone when upsampling with the half plan (the odd ones are 0).
  if (mHalfPlan)
    return IsAllPositiveZero(mEven.data(), mEven.size());
  return IsAllPositiveZero(mCurrent, 2 * size_t(mB));
}

void CConvolverStage::FilterBlock()
{
  // Both inputs of the block transform (new samples and history) +0: the
  // result is +0 throughout, as the constructor found.
  if (mSilenceShortcut && TransformInputIsSilent())
    std::fill(mCurrent, mCurrent + 2 * mB, 0.0);
  else
    Transform();
  std::swap(mCurrent, mPrevious);
  mFree = mB;
}

int32_t CConvolverStage::Process(const double* in, double*& outPtr, int32_t count)
{
  if (count <= 0)
    return 0;
  double* out = outPtr;
  const int32_t n = count << mUpShift;
  const int32_t B = mB;
  double* hist = mHistory.data();

  for (int32_t done = 0; done < n;)
  {
    const int32_t o = B - mFree;
    const int32_t run = std::min(mFree, n - done);
    double* cur = mCurrent;
    const double* prev = mPrevious;
    if (mHalfPlan)
    {
      // Even slots only, packed: the new half then the history half.
      double* even = mEven.data();
      const int32_t h = B / 2;
      for (int32_t s = 0; s < run; s += 2)
      {
        const double v = 2.0 * in[(done + s) >> 1];
        const int32_t e = (o + s) >> 1;
        even[e] = v;
        even[h + e] = hist[o + s];
        hist[o + s] = v;
        out[done + s] = prev[o + s];
        out[done + s + 1] = prev[o + s + 1];
      }
    }
    else if (mMode == kUpsample2x)
    {
      // Each input fills two slots, 2x and 0; the history's odd slots stay 0.
      for (int32_t s = 0; s < run; s += 2)
      {
        const double v = 2.0 * in[(done + s) >> 1];
        cur[o + s] = v;
        cur[o + s + 1] = 0.0;
        cur[B + o + s] = hist[o + s];
        cur[B + o + s + 1] = 0.0;
        hist[o + s] = v;
        out[done + s] = prev[o + s];
        out[done + s + 1] = prev[o + s + 1];
      }
    }
    else
    {
      for (int32_t s = 0; s < run; ++s)
      {
        const double v = in[done + s];
        cur[o + s] = v;
        cur[B + o + s] = hist[o + s];
        hist[o + s] = v;
        out[done + s] = prev[o + s];
      }
    }
    done += run;
    mFree -= run;
    if (mFree == 0)
      FilterBlock();
  }

  int32_t valid = n;
  if (mSkip > 0)
  {
    if (mSkip >= valid)
    {
      mSkip -= valid;
      return 0;
    }
    outPtr += mSkip;
    valid -= mSkip;
    mSkip = 0;
  }

  if (mMode == kDownsample2x)
  {
    double* p = outPtr;
    const int32_t kept = (valid + 1 - mDecimationPhase) / 2;
    for (int32_t i = 0; i < kept; ++i)
      p[i] = p[mDecimationPhase + 2 * i];
    mDecimationPhase = mDecimationPhase - valid + 2 * kept;
    return kept;
  }
  return valid;
}
