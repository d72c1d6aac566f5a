#include "dsp/CSpectrumAnalyzer.h"

#include "dsp/FFT.h"
#include "dsp/R80FrequencyTable.h"
#include "dsp/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace
{
// The window's gain per FFT length: it turns the unit-sum window into a
// reading near 1 (8192), 1.4 (16384) and 2 (32768) for a unit sine.
double WindowGain(int32_t fftLength)
{
  switch (fftLength)
  {
  case 16384: return 2.8183829312644537; // 10^0.45
  case 32768: return 3.9810717055349727; // 10^0.6
  default: return 1.9952623149688797;    // 10^0.3
  }
}

bool IsPowerOfTwo(int32_t v)
{
  return v > 0 && (v & (v - 1)) == 0;
}

std::unique_ptr<double[]> NewZeroed(int32_t n)
{
  return std::make_unique<double[]>(static_cast<size_t>(std::max<int32_t>(n, 0)));
}

// An array of n samples: the one held when it has that size already (its
// contents as they are), else a new zeroed one.
void Resize(std::unique_ptr<double[]>& p, int32_t n, int32_t held)
{
  if (!p || n != held)
    p = NewZeroed(n);
}

// Arrays of at least n samples: those held when they are long enough (their
// contents as they are), else new zeroed ones of n, which capacity follows.
void Reserve(std::initializer_list<std::unique_ptr<double[]>*> arrays, int32_t n, int32_t& capacity)
{
  const bool grow = n > capacity;
  for (std::unique_ptr<double[]>* p : arrays)
    if (grow || !*p)
      *p = NewZeroed(n);
  if (grow)
    capacity = n;
}

void Zero(const std::unique_ptr<double[]>& p, int32_t n)
{
  if (p && n > 0)
    std::memset(p.get(), 0, sizeof(double) * static_cast<size_t>(n));
}

// trunc(v) limited to [-1, last + 1], which keeps every comparison the
// mapping makes and never converts an out-of-range double to an integer.
int64_t TruncatedBin(double v, int32_t last)
{
  if (!(v > -1.0))
    return -1;
  if (v >= last + 1.0)
    return static_cast<int64_t>(last) + 1;
  return static_cast<int64_t>(v);
}
} // namespace

CSpectrumAnalyzer::CSpectrumAnalyzer() = default;

bool CSpectrumAnalyzer::IsValidSampleRate(double sampleRate)
{
  return std::isfinite(sampleRate) && sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate;
}

bool CSpectrumAnalyzer::Init(double sampleRate, int32_t numBins, int32_t fftLength)
{
  if (!IsValidSampleRate(sampleRate) || !IsPowerOfTwo(numBins) || numBins < kMinBins || numBins > kMaxBins
      || fftLength != 2 * numBins)
    return false;

  mNumBins = numBins;
  mOverlap = 4;
  mGridResolution = 2;
  mMaxDelay = kMaxDelay;
  mChannels = 2;
  mSampleRate = sampleRate;
  mFFTLength = fftLength;
  mRingLength = 2 * static_cast<int32_t>(sampleRate);

  // Its length is set by SetDelay below.
  mDelayLine.Init(mMaxDelay);

  mInitialised = false;
  AllocateBuffers();
  SetSpeed(1.0, 60.0);
  SetDelay(0);
  mInitialised = true;
  return true;
}

bool CSpectrumAnalyzer::SetSampleRate(double sampleRate)
{
  if (!mInitialised || !IsValidSampleRate(sampleRate))
    return false;
  mSampleRate = sampleRate;
  mRingLength = 2 * static_cast<int32_t>(sampleRate);
  AllocateBuffers();
  return true;
}

void CSpectrumAnalyzer::SetSpeed(double seconds, double guiFps)
{
  if (!(guiFps > 0.0) || !std::isfinite(guiFps))
    return;
  mFallTime = seconds;
  mFallCoef = 0.0;
  if (seconds > 0.0)
  {
    const double k = std::trunc(mNumBins / (mOverlap * guiFps));
    const double c = std::pow(10.0, k / (-seconds * mSampleRate / 100.0));
    mFallCoef = c;
    mRiseTime = seconds;
    mRiseCoef = c;
  }
  else
  {
    mRiseTime = seconds;
    mRiseCoef = 0.0;
  }
}

void CSpectrumAnalyzer::SetDelay(int32_t samples)
{
  mDelay = samples;
  // CDelayLine keeps the length within [0, capacity].
  mDelayLine.SetLength(samples);
}

void CSpectrumAnalyzer::AllocateBuffers()
{
  // A set-up within the sizes held already keeps the arrays (a resolution
  // switched back and forth allocates nothing): the ring and the pending
  // hops are read only as far as their counts, which Reset clears, and
  // everything else is cleared or rewritten here for its present length.
  const int32_t n = mFFTLength;
  Reserve({&mRing, &mPending}, mRingLength, mRingCapacity);
  Reserve({&mFrame}, n, mFrameCapacity);
  Reserve({&mFFTBuffer}, n + 2, mFFTBufferCapacity);
  Zero(mFFTBuffer, n + 2);
  Reserve({&mMagnitude, &mAverage, &mSmoothed, &mMax}, mNumBins, mBinCapacity);

  // Seven cosines a sample: the window of the length before is kept, for a
  // switch back.
  if (!mWindow || n != mWindowLength)
  {
    std::swap(mWindow, mSpareWindow);
    std::swap(mWindowLength, mSpareWindowLength);
  }
  if (!mWindow || n != mWindowLength)
  {
    mWindow = MakeWindow(n, kWindowFlatTop7, 1);
    const double gain = WindowGain(n);
    for (int32_t k = 0; k < n; ++k)
      mWindow[k] *= gain;
    mWindowLength = n;
  }

  BuildFrequencyGrid(mGridResolution);
  Reset();
}

void CSpectrumAnalyzer::BuildFrequencyGrid(int32_t resolution)
{
  static constexpr int32_t kSteps[] = {8, 4, 2, 1};
  const int32_t step = resolution >= 0 && resolution <= 3 ? kSteps[resolution] : 1;

  int32_t count = 0;
  for (int32_t i = 0; i < kR80FrequencyTableSize; i += step)
    if (kR80FrequencyTable[i] >= 10.0 && kR80FrequencyTable[i] <= 22050.0)
      ++count;
  int32_t below = 0;
  for (int32_t i = 0; i < kR80FrequencyTableSize; ++i)
    if (kR80FrequencyTable[i] < 10.0)
      ++below;

  // The grid array is made here, with the display arrays it sizes.
  const int32_t held = mNumPoints;
  mNumPoints = count;
  Resize(mGridFreqs, count, held);
  for (int32_t i = 0; i < count; ++i)
    mGridFreqs[i] = kR80FrequencyTable[below + i * step];
  if (count > 0)
    mGridFreqs[count - 1] = 22050.0;

  Resize(mDisplayAverage, count, held);
  Resize(mDisplaySmoothed, count, held);
  Resize(mDisplayMax, count, held);
}

void CSpectrumAnalyzer::Reset()
{
  mAverageCount = 1;
  mRingWritePos = 0;
  mRingReadPos = 0;
  mRingCount.store(0, std::memory_order_release);
  mPendingCount = 0;
  mCollectCut = false;
  Zero(mFrame, mFFTLength);
  Zero(mMagnitude, mNumBins);
  Zero(mAverage, mNumBins);
  Zero(mSmoothed, mNumBins);
  Zero(mMax, mNumBins);
  Zero(mDisplayAverage, mNumPoints);
  Zero(mDisplaySmoothed, mNumPoints);
  Zero(mDisplayMax, mNumPoints);
  mDelayLine.Clear();
}

void CSpectrumAnalyzer::Feed(const double* const* inputs, int32_t nFrames, int32_t nChannels, int32_t channel,
                             bool midSide)
{
  if (mChannels < nChannels || channel >= nChannels || nFrames <= 0)
    return;
  // Never read a channel that was not given.
  if (nChannels < 0 || channel < -1 || (nChannels > 0 && !inputs) || !mRing)
    return;

  // Only this thread raises the count, so the room seen here can only grow.
  const int32_t room = mRingLength - mRingCount.load(std::memory_order_acquire);
  const int32_t n = std::min(nFrames, room);
  if (n <= 0)
    return;

  enum class Source { Silence, Single, Sum, Mid, Side };
  Source source;
  const double* single = nullptr;
  if (midSide)
  {
    if (nChannels >= 2 && channel == 0)
      source = Source::Mid;
    else if (nChannels >= 2 && channel == 1)
      source = Source::Side;
    else if (nChannels >= 1)
      source = Source::Single, single = inputs[0];
    else
      source = Source::Silence;
  }
  else if (channel == -1)
    source = Source::Sum;
  else
    source = Source::Single, single = inputs[channel];

  // In runs up to the ring's end, one loop per source, then the delay over the run.
  double* const ring = mRing.get();
  int32_t w = mRingWritePos;
  for (int32_t done = 0; done < n;)
  {
    const int32_t run = std::min(n - done, mRingLength - w);
    double* const out = ring + w;
    switch (source)
    {
    case Source::Silence: std::fill_n(out, run, 0.0); break;
    case Source::Single: std::copy_n(single + done, run, out); break;
    case Source::Sum:
      if (nChannels == 2)
      {
        // The general sum below for two channels, in one pass.
        const double* a = inputs[0] + done;
        const double* b = inputs[1] + done;
        for (int32_t i = 0; i < run; ++i)
          out[i] = (0.0 + a[i]) + b[i];
        break;
      }
      for (int32_t i = 0; i < run; ++i)
      {
        double x = 0.0;
        for (int32_t c = 0; c < nChannels; ++c)
          x += inputs[c][done + i];
        out[i] = x;
      }
      break;
    case Source::Mid:
      for (int32_t i = 0; i < run; ++i)
        out[i] = (inputs[0][done + i] + inputs[1][done + i]) * 0.5;
      break;
    case Source::Side:
      for (int32_t i = 0; i < run; ++i)
        out[i] = (inputs[0][done + i] - inputs[1][done + i]) * 0.5;
      break;
    }
    mDelayLine.ProcessInPlace(out, run);
    done += run;
    w += run;
    if (w >= mRingLength)
      w = 0;
  }
  mRingWritePos = w;
  mRingCount.fetch_add(n, std::memory_order_release);
}

int32_t CSpectrumAnalyzer::CollectFrames()
{
  const int32_t hop = GetHop();
  if (!mRing || !mPending || hop <= 0)
    return 0;
  const int32_t count = mRingCount.load(std::memory_order_acquire);
  if (count < hop || (count == hop && !mCollectCut))
    return 0;
  // Whatever does not fit the pending store stays in the ring for next time.
  const int32_t whole = count / hop;
  const int32_t frames = std::min(whole, (mRingLength - mPendingCount) / hop);
  mCollectCut = frames < whole;
  const int32_t total = frames * hop;
  if (total <= 0)
    return 0;

  const int32_t first = std::min(total, mRingLength - mRingReadPos);
  double* const dst = mPending.get() + mPendingCount;
  std::memcpy(dst, mRing.get() + mRingReadPos, sizeof(double) * first);
  std::memcpy(dst + first, mRing.get(), sizeof(double) * (total - first));
  mRingReadPos += total;
  if (mRingReadPos >= mRingLength)
    mRingReadPos -= mRingLength;
  mPendingCount += total;
  mRingCount.fetch_sub(total, std::memory_order_release);
  return frames;
}

int32_t CSpectrumAnalyzer::TransformFrames(const std::atomic<bool>* stop)
{
  const int32_t hop = GetHop();
  const int32_t frames = hop > 0 ? mPendingCount / hop : 0;
  mNewFrame = frames > 0;
  int32_t done = 0;
  while (done < frames)
  {
    ProcessFrame(mPending.get() + static_cast<size_t>(done) * hop);
    ++done;
    if (stop && stop->load(std::memory_order_relaxed))
      break;
  }
  // Frames left by a stop wait at the front of the store for the next call.
  const int32_t left = mPendingCount - done * hop;
  if (left > 0 && done > 0)
    std::memmove(mPending.get(), mPending.get() + static_cast<size_t>(done) * hop, sizeof(double) * left);
  mPendingCount = left > 0 ? left : 0;
  return done;
}

int32_t CSpectrumAnalyzer::ProcessFrames()
{
  CollectFrames();
  return TransformFrames();
}

void CSpectrumAnalyzer::ProcessFrame(const double* hopSamples)
{
  const int32_t n = mFFTLength;
  const int32_t hop = GetHop();
  double* const frame = mFrame.get();
  double* const fft = mFFTBuffer.get();

  std::memcpy(frame + (n - hop), hopSamples, sizeof(double) * hop);
  for (int32_t k = 0; k < n; ++k)
    fft[k] = frame[k] * mWindow[k];
  fft[n] = 0.0;
  fft[n + 1] = 0.0;
  RealFFT(fft, n, 1);

  for (int32_t k = 0; k < mNumBins; ++k)
  {
    const double re = fft[2 * k];
    const double im = fft[2 * k + 1];
    mMagnitude[k] = std::sqrt(re * re + im * im);
  }

  // Move the frame down by one hop.
  std::memmove(frame, frame + hop, sizeof(double) * (n - hop));

  const uint32_t c = mAverageCount;
  for (int32_t k = 0; k < mNumBins; ++k)
    mAverage[k] = ((c - 1) * mAverage[k] + mMagnitude[k]) / c;
  mAverageCount = c + 1;
  if (mAverageCount >= 2147483646u)
    mAverageCount = 1;

  for (int32_t k = 0; k < mNumBins; ++k)
    if (mMagnitude[k] > mMax[k])
      mMax[k] = mMagnitude[k];

  for (int32_t k = 0; k < mNumBins; ++k)
  {
    const double m = mMagnitude[k];
    const double d = m - mSmoothed[k];
    mSmoothed[k] = m - d * (m > mSmoothed[k] ? mRiseCoef : mFallCoef);
  }
}

void CSpectrumAnalyzer::UpdateDisplay()
{
  if (!mInitialised || !mNewFrame)
    return;
  MapSpectrumToDisplay(mSmoothed.get(), mNumBins, mGridFreqs.get(), mNumPoints, mDisplaySmoothed.get(), mSampleRate);
  MapSpectrumToDisplay(mAverage.get(), mNumBins, mGridFreqs.get(), mNumPoints, mDisplayAverage.get(), mSampleRate);
  MapSpectrumToDisplay(mMax.get(), mNumBins, mGridFreqs.get(), mNumPoints, mDisplayMax.get(), mSampleRate);
}

void CSpectrumAnalyzer::MapSpectrumToDisplay(const double* bins, int32_t nBins, const double* gridFreqs,
                                             int32_t nPoints, double* out, double sampleRate)
{
  if (nPoints < 1 || nBins < 1 || !bins || !gridFreqs || !out || !std::isfinite(sampleRate) || !(sampleRate > 0.0))
    return;
  const int32_t last = nBins - 1;
  const double binsPerHz = last / (sampleRate / 2.0);

  for (int32_t i = 0; i < nPoints; ++i)
  {
    const int64_t lo = TruncatedBin(gridFreqs[std::max(i - 1, 0)] * binsPerHz, last);
    const int64_t hi = TruncatedBin(gridFreqs[std::min(i + 1, nPoints - 1)] * binsPerHz, last);
    const int64_t a = std::clamp<int64_t>(lo, 0, last);
    const int64_t b = std::clamp<int64_t>(hi, 0, last);

    if (b - a >= 2)
    {
      double sum = 0.0;
      for (int64_t k = a; k <= b; ++k)
        sum += bins[k];
      out[i] = sum / static_cast<double>(b - a + 1);
    }
    else if (lo < last)
    {
      if (lo < 0)
      {
        // Only for a grid frequency below 0 Hz.
        out[i] = bins[0];
        continue;
      }
      const double x0 = lo / binsPerHz;
      const double x1 = (lo + 1) / binsPerHz;
      const double y0 = bins[lo];
      const double y1 = bins[lo + 1];
      out[i] = y0 + (y1 - y0) * (gridFreqs[i] - x0) / (x1 - x0);
    }
    else
      out[i] = bins[last];
  }
}

ScopeSpectrumSet CSpectrumAnalyzer::GetSpectrumSet() const
{
  ScopeSpectrumSet s;
  s.count = mNumPoints;
  s.freqs = mGridFreqs.get();
  s.max = mDisplayMax.get();
  s.average = mDisplayAverage.get();
  s.smoothed = mDisplaySmoothed.get();
  return s;
}

ScopeBinSet CSpectrumAnalyzer::GetBinSet() const
{
  ScopeBinSet s;
  s.count = mNumBins;
  s.max = mMax.get();
  s.smoothed = mSmoothed.get();
  s.average = mAverage.get();
  return s;
}
