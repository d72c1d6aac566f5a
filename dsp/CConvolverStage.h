#pragma once

#include <cstdint>
#include <vector>

struct CLowPassKernel;
class CRealFFTPlan;

// One low-pass FIR stage of the resampler, applied by overlap-save FFT block
// convolution with one block of output delay; it may also double the rate
// (zero stuffing) or halve it (decimation). The kernel comes from the shared
// cache and the plan from the shared pool; both go back on destruction.
class CConvolverStage
{
public:
  enum EMode
  {
    kFilter = 0,
    kUpsample2x = 1,
    kDownsample2x = 2
  };

  // Takes over one reference of kernel.
  CConvolverStage(CLowPassKernel* kernel, int32_t mode, double prevFraction);
  ~CConvolverStage();

  CConvolverStage(const CConvolverStage&) = delete;
  CConvolverStage& operator=(const CConvolverStage&) = delete;

  void Reset();

  // Filters count inputs into outPtr and returns the number of valid outputs;
  // outPtr is moved past the outputs dropped as latency. outPtr must have room
  // for count (2 count in mode 1) samples; in place (outPtr at or before in in
  // one buffer) works in modes 0 and 2.
  int32_t Process(const double* in, double*& outPtr, int32_t count);

  int32_t Mode() const { return mMode; }
  int32_t BlockLength() const { return mB; }
  int32_t Latency() const { return mLatency; }
  double LatencyFraction() const { return mLatencyFraction; }
  const CLowPassKernel* Kernel() const { return mKernel; }

private:
  void FilterBlock();
  // The transforms of FilterBlock on whatever mCurrent and mEven hold.
  void Transform();
  bool TransformInputIsSilent() const;

  CLowPassKernel* mKernel;
  CRealFFTPlan* mPlan;
  CRealFFTPlan* mHalfPlan = nullptr;  // upsampling: transforms the even slots alone
  int32_t mMode;
  int32_t mUpShift;
  int32_t mB;
  int32_t mLatency;
  double mLatencyFraction;
  std::vector<double> mSpectrum;  // the kernel spectrum as CRealFFTPlan::Convolve takes it
  std::vector<double> mHistory;
  std::vector<double> mEven;  // upsampling: the block's even slots, new then history
  std::vector<double> mFFTBuffers;  // two buffers of 2B
  double* mCurrent;
  double* mPrevious;
  int32_t mFree;
  int32_t mSkip;
  int32_t mDecimationPhase;
  // Filtering a block of +0 gives +0 throughout (checked once): such a block
  // then skips the transforms, with the same result. An idle input (an
  // unconnected side-chain) costs next to nothing.
  bool mSilenceShortcut = false;
};
