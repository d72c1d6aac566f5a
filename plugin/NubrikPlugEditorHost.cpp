/*
 * Gives the editor its view of the plug-in and passes its commands on. It copies parameter
 * mirrors, meter readings, scope state and spectra out of the referenced Nubrik, and forwards
 * view, meter-reset and audition calls. Readers of shared state assert the main thread and copy
 * under the plug-in mutex, except the spectra, which are guarded by the analyzer mutex. Atomic
 * band readings and flags are read without a lock, and the handler methods below their marker take
 * no lock of their own. HoldBandDisplay sets per-band display-hold flags that ReleaseBandDisplay
 * clears.
 */
#include "plugin/NubrikPlugEditorHost.h"

#include "editor/IScope.h"
#include "plugin/Nubrik.h"
#include "plugin/NubrikMainThread.h"

#include <initializer_list>

IPlugBase* NubrikPlugEditorHost::EditorPlug()
{
  return &mPlug;
}

double NubrikPlugEditorHost::AnalyzerMinFreq() const
{
  return mPlug.mAnalyzerMinFreq;
}

double NubrikPlugEditorHost::DSPSampleRate() const
{
  // Read under the mutex because the sample-rate change writes it under the same lock.
  WDL_MutexLock lock(&mPlug.mMutex);
  return mPlug.mSampleRate;
}

const char* NubrikPlugEditorHost::PresetProductFolder() const
{
  return mPlug.IPlugPathes::mProductFolder.Get();
}

IPreset* NubrikPlugEditorHost::FactoryDefaultPreset()
{
  return &mPlug.mFactoryDefault;
}

void NubrikPlugEditorHost::GetGUIScale(double& sx, double& sy) const
{
  sx = mPlug.mScaleX;
  sy = mPlug.mScaleY;
}

void NubrikPlugEditorHost::TakeGUIScale(double& sx, double& sy)
{
  mPlug.mEditor.AssertMainThread();
  WDL_MutexLock lock(&mPlug.mMutex);
  // Clearing the pending flag and reading the scale under one lock ties the scale taken to the
  // request it clears; IsGUIResizeDue reports false afterwards until the flag is raised again.
  mPlug.mResizePending = false;
  sx = mPlug.mScaleX;
  sy = mPlug.mScaleY;
}

bool NubrikPlugEditorHost::IsGUIResizeDue() const
{
  mPlug.mEditor.AssertMainThread();
  // A pending resize counts only once EnableGUIResize has been called.
  return mPlug.mResizeEnabled && mPlug.mResizePending.load();
}

bool NubrikPlugEditorHost::EnableGUIResize()
{
  mPlug.mEditor.AssertMainThread();
  // Returns true only on the call that switches resizing on; later calls return false and change
  // nothing.
  if (mPlug.mResizeEnabled)
    return false;
  mPlug.mResizeEnabled = true;
  return true;
}

void NubrikPlugEditorHost::GetGUIReferenceSize(double& w, double& h) const
{
  w = mPlug.mRefWidth;
  h = mPlug.mRefHeight;
}

bool NubrikPlugEditorHost::TakeMeterUpdateDue()
{
  mPlug.mEditor.AssertMainThread();
  // Takes and clears the flag in one step, so each raised flag is reported to one call only; a
  // second call before it is raised again returns false.
  return mPlug.mMeterUpdateDue.exchange(false, std::memory_order_relaxed);
}

void NubrikPlugEditorHost::ReadMeters(NubrikMeterSnapshot& r)
{
  mPlug.mEditor.AssertMainThread();
  // The band readings and over LEDs as the last meter period published
  // them; the mirrors under the plug-in mutex.
  for (int b = 0; b < kNumBands; ++b)
  {
    // The band readings are atomics, each loaded on its own with relaxed order before the lock is
    // taken.
    const NubrikBandReadings& m = mPlug.mBandReadings[b];
    // The threshold slot starts at 0.0 and is filled from the mirror under the lock below.
    r.bands[b] = {m.envelope.load(std::memory_order_relaxed), m.peak.load(std::memory_order_relaxed),
                  m.value.load(std::memory_order_relaxed), m.hold.load(std::memory_order_relaxed), 0.0};
  }
  const auto main = [](const Nubrik::MeterWithFactor& m, const std::atomic<double>& led) {
    // Value and max are scaled by the meter's offset gain, e.g. 0.25 with an offset gain of 2
    // becomes 0.5; the dB factor and the LED value pass unscaled.
    const double gain = m.mMeter.GetOffsetGain();
    return NubrikMeterSnapshot::Main{m.mMeter.GetValue() * gain, m.mMeter.GetMax() * gain, m.mDbFactor,
                                     led.load(std::memory_order_relaxed)};
  };
  WDL_MutexLock lock(&mPlug.mMutex);
  for (int b = 0; b < kNumBands; ++b)
    r.bands[b].threshold = mPlug.mBandThreshold[b];
  r.input = main(mPlug.mInputMeter, mPlug.mInputOverLedValue);
  r.output = main(mPlug.mOutputMeter, mPlug.mOutputOverLedValue);
  r.on = mPlug.mAB != 0;
  r.grMeterMode = mPlug.mGRMeterMode;
}

void NubrikPlugEditorHost::ReadEditorMirrors(NubrikEditorMirrors& m)
{
  mPlug.mEditor.AssertMainThread();
  const Nubrik& p = mPlug;
  WDL_MutexLock lock(&mPlug.mMutex);
  m.filtersOn = p.mAB;
  m.analyzerMode = p.mAnalyzerMode;
  // m.display is filled by position, so this order decides which slot each flag lands in.
  const int display[kNumScopeDisplays] = {
    p.mPreFilterSpectrum, p.mSidechainSpectrum,    p.mPostFilterSpectrum,  p.mDeltaInOutSpectrum,
    p.mAnalyzerShowGrid,  p.mShowPreFilterCurves,  p.mShowMusicalNote,     p.mEQCheatSheet,
    p.mSmoothSpectrumCurve, p.mFrequencyTracking,  p.mSpectrogramMode,     p.mPredictivePostSpectrum};
  std::copy(std::begin(display), std::end(display), m.display);
  // Only a value of exactly 1 turns these curves on.
  m.showMaxCurve = p.mShowMax == 1;
  m.showSmoothedCurve = p.mShowSmoothedSpectrum == 1;
  m.showAverageCurve = p.mShowAverageSpectrum == 1;
  // Copied by position: all, left, right, mid, side.
  const int curves[5] = {p.mShowCurveAll, p.mShowCurveLeft, p.mShowCurveRight, p.mShowCurveMid, p.mShowCurveSide};
  std::copy(std::begin(curves), std::end(curves), m.showCurve);
  m.sampleRate = p.mSampleRate;
  m.largeScope = p.mLargeScope;
  m.linkEQ = p.mLinkEQ;
  m.mainChannelMode = p.mMainChannelMode;
  m.grMeterMode = p.mGRMeterMode;
}

void NubrikPlugEditorHost::ReadScopeView(NubrikScopeView& v)
{
  mPlug.mEditor.AssertMainThread();
  WDL_MutexLock lock(&mPlug.mMutex);
  v = mPlug.mScopeView;
}

void NubrikPlugEditorHost::CopyScopeFrame(NubrikScopeBands& bands, NubrikCurveSources& sources)
{
  mPlug.mEditor.AssertMainThread();
  const Nubrik& p = mPlug;
  WDL_MutexLock lock(&mPlug.mMutex);
  for (int b = 0; b < kNumBands; ++b)
  {
    bands.active[b] = p.mBandActive[b];
    bands.type[b] = p.mBandType[b];
    bands.gain[b] = p.mBandGain[b];
    bands.freq[b] = p.mBandFreq[b];
    bands.q[b] = p.mBandQ[b];
    bands.source[b] = p.mBandSource[b];
    bands.solo[b] = p.mBandSolo[b];
    bands.threshold[b] = p.mBandThreshold[b];
  }
  // Band filters run at the oversampled rate, e.g. 48000 Hz with mOversampling 2 gives 96000 Hz.
  sources.bandRate = p.mSampleRate * p.mOversampling;
  for (int b = 0; b < kNumBands; ++b)
  {
    NubrikCurveSources::Band& c = sources.bands[b];
    c.active = p.mBandActive[b];
    c.solo = p.mBandSolo[b];
    c.source = p.mBandSource[b];
    // The live display state, the display bands' filter sets and the detector are copied under the
    // same lock as the mirrors above, so the frame reflects one handler state.
    c.live = p.mBands[b].liveDisplay.cur;
    c.stat = p.mDisplayBands[b].audioFilter.set1;
    c.full = p.mDisplayBands[b].audioFilter.set2;
    c.detector = p.mDisplayBands[b].detector1;
  }
}

void NubrikPlugEditorHost::CopySpectra(IScope& scope)
{
  mPlug.mEditor.AssertMainThread();
  const Nubrik& p = mPlug;
  // The spectra are guarded by the analyzer mutex, not the plug-in mutex.
  WDL_MutexLock lock(&mPlug.mAnalyzerMutex);
  scope.CopySpectra(p.mPreSpectra, p.mPreBins, p.mSideChainSpectra, p.mSideChainBins, p.mPostSpectra, p.mPostBins);
  // The rate the copied bins were computed at.
  if (p.mPreAnalyzer)
    scope.mSampleRate = p.mPreAnalyzer->GetSampleRate();
}

void NubrikPlugEditorHost::RunAnalyzers()
{
  mPlug.RunAnalyzers();
}

void NubrikPlugEditorHost::HoldBandDisplay(NubrikCurveSources& sources)
{
  mPlug.mEditor.AssertMainThread();
  WDL_MutexLock lock(&mPlug.mMutex);
  for (int b = 0; b < kNumBands; ++b)
  {
    // Each band's hold flag is set before its live display is captured, all under the plug-in
    // mutex; ReleaseBandDisplay clears the flags again.
    mPlug.mBands[b].displayHold.store(1, std::memory_order_relaxed);
    sources.bands[b].live = mPlug.mBands[b].liveDisplay.cur;
  }
}

void NubrikPlugEditorHost::ReleaseBandDisplay()
{
  // Clears the flags with no lock and no thread check; the stores are atomic.
  for (CDynamicEQBand& band : mPlug.mBands)
    band.displayHold.store(0, std::memory_order_relaxed);
}

// ---- Handler: already under the plug-in mutex ----

double NubrikPlugEditorHost::SetParamFromHandler(int paramIdx, double value)
{
  return mPlug.SetParamFromHandler(paramIdx, value);
}

double NubrikPlugEditorHost::SetBandParam(int band, int field, double value)
{
  return mPlug.SetBandParam(band, field, value);
}

double NubrikPlugEditorHost::SetBandParamNormalized(int band, int field, double normalized)
{
  // The value that the normalized set produces for this band's parameter index goes on into the
  // band mirror.
  return mPlug.StoreBandMirror(
      band, field, mPlug.SetParamNormalizedFromHandler(Nubrik::GetBandParamIndex(field, band), normalized));
}

double NubrikPlugEditorHost::GetBandMirror(int band, int field) const
{
  const Nubrik& p = mPlug;
  // field is band 1's enumerator (kFilter_Active to kFilter_ExtSC); any other value reads 0.0, and
  // kFilter_MaxGR reads the range mirror.
  switch (field)
  {
    case kFilter_Active: return p.mBandActive[band];
    case kFilter_Type: return p.mBandType[band];
    case kFilter_Source: return p.mBandSource[band];
    case kFilter_Freq: return p.mBandFreq[band];
    case kFilter_Q: return p.mBandQ[band];
    case kFilter_Gain: return p.mBandGain[band];
    case kFilter_Threshold: return p.mBandThreshold[band];
    case kFilter_Ratio: return p.mBandRatio[band];
    case kFilter_Attack: return p.mBandAttack[band];
    case kFilter_Release: return p.mBandRelease[band];
    case kFilter_MaxGR: return p.mBandRange[band];
    case kFilter_Solo: return p.mBandSolo[band];
    case kFilter_ExtSC: return p.mBandExtSC[band];
    default: return 0.0;
  }
}

int NubrikPlugEditorHost::GetBandLastActive(int band) const
{
  return mPlug.mBandLastActive[band];
}

void NubrikPlugEditorHost::SetBandLastActive(int band, int mode)
{
  mPlug.mBandLastActive[band] = mode;
}

void NubrikPlugEditorHost::ForgetBandMode(int band)
{
  // Clears both the active mode and the remembered last mode, whereas SetBandLastActive changes
  // only the latter.
  mPlug.mBandActive[band] = 0;
  mPlug.mBandLastActive[band] = 0;
}

bool NubrikPlugEditorHost::IsEQLinked() const
{
  return mPlug.mLinkEQ != 0;
}

double NubrikPlugEditorHost::BandPeakLevel(int band) const
{
  return mPlug.mBands[band].gainComputer.peak;
}

void NubrikPlugEditorHost::ResetBandMeters(int band)
{
  mPlug.mBands[band].gainComputer.ResetMeters();
}

void NubrikPlugEditorHost::ResetAllBandMeters()
{
  mPlug.ResetAllBandMeters();
}

void NubrikPlugEditorHost::ResetMainMeters()
{
  // The over LEDs go out by their own release.
  mPlug.mInputMeter.mMeter.Reset();
  mPlug.mOutputMeter.mMeter.Reset();
}

void NubrikPlugEditorHost::ResetAnalyzers()
{
  // The analyzers are reset under the analyzer set-up lock; a null analyzer is skipped.
  Nubrik::AnalyzerSetupLock analyzerLock(mPlug);
  for (CSpectrumAnalyzer* a : {mPlug.mPreAnalyzer, mPlug.mSideChainAnalyzer, mPlug.mPostAnalyzer})
    if (a)
      a->Reset();
}

void NubrikPlugEditorHost::MakeBandDynamic(int band)
{
  mPlug.MakeBandDynamic(band);
}

void NubrikPlugEditorHost::UpdateCurveVisibility(int band)
{
  mPlug.UpdateCurveVisibility(band);
}

void NubrikPlugEditorHost::ResetFrequencyView()
{
  mPlug.ResetFrequencyView();
}

void NubrikPlugEditorHost::ResetGainView()
{
  mPlug.ResetGainView();
}

void NubrikPlugEditorHost::ResetEQScale()
{
  mPlug.ResetEQScale();
}

void NubrikPlugEditorHost::ResetView(bool offsetAndSlope)
{
  mPlug.ResetView(offsetAndSlope);
}

void NubrikPlugEditorHost::ZoomFrequencyBy(double step)
{
  mPlug.ZoomFrequencyBy(step);
}

void NubrikPlugEditorHost::PanFrequencyBy(double dragDX)
{
  mPlug.PanFrequencyBy(dragDX);
}

void NubrikPlugEditorHost::ZoomEQScaleBy(double step)
{
  mPlug.ZoomEQScaleBy(step);
}

void NubrikPlugEditorHost::PanGainBy(double dragDY)
{
  mPlug.PanGainBy(dragDY);
}

void NubrikPlugEditorHost::ZoomGainBy(double step)
{
  mPlug.ZoomGainBy(step);
}

void NubrikPlugEditorHost::SetAuditionTarget(double freqHz, double gainDb)
{
  // Only stores the target and marks the audition active; while it is active the block process
  // runs the audition filters in place of the bands and applies no output gain.
  mPlug.mAudition.mActive = true;
  mPlug.mAudition.mGainDb = gainDb;
  mPlug.mAudition.mFreq = freqHz;
}

void NubrikPlugEditorHost::DesignAudition()
{
  mPlug.DesignAudition();
}

void NubrikPlugEditorHost::EndAudition()
{
  // Clearing the flag returns the block process to the band chain and the output gain.
  mPlug.mAudition.mActive = false;
}

