#pragma once

#include "dsp/CConvolverStage.h"
#include "dsp/CFractionalInterpolator.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Converts one channel's blocks from srcRate to dstRate: a chain of 2x FIR
// stages (FFT block convolution) and, where the ratio is not a power of two
// (or usePow2 is off), a fractional interpolator. Consecutive calls form one
// continuous stream; the output lines up sample for sample with the input
// stream (each stage drops its own latency), so a stream of n inputs gives
// about n x dstRate / srcRate minus the dropped latency outputs.
//
// Construction and destruction take the shared cache and pool mutexes;
// Process takes no lock and never allocates.
class CResampler
{
public:
  struct Output
  {
    double* samples;
    int32_t count;
  };

  // maxInLen: the largest count Process will be given. phase: part of the
  // kernel key only. transBandPct / attenDb: transition band (percent) and
  // stop-band attenuation of the sharp stage (the first up-sampling or the
  // last down-sampling stage). Rates that are not positive and finite build
  // a pass-through.
  CResampler(int32_t maxInLen, int32_t phase, bool usePow2, double srcRate, double dstRate, double transBandPct,
             double attenDb);
  ~CResampler();

  CResampler(const CResampler&) = delete;
  CResampler& operator=(const CResampler&) = delete;

  // Back to the state right after construction, without rebuilding.
  void Reset();

  // Runs the chain over count samples of input (which may be overwritten;
  // counts above maxInLen are cut to maxInLen). The output is valid until the
  // next call; its count is 0 while the stages still fill their latency.
  Output Process(double* input, int32_t count);

  int32_t StageCount() const { return int32_t(mStages.size()); }
  const CConvolverStage& Stage(int32_t i) const { return *mStages[size_t(i)]; }
  bool HasInterpolator() const { return mInterpolator != nullptr; }
  const CFractionalInterpolator* Interpolator() const { return mInterpolator.get(); }
  int32_t MaxInputLength() const { return mMaxInLen; }

private:
  void AddStage(int32_t phase, double normFreq, double transBandPct, double attenDb, int32_t mode);
  double LastFraction() const;

  int32_t mMaxInLen;
  std::vector<std::unique_ptr<CConvolverStage>> mStages;
  std::unique_ptr<CFractionalInterpolator> mInterpolator;
  std::vector<double> mBuffer1;  // outputs of the even stages
  std::vector<double> mBuffer2;  // outputs of the odd stages
  std::vector<double> mBuffer3;  // interpolator output when it cannot work in place
  double* mInterpolatorOutput = nullptr;  // null: over the caller's input
};
