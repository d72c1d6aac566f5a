#include "dsp/CResampler.h"

#include "dsp/CLowPassKernelCache.h"
#include "dsp/CRealFFTPlanPool.h"

#include <algorithm>
#include <cmath>

namespace
{
// Creates the shared plan pool and kernel cache at load, in that order, so
// that they are torn down at exit in the reverse order. (The fractional-delay
// table is built on first use: only a non-power-of-two ratio needs it.)
struct InitResamplerStatics
{
  InitResamplerStatics()
  {
    CRealFFTPlanPool::Shared();
    CLowPassKernelCache::Shared();
  }
};
const InitResamplerStatics sInitResamplerStatics;

const double kWideTransPct = 45.0;
const double kMediumTransPct = 34.0;
}  // namespace

void CResampler::AddStage(int32_t phase, double normFreq, double transBandPct, double attenDb, int32_t mode)
{
  const double prev = LastFraction();
  CLowPassKernel* kernel = CLowPassKernelCache::Shared().GetKernel(phase, nullptr, normFreq, transBandPct, attenDb);
  mStages.push_back(std::make_unique<CConvolverStage>(kernel, mode, prev));
}

double CResampler::LastFraction() const
{
  return mStages.empty() ? 0.0 : mStages.back()->LatencyFraction();
}

CResampler::CResampler(int32_t maxInLen, int32_t phase, bool usePow2, double S, double D, double transBandPct,
                       double attenDb)
  : mMaxInLen(maxInLen > 0 ? maxInLen : 0)
{
  if (S == D || !(S > 0.0) || !(D > 0.0) || !std::isfinite(S) || !std::isfinite(D))
    return;

  if (2.0 * D > S)
  {
    AddStage(phase, D > S ? 0.5 : 0.5 * D / S, transBandPct, attenDb, CConvolverStage::kUpsample2x);

    int32_t m = 0;
    double r = S;
    while (r < D)
    {
      r *= 2.0;
      ++m;
    }
    if (usePow2 && r == D && m >= 1)
    {
      for (int32_t i = 1; i < m; ++i)
        AddStage(phase, 0.5, i == 1 ? kMediumTransPct : kWideTransPct, attenDb, CConvolverStage::kUpsample2x);
      size_t even = 0;
      size_t odd = 0;
      size_t len = size_t(mMaxInLen);
      for (size_t i = 0; i < mStages.size(); ++i)
      {
        len *= 2;
        (i % 2 == 0 ? even : odd) = len;
      }
      mBuffer1.assign(even, 0.0);
      mBuffer2.assign(odd, 0.0);
    }
    else
    {
      // From 2S to D; with D above 2S the interpolator gives more samples
      // than it takes and gets a buffer of its own.
      const int32_t inLen = 2 * mMaxInLen;
      mBuffer1.assign(size_t(inLen), 0.0);
      mInterpolator = std::make_unique<CFractionalInterpolator>(2.0 * S, D, LastFraction());
      if (D > 2.0 * S)
      {
        mBuffer3.assign(size_t(CFractionalInterpolator::MaxOutput(inLen, 2.0 * S, D)), 0.0);
        mInterpolatorOutput = mBuffer3.data();
      }
      else
        mInterpolatorOutput = mBuffer1.data();
    }
    return;
  }

  // Downsampling by 2 or more: the stages work over the caller's buffer.
  double f = 1.0;
  while (S >= 4.0 * D * f)
  {
    f *= 2.0;
    AddStage(phase, 0.5, S >= 4.0 * D * f ? kWideTransPct : kMediumTransPct, attenDb, CConvolverStage::kDownsample2x);
  }
  const double r = f * D / S;
  if (usePow2 && r == 0.5)
  {
    AddStage(phase, 0.5, transBandPct, attenDb, CConvolverStage::kDownsample2x);
    return;
  }
  AddStage(phase, r, transBandPct, attenDb, CConvolverStage::kFilter);
  mInterpolator = std::make_unique<CFractionalInterpolator>(S / f, D, LastFraction());
  // dstRate < srcRate here, so the interpolator never gives more than it
  // takes and can write over the caller's buffer.
}

CResampler::~CResampler()
{
  mBuffer3.clear();
  mBuffer2.clear();
  mBuffer1.clear();
  mInterpolator.reset();
  while (!mStages.empty())
    mStages.pop_back();
}

void CResampler::Reset()
{
  for (auto& s : mStages)
    s->Reset();
  if (mInterpolator)
    mInterpolator->Reset();
}

CResampler::Output CResampler::Process(double* input, int32_t count)
{
  if (mStages.empty())
    return Output{input, count};
  // The stage buffers hold what maxInLen inputs give.
  if (count > mMaxInLen)
    count = mMaxInLen;
  if (count < 0)
    count = 0;

  double* p = input;
  int32_t n = count;
  for (size_t i = 0; i < mStages.size(); ++i)
  {
    std::vector<double>& buf = (i % 2 == 0) ? mBuffer1 : mBuffer2;
    double* out = buf.empty() ? input : buf.data();
    n = mStages[i]->Process(p, out, n);
    p = out;
  }
  if (mInterpolator)
  {
    double* out = mInterpolatorOutput ? mInterpolatorOutput : input;
    n = mInterpolator->Process(p, out, n);
    p = out;
  }
  return Output{p, n};
}
