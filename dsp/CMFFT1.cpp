/*
 * Gathers samples from one input channel, or the sum of all, into a 2B-sample frame, and every B
 * samples windows it, takes a real FFT of length 2B, keeps the bin magnitudes and averages them
 * onto a grid of R80-table frequencies; input is copied to output where both channels exist.
 * InitBuffers sizes every array from the bin count, grid mode and rate and runs after any of them
 * changes, so accumulated results are lost then. AnalyseFrame sets mNewFrame for GetInfo(10); in
 * the shown code only ResetState clears it.
 */
#include "dsp/CMFFT1.h"

#include "dsp/CSpectrumAnalyzer.h"
#include "dsp/FFT.h"
#include "dsp/R80FrequencyTable.h"
#include "dsp/Window.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{
constexpr double kWindowGain = 3.548133892335754; // 10^0.55, +11 dB

// trunc(value) as an int, limited to the int range (NaN gives 0).
int TruncToInt(double value)
{
  if (!(value == value))
    return 0;
  if (value >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (value <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(value);
}

void Zero(std::vector<double>& v)
{
  std::fill(v.begin(), v.end(), 0.0);
}
} // namespace

CMFFT1::CMFFT1()
{
  for (CDelayLine& d : mDelayLines)
    d.Init(kDelayCapacity);
  InitBuffers();
}

void CMFFT1::InitBuffers()
{
  // Frames hold 2B samples and the FFT buffer two more.
  mN = 2 * mBins;
  mFFTBuffer.assign(mN + 2, 0.0);
  mMagnitude.assign(mBins, 0.0);
  mBinSmoothed.assign(mBins, 0.0);
  mBinAverage.assign(mBins, 0.0);
  mCleared1.assign(mBins, 0.0);
  mCleared2.assign(mBins, 0.0);
  mFrame.assign(mN, 0.0);
  mHopCounter = 0;

  const auto w = MakeWindow(mN, kWindowFlatTop5, 1);
  mWindow.assign(w.get(), w.get() + mN);
  for (double& v : mWindow)
    v *= kWindowGain;

  // Stepping through table rows 80 to 347 gives 34, 67, 134 or 268 grid points for steps 8, 4, 2
  // and 1.
  int32_t step = 8;
  switch (mGridMode)
  {
  case 2: step = 8; mBandsPerOctave = 3; break;
  case 3: step = 4; mBandsPerOctave = 6; break;
  case 4: step = 2; mBandsPerOctave = 12; break;
  case 5: step = 1; mBandsPerOctave = 24; break;
  default: step = 8; mBandsPerOctave = 1; break;
  }
  mGridFreqs.clear();
  for (int32_t i = 80; i < 348; i += step)
    mGridFreqs.push_back(kR80FrequencyTable[i]);
  mGridFreqs.back() = 22050.0;
  mNumPoints = static_cast<int32_t>(mGridFreqs.size());

  mPointAverageOrMax.assign(mNumPoints, 0.0);
  mPointSpare.assign(mNumPoints, 0.0);
  mPointSmoothed.assign(mNumPoints, 0.0);
  mPointValue.assign(mNumPoints, 0.0);
  mPointFreqs = mGridFreqs;
}

void CMFFT1::ResetState()
{
  for (auto* v : {&mFFTBuffer, &mFrame, &mMagnitude, &mBinSmoothed, &mBinAverage, &mCleared1, &mCleared2,
                  &mPointAverageOrMax, &mPointSpare, &mPointSmoothed, &mPointValue})
    Zero(*v);
  for (CDelayLine& d : mDelayLines)
    d.Clear();
  mHopCounter = 0;
  mAverageCount = 1;
  mNewFrame = false;
  mPointFreqs = mGridFreqs;
}

void CMFFT1::Process(double** in, double** out, int nFrames)
{
  if (!in || nFrames <= 0)
    return;
  // Only as many channels as both sides have.
  const int n = out ? std::min(mNumInputs, mNumOutputs) : 0;
  for (int c = 0; c < n; ++c)
    if (in[c] && out[c] && in[c] != out[c])
      std::memcpy(out[c], in[c], sizeof(double) * nFrames);
  FeedAndAnalyse(in, nFrames);
}

void CMFFT1::SetNumInputs(int n)
{
  mNumInputs = std::max(n, 0);
  InitBuffers();
}

void CMFFT1::SetNumOutputs(int n)
{
  mNumOutputs = std::max(n, 0);
}

void CMFFT1::SetSampleRate(double fs)
{
  if (!CSpectrumAnalyzer::IsValidSampleRate(fs))
    return;
  mSampleRate = fs;
  InitBuffers();
}

void CMFFT1::SetParam(int idx, double value)
{
  const int v = TruncToInt(value);
  switch (idx)
  {
  case 0:
    // The transform needs a power of two.
    if (v >= 4 && v <= kMaxBins && (v & (v - 1)) == 0)
    {
      mBins = v;
      InitBuffers();
    }
    break;
  case 1: mGridMode = v; InitBuffers(); break;
  case 2: mDisplayMode = v; InitBuffers(); break;
  case 3: mChannel = v; break;
  case 4: ResetState(); break;
  case 15:
  {
    double t = value;
    // The negated test also catches NaN, which then takes the 0.001 floor.
    mSpeedBelowMinimum = !(t >= 0.001);
    if (mSpeedBelowMinimum)
      t = 0.001;
    mSpeed = t;
    mSpeedTenth = t / 10.0;
    // Example with B = 4096, 44100 Hz and t = 1: fall is 10^(-0.0929) ≈ 0.807, and rise, using a
    // tenth of the time, 10^(-0.929) ≈ 0.118.
    mFallCoef = std::pow(10.0, -mBins / (t * mSampleRate));
    mRiseCoef = std::pow(10.0, -mBins / (mSampleRate * t / 10.0));
    mAverageMode = t > 9.998;
    if (mAverageMode)
    {
      mFallCoef = 1.0;
      mRiseCoef = 0.0;
    }
    break;
  }
  case 19:
    for (CDelayLine& d : mDelayLines)
      d.SetLength(std::min(v, kDelayCapacity));
    break;
  default: break;
  }
}

double CMFFT1::GetParam(int idx)
{
  switch (idx)
  {
  case 0: return mBins;
  case 1: return mGridMode;
  case 2: return mDisplayMode;
  default: return 0.0;
  }
}

double CMFFT1::GetInfo(int idx)
{
  switch (idx)
  {
  case 1: return mGridMode;
  case 6: return mBins;
  case 10: return mNewFrame ? 1.0 : 0.0;
  case 11: return mNumPoints;
  default: return 0.0;
  }
}

double* CMFFT1::GetArray(int idx)
{
  switch (idx)
  {
  case 7: return mMagnitude.data();
  case 8: return mCleared1.data();
  case 9: return mCleared2.data();
  case 12: return mPointFreqs.data();
  case 13: return mPointAverageOrMax.data();
  case 14: return mPointSmoothed.data();
  case 16: return mPointSpare.data();
  case 17: return mBinSmoothed.data();
  case 18: return mBinAverage.data();
  default: return nullptr;
  }
}

void CMFFT1::GetName(char* buf)
{
  if (buf)
    std::strcpy(buf, "CMFFT1");
}

void CMFFT1::FeedAndAnalyse(double** in, int nFrames)
{
  if (!in)
    return;
  for (int i = 0; i < nFrames; ++i)
  {
    double x = 0.0;
    // Channel -1 sums every input; any other index outside the input range feeds zeros, which
    // keeps the frame timing.
    if (mChannel == -1)
    {
      for (int c = 0; c < mNumInputs; ++c)
        x += in[c][i];
    }
    else if (mChannel >= 0 && mChannel < mNumInputs)
      x = in[mChannel][i];

    // New samples fill the upper half while the lower half holds the previous hop.
    mFrame[mBins + mHopCounter] = x;
    if (++mHopCounter >= mBins)
    {
      mHopCounter = 0;
      AnalyseFrame();
    }
  }
}

void CMFFT1::AnalyseFrame()
{
  for (int32_t k = 0; k < mN; ++k)
    mFFTBuffer[k] = mFrame[k] * mWindow[k];
  mFFTBuffer[mN] = 0.0;
  mFFTBuffer[mN + 1] = 0.0;
  RealFFT(mFFTBuffer.data(), mN, 1);
  for (int32_t k = 0; k < mBins; ++k)
  {
    const double re = mFFTBuffer[2 * k];
    const double im = mFFTBuffer[2 * k + 1];
    mMagnitude[k] = std::sqrt(re * re + im * im);
  }
  // Moving the newest B samples down makes the next frame overlap this one by half.
  std::copy(mFrame.begin() + mBins, mFrame.end(), mFrame.begin());

  const double nyquist = mSampleRate / 2.0;
  // At 44100 Hz and B = 4096 a bin spans 22050 / 4095 ≈ 5.385 Hz, so 1000 Hz maps to bin
  // trunc(185.7) = 185.
  const double hzPerBin = nyquist / (mBins - 1);
  const int32_t last = mBins - 1;
  auto bin = [&](double f) { return std::clamp(TruncToInt(f / hzPerBin), 0, last); };
  // Point i averages the bins from the previous grid frequency through the next, so neighbouring
  // bands overlap; points whose upper neighbour lies above Nyquist keep their old value.
  for (int32_t i = 0; i + 1 < mNumPoints; ++i)
  {
    if (mGridFreqs[i + 1] > nyquist)
      continue;
    const int32_t a = bin(mGridFreqs[std::max(i - 1, 0)]);
    const int32_t b = bin(mGridFreqs[i + 1]);
    double sum = 0.0;
    for (int32_t k = a; k <= b; ++k)
      sum += mMagnitude[k];
    mPointValue[i] = sum / (b - a + 1);
  }

  if (mDisplayMode == 3)
  {
    for (int32_t i = 0; i < mNumPoints; ++i)
      mPointAverageOrMax[i] = std::max(mPointAverageOrMax[i], mPointValue[i]);
  }
  else if (mDisplayMode == 2)
  {
    // A cumulative mean: with count 1 the point takes the new value, and with count 4 it keeps
    // three quarters of the old mean.
    const double c = mAverageCount;
    const double smoothing = std::pow(10.0, -mBins / (mSampleRate * mSpeed));
    for (int32_t i = 0; i < mNumPoints; ++i)
    {
      const double value = mPointValue[i];
      mPointAverageOrMax[i] = ((c - 1.0) * mPointAverageOrMax[i] + value) / c;
      // Exponential smoothing with the same coefficient formula as parameter 15's fall, recomputed
      // from mSpeed each frame.
      mPointSmoothed[i] = (mPointSmoothed[i] - value) * smoothing + value;
    }
  }
  // The count rises in every display mode; ResetState sets it back to 1.
  ++mAverageCount;
  mNewFrame = true;
}
