/*
 * Implements the plug-in's side of the editor host interface by reading and writing the Nubrik
 * plug-in it holds by reference. Most methods assert the main thread and copy what the editor
 * draws from under the lock that guards it: the plug-in mutex for bands, mirrors, view and meters,
 * and the analyser mutex for spectra. Band readings and over LEDs are relaxed atomic loads taken
 * before the lock. The resize and meter flags are taken and cleared, so each pending request is
 * acted on once.
 */
#include "plugin/NubrikEditorLink.h"

#include "editor/IScope.h"
#include "plugin/Nubrik.h"
#include "plugin/NubrikMainThread.h"

IPlugBase* NubrikEditorLink::EditorPlug()
{
  return &mPlug;
}

double NubrikEditorLink::AnalyzerMinFreq() const
{
  return mPlug.mAnalyzerMinFreq;
}

double NubrikEditorLink::DSPSampleRate() const
{
  // Only this getter takes the plug-in mutex; the scale, reference size and analyser minimum are
  // read without it.
  WDL_MutexLock lock(&mPlug.mMutex);
  return mPlug.mSampleRate;
}

const char* NubrikEditorLink::PresetProductFolder() const
{
  return mPlug.IPlugPathes::mProductFolder.Get();
}

IPreset* NubrikEditorLink::FactoryDefaultPreset()
{
  return &mPlug.mFactoryDefault;
}

void NubrikEditorLink::GetGUIScale(double& sx, double& sy) const
{
  sx = mPlug.mScaleX;
  sy = mPlug.mScaleY;
}

void NubrikEditorLink::TakeGUIScale(double& sx, double& sy)
{
  NubrikAssertMainThread();
  // The pending flag is cleared and the scale read under one lock, so IsGUIResizeDue reports false
  // until the flag is raised again.
  WDL_MutexLock lock(&mPlug.mMutex);
  mPlug.mResizePending = false;
  sx = mPlug.mScaleX;
  sy = mPlug.mScaleY;
}

bool NubrikEditorLink::IsGUIResizeDue() const
{
  NubrikAssertMainThread();
  return mPlug.mResizeEnabled && mPlug.mResizePending.load();
}

bool NubrikEditorLink::EnableGUIResize()
{
  NubrikAssertMainThread();
  // Returns true only on the call that first enables resizing; later calls change nothing and
  // return false.
  if (mPlug.mResizeEnabled)
    return false;
  mPlug.mResizeEnabled = true;
  return true;
}

void NubrikEditorLink::GetGUIReferenceSize(double& w, double& h) const
{
  w = mPlug.mRefWidth;
  h = mPlug.mRefHeight;
}

bool NubrikEditorLink::TakeMeterUpdateDue()
{
  NubrikAssertMainThread();
  // The exchange hands each due period to one caller: two timer ticks after one period give true,
  // then false.
  return mPlug.mMeterUpdateDue.exchange(false, std::memory_order_relaxed);
}

void NubrikEditorLink::ReadMeters(NubrikMeterSnapshot& r)
{
  NubrikAssertMainThread();
  // The band readings and over LEDs as the last meter period published
  // them; the mirrors under the plug-in mutex.
  for (int b = 0; b < kNumBands; ++b)
  {
    const NubrikBandReadings& m = mPlug.mBandReadings[b];
    // The fifth field is left at 0.0 here and filled with the band's threshold once the mutex is
    // held.
    r.bands[b] = {m.envelope.load(std::memory_order_relaxed), m.peak.load(std::memory_order_relaxed),
                  m.value.load(std::memory_order_relaxed), m.hold.load(std::memory_order_relaxed), 0.0};
  }
  const auto main = [](const Nubrik::MeterWithFactor& m, const std::atomic<double>& led) {
    // Value and maximum are both scaled by the meter's offset gain, for example a value of 0.5
    // with gain 2 gives 1.0.
    const double gain = m.mMeter.GetOffsetGain();
    return NubrikMeterSnapshot::Main{m.mMeter.GetValue() * gain, m.mMeter.GetMax() * gain, m.mDbFactor,
                                     led.load(std::memory_order_relaxed)};
  };
  WDL_MutexLock lock(&mPlug.mMutex);
  for (int b = 0; b < kNumBands; ++b)
    r.bands[b].threshold = mPlug.mBandThreshold[b];
  r.input = main(mPlug.mInputMeter, mPlug.mInputOverLedValue);
  r.output = main(mPlug.mOutputMeter, mPlug.mOutputOverLedValue);
  // Any nonzero mAB counts as on.
  r.on = mPlug.mAB != 0;
  r.grMeterMode = mPlug.mGRMeterMode;
}

void NubrikEditorLink::ReadEditorMirrors(NubrikEditorMirrors& m)
{
  NubrikAssertMainThread();
  const Nubrik& p = mPlug;
  WDL_MutexLock lock(&mPlug.mMutex);
  m.filtersOn = p.mAB;
  m.analyzerMode = p.mAnalyzerMode;
  // The order must follow EScopeDisplay, since ApplyScopeSettings indexes this array by that enum;
  // mSmoothSpectrumCurve fills the kScopeCurveKind slot.
  const int display[kNumScopeDisplays] = {
    p.mPreFilterSpectrum, p.mSidechainSpectrum,    p.mPostFilterSpectrum,  p.mDeltaInOutSpectrum,
    p.mAnalyzerShowGrid,  p.mShowPreFilterCurves,  p.mShowMusicalNote,     p.mEQCheatSheet,
    p.mSmoothSpectrumCurve, p.mFrequencyTracking,  p.mSpectrogramMode,     p.mPredictivePostSpectrum};
  std::copy(std::begin(display), std::end(display), m.display);
  // Each curve flag is true only when its mirror is exactly 1.
  m.showMaxCurve = p.mShowMax == 1;
  m.showSmoothedCurve = p.mShowSmoothedSpectrum == 1;
  m.showAverageCurve = p.mShowAverageSpectrum == 1;
  const int curves[5] = {p.mShowCurveAll, p.mShowCurveLeft, p.mShowCurveRight, p.mShowCurveMid, p.mShowCurveSide};
  std::copy(std::begin(curves), std::end(curves), m.showCurve);
  m.sampleRate = p.mSampleRate;
  m.largeScope = p.mLargeScope;
  m.linkEQ = p.mLinkEQ;
  m.mainChannelMode = p.mMainChannelMode;
  m.grMeterMode = p.mGRMeterMode;
}

void NubrikEditorLink::ReadScopeView(NubrikScopeView& v)
{
  NubrikAssertMainThread();
  WDL_MutexLock lock(&mPlug.mMutex);
  v = mPlug.mScopeView;
}

void NubrikEditorLink::CopyScopeFrame(NubrikScopeBands& bands, NubrikCurveSources& sources)
{
  NubrikAssertMainThread();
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
  // The filters run at the oversampled rate, so 48000 Hz with oversampling 2 gives 96000 Hz.
  sources.bandRate = p.mSampleRate * p.mOversampling;
  for (int b = 0; b < kNumBands; ++b)
  {
    NubrikCurveSources::Band& c = sources.bands[b];
    c.active = p.mBandActive[b];
    c.solo = p.mBandSolo[b];
    c.source = p.mBandSource[b];
    // The live coefficients come from the running band, the static, full and detector sets from
    // the display bands.
    c.live = p.mBands[b].liveDisplay.cur;
    c.stat = p.mDisplayBands[b].audioFilter.set1;
    c.full = p.mDisplayBands[b].audioFilter.set2;
    c.detector = p.mDisplayBands[b].detector1;
  }
}

void NubrikEditorLink::CopySpectra(IScope& scope)
{
  NubrikAssertMainThread();
  const Nubrik& p = mPlug;
  // Spectra use the analyser mutex, not the plug-in mutex, so this copy is independent of the band
  // copy.
  WDL_MutexLock lock(&mPlug.mAnalyzerMutex);
  scope.CopySpectra(p.mPreSpectra, p.mPreBins, p.mSideChainSpectra, p.mSideChainBins, p.mPostSpectra, p.mPostBins);
  // The rate the copied bins were computed at.
  if (p.mPreAnalyzer)
    scope.mSampleRate = p.mPreAnalyzer->GetSampleRate();
}

void NubrikEditorLink::RunAnalyzers()
{
  mPlug.RunAnalyzers();
}

void NubrikEditorLink::HoldBandDisplay(NubrikCurveSources& sources)
{
  NubrikAssertMainThread();
  WDL_MutexLock lock(&mPlug.mMutex);
  for (int b = 0; b < kNumBands; ++b)
  {
    // The hold is set and the live coefficients re-taken under one lock, so the sources show the
    // values current when the hold began.
    mPlug.mBands[b].displayHold.store(1, std::memory_order_relaxed);
    sources.bands[b].live = mPlug.mBands[b].liveDisplay.cur;
  }
}

void NubrikEditorLink::ReleaseBandDisplay()
{
  // Clears every band's hold with atomic stores only; no lock or thread check is made.
  for (CDynamicEQBand& band : mPlug.mBands)
    band.displayHold.store(0, std::memory_order_relaxed);
}
