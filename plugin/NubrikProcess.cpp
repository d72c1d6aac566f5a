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

#include "dsp/DoublePair.h"
#include "dsp/DspMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace
{
// Channel records the block process handles (the configuration has 4 in, 2 out).
constexpr int kMaxChannels = 8;
// Frames the band chain and the mid/side meters work on at a time; their
// scratch buffers live on the stack.
constexpr int kTile = 256;

// One band that runs in this call of the band chain.
struct BandStep
{
  CDynamicEQBand* band;
  int mode;
  bool isStatic;
  bool listen;
  bool detectorFilter;
  bool external;
  // Static stereo with its gain settled: a fixed filter, run together with
  // its fixed neighbours frame by frame.
  bool fixedStereo;
};

// The bands in series over n frames of wL, wR in place.
void RunBandSteps(const BandStep* steps, int count, double* wL, double* wR, const double* scL, const double* scR,
                  int n)
{
  for (int s = 0; s < count;)
  {
    if (steps[s].fixedStereo)
    {
      CDynamicEQBand* group[kNumBands];
      int k = 0;
      while (s < count && steps[s].fixedStereo)
        group[k++] = steps[s++].band;
      CDynamicEQBand::ProcessFixedStereoChain(group, k, wL, wR, n);
      continue;
    }
    const BandStep& step = steps[s++];
    step.band->ProcessBlock(step.mode, step.isStatic, step.listen, step.detectorFilter, wL, wR,
                            step.external ? scL : wL, step.external ? scR : wR, n);
  }
}

// A non-finite sample would stay in every filter history it reaches.
void ZeroNonFinite(double* x, int n)
{
  // Checked first without a branch per sample; the buffer is written only
  // when it holds such a sample.
  const DoublePair largest = DoublePair::Both(std::numeric_limits<double>::max());
  DoublePair finite = LessEqualMask(DoublePair::Both(0.0), largest);
  int i = 0;
  for (; i + 2 <= n; i += 2)
    finite = finite & LessEqualMask(Abs(DoublePair::Load(x + i)), largest);
  bool bad = !finite.AllSet();
  for (; i < n; ++i)
    bad = bad || !std::isfinite(x[i]);
  if (!bad)
    return;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(x[i]))
      x[i] = 0.0;
}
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

void Nubrik::MeterBlock(MeterWithFactor& meter, OverLedState& led, int channelSel, const double* left,
                        const double* right, int nFrames)
{
  // The LED steps on a copy, in registers, and is stored once.
  OverLedState state = led;
  const double offset = meter.mMeter.GetOffsetGain();
  meter.mMeter.ProcessBlock(channelSel, left, right, nFrames,
                            [&](double value, int frames) { state.StepRun(value * offset, frames); });
  led = state;
}

void Nubrik::MeterPair(int inSel, const double* inL, const double* inR, int outSel, const double* outL,
                       const double* outR, int nFrames)
{
  OverLedState inLed = mInputOverLed;
  OverLedState outLed = mOutputOverLed;
  const double inOffset = mInputMeter.mMeter.GetOffsetGain();
  const double outOffset = mOutputMeter.mMeter.GetOffsetGain();
  CLevelMeter::ProcessPair(
      mInputMeter.mMeter, inSel, inL, inR, [&](double value, int frames) { inLed.StepRun(value * inOffset, frames); },
      mOutputMeter.mMeter, outSel, outL, outR,
      [&](double value, int frames) { outLed.StepRun(value * outOffset, frames); }, nFrames);
  mInputOverLed = inLed;
  mOutputOverLed = outLed;
}

void Nubrik::MeterBothBlock(const double* left, const double* right, int nFrames, bool midSide)
{
  if (!midSide)
  {
    MeterPair(1, left, right, 2, left, right, nFrames);
    return;
  }
  double mid[kTile];
  double side[kTile];
  for (int pos = 0; pos < nFrames; pos += kTile)
  {
    const int n = std::min(kTile, nFrames - pos);
    for (int i = 0; i < n; ++i)
    {
      const double l = left[pos + i];
      const double r = right ? right[pos + i] : 0.0;
      mid[i] = (l + r) / 2.0;
      side[i] = (l - r) / 2.0;
    }
    MeterPair(3, mid, side, 4, mid, side, n);
  }
}

void Nubrik::MeterInputBlock(const double* left, const double* right, int nFrames)
{
  switch (mMainChannelMode)
  {
    case 0: MeterBlock(mInputMeter, mInputOverLed, 0, left, right, nFrames); break;
    case 1: MeterBothBlock(left, right, nFrames, false); break;
    case 3: MeterBothBlock(left, right, nFrames, true); break;
    default: break;
  }
}

void Nubrik::MeterOutputBlock(const double* left, const double* right, int nFrames)
{
  switch (mMainChannelMode)
  {
    case 0: MeterBlock(mOutputMeter, mOutputOverLed, 0, left, right, nFrames); break;
    case 2: MeterBothBlock(left, right, nFrames, false); break;
    case 4: MeterBothBlock(left, right, nFrames, true); break;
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

  if (!mAB)
  {
    for (int i = 0; i < nFrames; ++i)
    {
      const double L = inL[i];
      const double R = inR[i];
      out0[i] = L;
      if (out1)
        out1[i] = R;
    }
    return;
  }

  const double m = mMix / 100.0;
  const bool audition = mAudition.mActive;
  BandStep steps[kNumBands];
  int nSteps = 0;
  if (!audition)
  {
    bool anySolo = false;
    for (int b = 0; b < kNumBands; ++b)
      anySolo = anySolo || mBandSolo[b] != 0;
    for (int b = 0; b < kNumBands; ++b)
    {
      if (mBandActive[b] <= 0 || (anySolo && !mBandSolo[b]))
        continue;
      const int ext = mBandExtSC[b];
      BandStep& step = steps[nSteps++];
      step.band = &mBands[b];
      step.mode = mBandSource[b];
      step.isStatic = mBandActive[b] == 1;
      step.listen = mBandSolo[b] != 0 && !mMonitor;
      step.detectorFilter = ext == 0 || ext == 2;
      step.external = ext == 2 || ext == 3;
      step.fixedStereo = step.isStatic && step.mode == CDynamicEQBand::kModeAll && !step.listen &&
                         step.band->PrepareFixedStereo();
    }
  }

  // No band and the whole wet signal: the mix below would give back every
  // input sample as it is (x * 0 + x * 1 is x, signed zeros included). The
  // first output must not be the second input, which is still to be read.
  if (!audition && nSteps == 0 && m == 1.0 && (!out1 || out0 != inR || inL == inR))
  {
    const size_t bytes = sizeof(double) * static_cast<size_t>(nFrames);
    std::memmove(out0, inL, bytes);
    if (out1)
      std::memmove(out1, inR, bytes);
    return;
  }

  double wL[kTile];
  double wR[kTile];
  for (int pos = 0; pos < nFrames; pos += kTile)
  {
    const int n = std::min(kTile, nFrames - pos);
    const double* L = inL + pos;
    const double* R = inR + pos;
    std::copy_n(L, n, wL);
    std::copy_n(R, n, wR);
    if (audition)
    {
      for (int i = 0; i < n; ++i)
        wL[i] = mAudition.mLeft.Process(wL[i]);
      for (int i = 0; i < n; ++i)
        wR[i] = mAudition.mRight.Process(wR[i]);
    }
    else
      RunBandSteps(steps, nSteps, wL, wR, scL + pos, scR + pos, n);
    // Mixed in the scratch buffers, so that both channels are read before
    // either output is written (the outputs may be the inputs).
    for (int i = 0; i < n; ++i)
      wL[i] = L[i] * (1.0 - m) + wL[i] * m;
    for (int i = 0; i < n; ++i)
      wR[i] = R[i] * (1.0 - m) + wR[i] * m;
    std::copy_n(wL, n, out0 + pos);
    if (out1)
      std::copy_n(wR, n, out1 + pos);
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

  // A non-finite input sample is processed as silence, by meters, analysers
  // and the delta monitor too; finite samples are left exactly as they are.
  for (int c = 0; c < nIn; ++c)
    ZeroNonFinite(inputs[c], nFrames);

  const double* in0 = inputs[0];
  const double* in1 = nIn >= 2 ? inputs[1] : nullptr;
  double* out0 = outputs[0];
  double* out1 = nOut >= 2 ? outputs[1] : nullptr;

  // 2. Input meters. "In/Out" meters the input together with the output
  // (step 8), where the two meters run side by side, unless the output
  // buffers are the input's.
  const auto isInput = [&](const double* p) { return p && (p == in0 || p == in1); };
  const bool inOutPair = mMainChannelMode == 0 && !isInput(out0) && !isInput(out1);
  if (!inOutPair)
    MeterInputBlock(in0, in1, nFrames);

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
  const bool stereo = std::min(nIn, nOut) >= 2;
  mLoudnessMatch.ApplyBlock(in0, stereo ? in1 : nullptr, out0, stereo ? out1 : nullptr, nFrames);

  // 6. Post-filter analyser.
  if (!mHold && mPostFilterSpectrum)
    FeedAnalyzer(mPostAnalyzer, outputs, nOut, nFrames);

  // 7. Output gain; the audition is heard at its own level.
  double g = mOutputGainDb > -144.0 ? std::exp(mOutputGainDb * dspmath::kDbToGain) : 0.0;
  if (mAudition.mActive)
    g = 1.0;
  // A gain of 1 leaves every sample as it is.
  if (g != 1.0)
    for (double* out : {out0, out1})
      if (out)
        for (int i = 0; i < nFrames; ++i)
          out[i] *= g;

  // 8. Output meters.
  if (inOutPair)
    MeterPair(0, in0, in1, 0, out0, out1, nFrames);
  else
    MeterOutputBlock(out0, out1, nFrames);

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
