#pragma once

#include "dsp/CDelayLine.h"
#include "dsp/ScopeBinSet.h"
#include "dsp/ScopeSpectrumSet.h"

#include <atomic>
#include <cstdint>
#include <memory>

// Magnitude spectra of a sample stream for the scope. The audio thread feeds
// samples into a ring; the editor's thread cuts them into overlapping
// windowed frames (hop = N / 8), keeps per bin the latest magnitude, a running
// average, a smoothed magnitude and the held maximum, and maps the three kept
// spectra onto a grid of preferred frequencies from 10 Hz to 22050 Hz.
//
// Frame processing is split so that the caller's lock covers only the ring:
//   lock; CollectFrames(); unlock; TransformFrames(); UpdateDisplay();
// ProcessFrames() does the first two in one go.
//
// Threads: Feed is the only producer of the ring and CollectFrames the only
// consumer; the unread count is atomic, so the two may also run concurrently.
// Everything else (set-up, Reset, SetSpeed, SetDelay, TransformFrames,
// UpdateDisplay, the getters) must not overlap with itself, with Feed or with
// CollectFrames; the owner serialises them.
class CSpectrumAnalyzer
{
public:
  static constexpr int32_t kMaxDelay = 131072;
  static constexpr int32_t kMinBins = 4;
  static constexpr int32_t kMaxBins = 1 << 18;
  // Set-up refuses rates outside this range instead of sizing buffers from them.
  static constexpr double kMinSampleRate = 1000.0;
  static constexpr double kMaxSampleRate = 1536000.0;

  CSpectrumAnalyzer();
  CSpectrumAnalyzer(const CSpectrumAnalyzer&) = delete;
  CSpectrumAnalyzer& operator=(const CSpectrumAnalyzer&) = delete;

  // Full (re-)initialisation: numBins a power of two, fftLength = 2 numBins.
  // Smoothing 1 s at 60 fps, delay 0. Returns false, and changes nothing,
  // for a refused sample rate or size.
  bool Init(double sampleRate, int32_t numBins, int32_t fftLength);
  // New sample rate with the current size: ring re-sized, buffers re-made
  // and reset. Smoothing and delay stay. False (nothing changed) when the
  // rate is refused or the analyser was never initialised.
  bool SetSampleRate(double sampleRate);

  // seconds <= 0: no smoothing. A guiFps that is not a positive number
  // leaves the coefficients as they are.
  void SetSpeed(double seconds, double guiFps);
  void SetDelay(int32_t samples);
  // Replaces the grid and the three display arrays (resolution 0..3: every
  // 8th, 4th, 2nd, or every R80 frequency from 10 Hz; the last point 22050 Hz).
  void BuildFrequencyGrid(int32_t resolution);
  // Empties the ring and the pending frames and zeroes every spectrum, the
  // frame and the delay line.
  void Reset();

  // Audio thread. inputs holds nChannels channel arrays of nFrames samples.
  // channel -1 feeds their sum; with midSide, channel 0 feeds the mid and
  // channel 1 the side signal (a single channel passes unscaled). Samples that
  // find the ring full are dropped.
  void Feed(const double* const* inputs, int32_t nFrames, int32_t nChannels, int32_t channel, bool midSide);

  // Moves every whole hop of unread samples (when more than one hop waits)
  // out of the ring into the pending store. Cheap; meant to run under the
  // lock that also guards Feed. Returns the number of frames taken.
  int32_t CollectFrames();
  // Computes the frames of the pending store; sets the new-frame flag when
  // there was at least one. When stop is given and becomes true, it returns
  // after the current frame and keeps the rest for the next call. Returns
  // the number of frames computed.
  int32_t TransformFrames(const std::atomic<bool>* stop = nullptr);
  // CollectFrames then TransformFrames.
  int32_t ProcessFrames();
  // After a step that computed frames: maps smoothed, average and maximum
  // spectra onto the display grid.
  void UpdateDisplay();

  // Maps nBins bins (bin k at k (fs/2) / (nBins - 1)) onto nPoints grid
  // frequencies: the mean over the bins between the neighbouring points when
  // they span at least two bins, else a linear interpolation.
  static void MapSpectrumToDisplay(const double* bins, int32_t nBins, const double* gridFreqs, int32_t nPoints,
                                   double* out, double sampleRate);

  // The scope's views of the result arrays; re-read after any set-up call.
  ScopeSpectrumSet GetSpectrumSet() const;
  ScopeBinSet GetBinSet() const;

  bool IsInitialised() const { return mInitialised; }
  bool HasNewFrame() const { return mNewFrame; }
  double GetSampleRate() const { return mSampleRate; }
  int32_t GetNumBins() const { return mNumBins; }
  int32_t GetFFTLength() const { return mFFTLength; }
  int32_t GetHop() const { return mOverlap > 0 ? mNumBins / mOverlap : 0; }
  int32_t GetDelay() const { return mDelay; }
  double GetFallTime() const { return mFallTime; }
  double GetFallCoef() const { return mFallCoef; }
  double GetRiseTime() const { return mRiseTime; }
  double GetRiseCoef() const { return mRiseCoef; }
  int32_t GetRingLength() const { return mRingLength; }
  int32_t GetRingCount() const { return mRingCount.load(std::memory_order_acquire); }
  int32_t GetPendingCount() const { return mPendingCount; }
  uint32_t GetAverageCount() const { return mAverageCount; }
  int32_t GetNumPoints() const { return mNumPoints; }
  const double* GetWindow() const { return mWindow.get(); }
  const double* GetMagnitude() const { return mMagnitude.get(); }
  const double* GetAverage() const { return mAverage.get(); }
  const double* GetSmoothed() const { return mSmoothed.get(); }
  const double* GetMax() const { return mMax.get(); }
  const double* GetGridFreqs() const { return mGridFreqs.get(); }
  const double* GetDisplayAverage() const { return mDisplayAverage.get(); }
  const double* GetDisplaySmoothed() const { return mDisplaySmoothed.get(); }
  const double* GetDisplayMax() const { return mDisplayMax.get(); }

  static bool IsValidSampleRate(double sampleRate);

private:
  void AllocateBuffers();
  void ProcessFrame(const double* hopSamples);

  int32_t mChannels = 2;
  double mSampleRate = 0.0;
  int32_t mNumBins = 0;
  int32_t mOverlap = 4;
  int32_t mGridResolution = 2;
  int32_t mMaxDelay = kMaxDelay;
  bool mInitialised = false;
  int32_t mDelay = 0;
  double mFallTime = 0.0;
  double mFallCoef = 0.0;
  double mRiseTime = 0.0;
  double mRiseCoef = 0.0;
  int32_t mRingLength = 0;
  std::unique_ptr<double[]> mRing;
  int32_t mRingWritePos = 0;
  int32_t mRingReadPos = 0;
  std::atomic<int32_t> mRingCount{0};
  int32_t mFFTLength = 0;
  std::unique_ptr<double[]> mFrame;
  std::unique_ptr<double[]> mFFTBuffer;
  std::unique_ptr<double[]> mWindow;
  std::unique_ptr<double[]> mMagnitude;
  std::unique_ptr<double[]> mAverage;
  std::unique_ptr<double[]> mSmoothed;
  std::unique_ptr<double[]> mMax;
  uint32_t mAverageCount = 1;
  int32_t mNumPoints = 0;
  std::unique_ptr<double[]> mGridFreqs;
  std::unique_ptr<double[]> mDisplayAverage;
  std::unique_ptr<double[]> mDisplaySmoothed;
  std::unique_ptr<double[]> mDisplayMax;
  CDelayLine mDelayLine;
  bool mNewFrame = false;
  // Whole hops taken out of the ring and not yet transformed (capacity mRingLength).
  std::unique_ptr<double[]> mPending;
  int32_t mPendingCount = 0;
  // Lengths of the arrays held, which a set-up at these sizes or below keeps.
  int32_t mRingCapacity = 0;
  int32_t mFrameCapacity = 0;
  int32_t mFFTBufferCapacity = 0;
  int32_t mBinCapacity = 0;
  // Length of the window, and the window of the length before with its length.
  int32_t mWindowLength = 0;
  std::unique_ptr<double[]> mSpareWindow;
  int32_t mSpareWindowLength = 0;
  // The last collect left whole hops in the ring for want of room: they
  // were due already, so the next collect takes them even as a single hop.
  bool mCollectCut = false;
};
