// The block process.
//
// Hand-over between threads: the render path holds the plug-in mutex
// (IPlugBase::mMutex) around ProcessDoubleReplacing, and every set-up that
// changes what is read here (the parameter handler, Reset, the sample-rate
// change, the oversampling change, IPlugBase::SetLatency from the editor's
// worker) runs under the same mutex. Nothing else that holds the mutex may
// do long work under it. The process itself takes no lock and never
// allocates.
#include "plugin/Nubrik.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Channel records the block process handles (the configuration has 4 in, 2 out).
constexpr int kMaxChannels = 8;
}  // namespace

bool Nubrik::IsSideChainUsed() const
{
  for (int b = 0; b < kNumBands; ++b)
    if (mBandExtSC[b] == 2 || mBandExtSC[b] == 3)
      return true;
  return false;
}

void Nubrik::FeedAnalyzer(CSpectrumAnalyzer* analyzer, const double* const* channels, int nChannels, int nFrames)
{
  if (!analyzer || nChannels <= 0)
    return;
  switch (mAnalyzerMode)
  {
    case 0: analyzer->Feed(channels, nFrames, nChannels, -1, false); break;
    case 1: analyzer->Feed(channels, nFrames, nChannels, 0, false); break;
    case 2:
      if (nChannels >= 2)
        analyzer->Feed(channels, nFrames, nChannels, 1, false);
      break;
    case 3: analyzer->Feed(channels, nFrames, nChannels, 0, true); break;
    case 4: analyzer->Feed(channels, nFrames, nChannels, 1, true); break;
    default: break;
  }
}

void Nubrik::StepMeter(MeterWithFactor& meter, OverLedState& led, int channelSel, double left, double right)
{
  meter.mMeter.Process(channelSel, left, right);
  led.Step(meter.mMeter.GetValue() * meter.mMeter.GetOffsetGain());
}

// Both main meters on one signal: left/right, or mid/side when midSide.
void Nubrik::StepBothMeters(double left, double right, bool midSide)
{
  if (midSide)
  {
    const double m = (left + right) / 2.0;
    const double s = (left - right) / 2.0;
    StepMeter(mInputMeter, mInputOverLed, 3, m, s);
    StepMeter(mOutputMeter, mOutputOverLed, 4, m, s);
  }
  else
  {
    StepMeter(mInputMeter, mInputOverLed, 1, left, right);
    StepMeter(mOutputMeter, mOutputOverLed, 2, left, right);
  }
}

void Nubrik::MeterInputSample(double left, double right)
{
  switch (mMainChannelMode)
  {
    case 0: StepMeter(mInputMeter, mInputOverLed, 0, left, right); break;
    case 1: StepBothMeters(left, right, false); break;
    case 3: StepBothMeters(left, right, true); break;
    default: break;
  }
}

void Nubrik::MeterOutputSample(double left, double right)
{
  switch (mMainChannelMode)
  {
    case 0: StepMeter(mOutputMeter, mOutputOverLed, 0, left, right); break;
    case 2: StepBothMeters(left, right, false); break;
    case 4: StepBothMeters(left, right, true); break;
    default: break;
  }
}

void Nubrik::ProcessBands(double** inputs, double** outputs, int nFrames, int nIn, int nOut)
{
  if (nIn <= 0 || nOut <= 0)
    return;
  const double* inL = inputs[0];
  const double* inR = nIn >= 2 ? inputs[1] : inputs[0];
  const bool scUsed = IsSideChainUsed() && nIn >= 4;
  const double* scL = scUsed ? inputs[2] : inL;
  const double* scR = scUsed ? inputs[3] : inR;
  double* out0 = outputs[0];
  double* out1 = nOut >= 2 ? outputs[1] : nullptr;

  const double m = mMix / 100.0;
  bool anySolo = false;
  for (int b = 0; b < kNumBands; ++b)
    anySolo = anySolo || mBandSolo[b] != 0;

  for (int i = 0; i < nFrames; ++i)
  {
    const double L = inL[i];
    const double R = inR[i];
    if (!mAB)
    {
      out0[i] = L;
      if (out1)
        out1[i] = R;
      continue;
    }

    double wL = L;
    double wR = R;
    if (mAudition.mActive)
    {
      wL = mAudition.mLeft.Process(L);
      wR = mAudition.mRight.Process(R);
    }
    else
    {
      for (int b = 0; b < kNumBands; ++b)
      {
        if (mBandActive[b] <= 0 || (anySolo && !mBandSolo[b]))
          continue;
        const int ext = mBandExtSC[b];
        const bool external = ext == 2 || ext == 3;
        const double detL = external ? scL[i] : wL;
        const double detR = external ? scR[i] : wR;
        CDynamicEQBand& band = mBands[b];
        band.Process(mBandSource[b], mBandActive[b] == 1, mBandSolo[b] != 0 && !mMonitor, ext == 0 || ext == 2, wL,
                     wR, detL, detR);
        wL = band.outL;
        wR = band.outR;
      }
    }
    out0[i] = L * (1.0 - m) + wL * m;
    if (out1)
      out1[i] = R * (1.0 - m) + wR * m;
  }
}

void Nubrik::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames)
{
  mLatencyRequest.store(mLatency, std::memory_order_relaxed);
  const int nIn = std::min(mNumInputs, kMaxChannels);
  const int nOut = std::min(mNumOutputs, kMaxChannels);
  if (nFrames <= 0 || nIn <= 0 || nOut <= 0)
    return;

  // The resampler buffers hold blockLen frames; a longer block (a host that
  // did not announce its size) is processed in pieces rather than overrun them.
  const int blockLen = mOversamplingConfig[0];
  if (blockLen > 0 && nFrames > blockLen)
  {
    double* in[kMaxChannels];
    double* out[kMaxChannels];
    for (int pos = 0; pos < nFrames; pos += blockLen)
    {
      for (int c = 0; c < nIn; ++c)
        in[c] = inputs[c] + pos;
      for (int c = 0; c < nOut; ++c)
        out[c] = outputs[c] + pos;
      ProcessDoubleReplacing(in, out, std::min(blockLen, nFrames - pos));
    }
    return;
  }

  const double* in0 = inputs[0];
  const double* in1 = nIn >= 2 ? inputs[1] : nullptr;
  double* out0 = outputs[0];
  double* out1 = nOut >= 2 ? outputs[1] : nullptr;

  // 2. Input meters.
  for (int i = 0; i < nFrames; ++i)
    MeterInputSample(in0[i], in1 ? in1[i] : 0.0);

  // 3. Pre-filter and side-chain analysers.
  if (!mHold)
  {
    const int nMain = std::min(nIn, 2);
    if (mPreFilterSpectrum)
      FeedAnalyzer(mPreAnalyzer, inputs, nMain, nFrames);
    if (mSidechainSpectrum)
    {
      if (IsSideChainUsed() && nIn >= 4)
        FeedAnalyzer(mSideChainAnalyzer, inputs + 2, 2, nFrames);
      else
        FeedAnalyzer(mSideChainAnalyzer, inputs, nMain, nFrames);
    }
  }

  // 4. Band chain, at the base rate or oversampled.
  const int factor = blockLen > 0 ? mOversamplingConfig[4] / blockLen : 1;
  if (factor == 1 || !mUpSamplers || !mDownSamplers)
  {
    ProcessBands(inputs, outputs, nFrames, nIn, nOut);
  }
  else
  {
    int osFrames = 0;
    for (int c = 0; c < nIn; ++c)
    {
      std::memcpy(mUpInBuf[c], inputs[c], sizeof(double) * static_cast<size_t>(nFrames));
      const CResampler::Output up = mUpSamplers[c]->Process(mUpInBuf[c], nFrames);
      mUpOutPtr[c] = up.samples;
      osFrames = up.count;
    }
    ProcessBands(mUpOutPtr, mBandOutBuf, osFrames, nIn, nOut);
    int downFrames = 0;
    for (int c = 0; c < nOut; ++c)
    {
      const CResampler::Output down = mDownSamplers[c]->Process(mBandOutBuf[c], osFrames);
      mDownOutPtr[c] = down.samples;
      downFrames = down.count;
    }
    // While the chain still fills its latency it gives fewer frames than
    // the block: silence, then those frames, which end the block. Dropping
    // them with the whole block would lose audio and make the output depend
    // on the host's block size.
    const int kept = std::clamp(downFrames, 0, nFrames);
    const size_t silent = static_cast<size_t>(nFrames - kept);
    for (int c = 0; c < nOut; ++c)
    {
      std::memset(outputs[c], 0, sizeof(double) * silent);
      std::memcpy(outputs[c] + silent, mDownOutPtr[c], sizeof(double) * static_cast<size_t>(kept));
    }
  }

  // 5. Loudness match against the base-rate input.
  const int m = std::min(nIn, nOut);
  for (int i = 0; i < nFrames; ++i)
  {
    const double g = mLoudnessMatch.GetGain(in0[i], m >= 2 ? in1[i] : 0.0, out0[i], m >= 2 ? out1[i] : 0.0);
    out0[i] *= g;
    if (m >= 2)
      out1[i] *= g;
  }

  // 6. Post-filter analyser.
  if (!mHold && mPostFilterSpectrum)
    FeedAnalyzer(mPostAnalyzer, outputs, nOut, nFrames);

  // 7. Output gain; the audition is heard at its own level.
  double g = mOutputGainDb > -144.0 ? std::exp(mOutputGainDb * 0.11512925464970228) : 0.0;
  if (mAudition.mActive)
    g = 1.0;
  for (int i = 0; i < nFrames; ++i)
  {
    out0[i] *= g;
    if (out1)
      out1[i] *= g;
  }

  // 8. Output meters.
  for (int i = 0; i < nFrames; ++i)
    MeterOutputSample(out0[i], out1 ? out1[i] : 0.0);

  // 9. Delta monitor: the delayed input minus the output.
  if (mMonitor)
  {
    for (int i = 0; i < nFrames; ++i)
    {
      out0[i] = mDeltaDelay[0].Process(in0[i]) - out0[i];
      if (out1)
        out1[i] = mDeltaDelay[1].Process(in1 ? in1[i] : 0.0) - out1[i];
    }
  }

  // 10. Meter pacing for the editor.
  if (IsRenderingOffline())
    return;
  mMeterCounter += nFrames;
  if (mMeterPeriodSamples > 0 && mMeterCounter >= mMeterPeriodSamples)
  {
    mMeterCounter %= mMeterPeriodSamples;
    SignalMeterUpdate();
  }
}
