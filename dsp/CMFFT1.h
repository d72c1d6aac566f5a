#pragma once

#include "dsp/CDelayLine.h"
#include "dsp/CPluginProcessor.h"

#include <cstdint>
#include <vector>

// FFT spectrum-analyser processor: passes its input through and, every B
// samples (half the FFT length), transforms the last 2B samples with the
// 5-term flat-top window and maps the magnitudes onto R80 grid points.
// Parameters: 0 bins B, 1 grid mode, 2 display mode, 3 channel (-1 = sum),
// 4 reset, 15 speed in seconds, 19 delay length.
class CMFFT1 : public CPluginProcessor
{
public:
  CMFFT1();

  void Process(double** in, double** out, int nFrames) override;
  void SetNumInputs(int n) override;
  void SetNumOutputs(int n) override;
  void SetSampleRate(double fs) override;
  int GetNumParams() override { return 5; }
  void SetParam(int idx, double value) override;
  double GetParam(int idx) override;
  double GetInfo(int idx) override;
  double* GetArray(int idx) override;
  void GetName(char* buf) override;

  void FeedAndAnalyse(double** in, int nFrames);

  uint32_t GetAverageCount() const { return mAverageCount; }
  double GetFallCoef() const { return mFallCoef; }
  double GetRiseCoef() const { return mRiseCoef; }
  bool IsAverageMode() const { return mAverageMode; }
  bool IsSpeedBelowMinimum() const { return mSpeedBelowMinimum; }
  int32_t GetBandsPerOctave() const { return mBandsPerOctave; }
  int32_t GetDelayLength() const { return mDelayLines[0].length; }

  static constexpr int32_t kMaxBins = 1 << 16;
  static constexpr int32_t kDelayCapacity = 65536;

private:
  void InitBuffers();
  void ResetState();
  void AnalyseFrame();

  int32_t mGridMode = 0;
  int32_t mBins = 4096;
  int32_t mDisplayMode = 0;
  int32_t mChannel = -1;
  int32_t mN = 8192;
  std::vector<double> mFFTBuffer;
  std::vector<double> mWindow;
  std::vector<double> mFrame;
  int32_t mHopCounter = 0;
  int32_t mNumPoints = 0;
  std::vector<double> mGridFreqs;
  std::vector<double> mMagnitude;
  std::vector<double> mBinSmoothed;
  std::vector<double> mBinAverage;
  std::vector<double> mCleared1;
  std::vector<double> mCleared2;
  uint32_t mAverageCount = 1;
  double mSpeed = 1.0;
  double mFallCoef = 0.593256670935223;
  double mSpeedTenth = 0.1;
  double mRiseCoef = 0.593256670935223;
  bool mAverageMode = false;
  bool mSpeedBelowMinimum = false;
  int32_t mBandsPerOctave = 1;
  std::vector<double> mPointAverageOrMax;
  std::vector<double> mPointSpare;
  std::vector<double> mPointSmoothed;
  std::vector<double> mPointFreqs;
  std::vector<double> mPointValue;
  bool mNewFrame = false;
  CDelayLine mDelayLines[2];
};
