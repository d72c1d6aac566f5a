/*
 * Holds the plug-in's rate-dependent set-up: band banks, meters, over LEDs, spectrum analysers and
 * the oversampling resampler chain with the latency it adds. InitDSP builds everything, while
 * Reset passes a changed host rate or block size to OnSampleRateChange, which redoes the
 * rate-bound parts. Both work under mMutex, and analysers change only under AnalyzerSetupLock.
 * FreeResamplers clears the chain pointers before SetupOversampling sets them again from a cached
 * set for the factor.
 */
#include "plugin/Nubrik.h"

#include "gui/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstring>

bool Nubrik::IsUsableSampleRate(double fs)
{
  // isfinite rejects NaN and infinities before the range check, since both compare false or out of
  // range.
  return std::isfinite(fs) && fs >= kMinSampleRate && fs <= kMaxSampleRate;
}

void Nubrik::SetupMeterPacing()
{
  // Meter period in samples, truncated; a 50 ms period at 48000 Hz gives 2400.
  mMeterPeriodSamples = static_cast<int>(mMeterPeriodMs * 0.001 * mSampleRate);
  mMeterCounter = 0;
}

void Nubrik::SetupOverLeds()
{
  const double fs = mSampleRate;
  for (OverLedState* led : {&mInputOverLed, &mOutputOverLed})
  {
    // 10^(-1 / (0 fs)) is 0: the LED lights at once.
    led->mAttackCoeff = std::pow(10.0, -1.0 / (0.0 * fs));
    // A per-sample factor that falls by a tenth in 0.1 s: at 48000 Hz it reaches 0.1 after 4800
    // samples. Hold is 3 s, or 144000 samples at that rate.
    led->mReleaseCoeff = std::pow(10.0, -1.0 / (0.1 * fs));
    led->mHoldLength = static_cast<int>(3.0 * fs);
  }
}

void Nubrik::CopyAnalyzerResults()
{
  // A missing analyser leaves its earlier spectrum and bin copies as they were.
  if (mPreAnalyzer)
  {
    mPreSpectra = mPreAnalyzer->GetSpectrumSet();
    mPreBins = mPreAnalyzer->GetBinSet();
  }
  if (mSideChainAnalyzer)
  {
    mSideChainSpectra = mSideChainAnalyzer->GetSpectrumSet();
    mSideChainBins = mSideChainAnalyzer->GetBinSet();
  }
  if (mPostAnalyzer)
  {
    mPostSpectra = mPostAnalyzer->GetSpectrumSet();
    mPostBins = mPostAnalyzer->GetBinSet();
  }
}

// Both banks at the oversampled rate, then their settings again.
void Nubrik::SetBandsSampleRate(double osRate)
{
  for (int b = 0; b < kNumBands; ++b)
  {
    mBands[b].SetSampleRate(osRate);
    mDisplayBands[b].SetSampleRate(osRate);
    ApplyBandSettings(b);
  }
}

void Nubrik::InitDSP()
{
  WDL_MutexLock lock(&mMutex);
  // Falls back to 44100 Hz, so every rate-derived value below is finite.
  if (!IsUsableSampleRate(mSampleRate))
    mSampleRate = 44100.0;
  const double fs = mSampleRate;
  // The bands run oversampled; factor 2 at 48000 Hz gives 96000 Hz.
  const double osRate = mOversampling * fs;

  SetBandsSampleRate(osRate);

  mAudition.mWidth = 0.5;
  mAudition.mGainDb = 0.0;
  mAudition.mFreq = 10.0;
  mAudition.Clear();
  // The same width mapping DesignAudition uses, with 0.5 giving 0.5005 and a linear gain of 1,
  // which is 0 dB.
  mAudition.Design(mAudition.mFreq, 0.5 * 0.999 + 0.001, 1.0, osRate);
  mAudition.mActive = false;

  {
    AnalyzerSetupLock analyzerLock(*this);
    for (CSpectrumAnalyzer** a : {&mPreAnalyzer, &mSideChainAnalyzer, &mPostAnalyzer})
    {
      // Analysers are created only once and re-initialised after that, all while the analyser
      // set-up lock is held.
      if (!*a)
        *a = new CSpectrumAnalyzer;
      (*a)->Init(fs, kAnalyzerBins, kAnalyzerFFTLength);
      (*a)->SetSpeed(1.0, mGUIFps);
    }
    CopyAnalyzerResults();
  }
  mAnalyzerMinFreq = 10.0;

  SetupMeterPacing();
  mInputMeter.mMeter.SetMeterMode(mMainMeterMode, fs);
  mOutputMeter.mMeter.SetMeterMode(mMainMeterMode, fs);

  for (OverLedState* led : {&mInputOverLed, &mOutputOverLed})
  {
    led->mValue = 0.0;
    led->mPhase = OverLedState::kIdle;
  }
  SetupOverLeds();

  mLoudnessMatch.Init(mLoudnessMatchMode, 0, fs);

  SetupOversampling(mOversampling);
  // The latency is read only after SetupOversampling has filled the down-samplers it is computed
  // from. Each delay line is then capped at its capacity.
  mLatency = GetResamplerLatency();

  for (CDelayLine& d : mDeltaDelay)
  {
    d.Init(kDeltaDelayCapacity);
    d.SetLength(std::min(kDeltaDelayCapacity, mLatency));
  }
}

void Nubrik::Reset()
{
  WDL_MutexLock lock(&mMutex);
  const double hostRate = IPlugBase::mSampleRate;
  const int hostBlock = IPlugBase::mBlockSize;
  // An unusable host rate keeps the DSP at the previous one.
  const double rate = IsUsableSampleRate(hostRate) ? hostRate : mSampleRate;
  // Set-up is redone only when the rate or block size actually changed.
  if (!(rate == mSampleRate) || hostBlock != mBlockSize)
  {
    mSampleRate = rate;
    mBlockSize = hostBlock;
    OnSampleRateChange();
  }

  if (IGraphics* gui = GetGUI())
  {
    // Offline rendering redraws at a tenth of the frame rate, so 30 fps becomes 3.
    const double fps = IsRenderingOffline() ? mGUIFps / 10.0 : mGUIFps;
    gui->UpdateFPS(static_cast<int>(fps));
  }
}

void Nubrik::OnSampleRateChange()
{
  WDL_MutexLock lock(&mMutex);
  if (!IsUsableSampleRate(mSampleRate))
    return;
  const double fs = mSampleRate;
  const double osRate = mOversampling * fs;

  SetBandsSampleRate(osRate);

  SetupMeterPacing();
  mInputMeter.mMeter.SetMeterMode(mMainMeterMode, fs);
  mOutputMeter.mMeter.SetMeterMode(mMainMeterMode, fs);
  SetupOverLeds();

  {
    AnalyzerSetupLock analyzerLock(*this);
    for (CSpectrumAnalyzer* a : {mPreAnalyzer, mSideChainAnalyzer, mPostAnalyzer})
    {
      // Rates are compared as integers, so an analyser at 44100.4 Hz is not reset for 44100 Hz.
      if (a && static_cast<long long>(a->GetSampleRate()) != static_cast<long long>(fs))
        a->SetSampleRate(fs);
    }
    CopyAnalyzerResults();
  }
  mEditor.ScopeSetSpectra();

  // The chain is rebuilt because cached sets for the old rate no longer fit and are dropped inside
  // SetupOversampling.
  FreeResamplers();
  SetupOversampling(mOversampling);
  mLatency = GetResamplerLatency();
  for (CDelayLine& d : mDeltaDelay)
    d.SetLength(std::min(d.capacity, mLatency));
}

void Nubrik::SetupOversampling(int factor)
{
  WDL_MutexLock lock(&mMutex);
  // Any factor but 2 or 4 runs without oversampling; factors 1, 2 and 4 use cache slots 0, 1 and
  // 2.
  if (factor != 2 && factor != 4)
    factor = 1;
  const int blockLen = std::max(kMinBlockLength, mBlockSize);
  const int nIn = mNumInputs;
  const int nOut = mNumOutputs;
  // Slots 3 and 4 hold the base and oversampled block lengths. GetResamplerLatency recovers the
  // factor from their ratio, so 512 and 2048 give 4.
  mOversamplingConfig[0] = blockLen;
  mOversamplingConfig[1] = nIn;
  mOversamplingConfig[2] = nOut;
  mOversamplingConfig[3] = blockLen;
  mOversamplingConfig[4] = blockLen * factor;

  // Whatever was there before goes first (callers normally freed it already).
  FreeResamplers();

  const double fs = mSampleRate;
  // Sets built for another rate, block length or layout are of no more use.
  for (std::unique_ptr<NubrikResamplerSet>& kept : mResamplerSets)
    if (kept && !kept->Fits(fs, blockLen, nIn, nOut))
      kept.reset();
  std::unique_ptr<NubrikResamplerSet>& set = mResamplerSets[factor == 1 ? 0 : factor == 2 ? 1 : 2];
  if (set)
  {
    // A kept set is reused after Reset clears its state, which avoids building it again.
    set->Reset();
  }
  else
  {
    try
    {
      set = std::make_unique<NubrikResamplerSet>(factor, fs, blockLen, nIn, nOut);
    }
    catch (...)
    {
      // Never leave a half-built chain for the next block: without resamplers
      // the block process runs at the base rate.
      mOversamplingConfig[4] = blockLen;
      throw;
    }
  }
  mUpInBuf = set->UpInBuffers();
  mUpSamplers = set->UpSamplers();
  mUpOutPtr = set->UpOutputs();
  mBandOutBuf = set->BandOutBuffers();
  mDownSamplers = set->DownSamplers();
  mDownOutPtr = set->DownOutputs();
}

// The set stays for the next switch to its factor (ReleaseDSP drops them all).
void Nubrik::FreeResamplers()
{
  WDL_MutexLock lock(&mMutex);
  mUpInBuf = mUpOutPtr = mBandOutBuf = mDownOutPtr = nullptr;
  mUpSamplers = mDownSamplers = nullptr;
}

int Nubrik::GetResamplerLatency() const
{
  // The factor the resamplers were built for, which is what their latency belongs to.
  const int factor = mOversamplingConfig[3] > 0 ? mOversamplingConfig[4] / mOversamplingConfig[3] : 1;
  if ((factor != 2 && factor != 4) || !mDownSamplers || !mDownSamplers[0])
    return 0;
  const CResampler& down = *mDownSamplers[0];
  // The stages are walked from last to first. A filter stage adds its latency, a 2x down-sampling
  // stage doubles what has been gathered and adds its own, and any other stage halves the sum.
  // With an interpolator (15) and one down-sampling stage of 10, the result is 10 + 2*15 = 40.
  int L = down.HasInterpolator() ? 15 : 0;
  for (int i = down.StageCount() - 1; i >= 0; --i)
  {
    const CConvolverStage& stage = down.Stage(i);
    if (stage.Mode() == CConvolverStage::kFilter)
      L = L + stage.Latency();
    else if (stage.Mode() == CConvolverStage::kDownsample2x)
      L = stage.Latency() + 2 * L;
    else
      L = (stage.Latency() + L) / 2;
  }
  // At factor 4 the total is halved.
  return factor == 4 ? L / 2 : L;
}

void Nubrik::ReportLatencyToHost(int latency)
{
  static const EHost kImmediateHosts[] = {kHostStudioOne, kHostFL, kHostWaveform, kHostSadie, kHostLogic};
  for (EHost host : kImmediateHosts)
  {
    // Only the listed hosts get the change at once, and only when it differs from what the host
    // already has.
    if (GetHost() == host && IPlugBase::mLatency.load(std::memory_order_relaxed) != latency)
    {
      mLatencyRequest.store(latency, std::memory_order_relaxed);
      SetLatency(latency);
    }
  }
}

void Nubrik::DesignAudition()
{
  // At the bands' rate; the sections keep their state, so a moving audition
  // does not click.
  const double width = mAudition.mWidth * 0.999 + 0.001;
  mAudition.Design(mAudition.mFreq, width, std::pow(10.0, mAudition.mGainDb / 20.0), mOversampling * mSampleRate);
}
