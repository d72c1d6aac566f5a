// The scope's link to the plug-in: its wiring, the four callbacks it draws
// with, and the hand-over of what it draws from.
//
// The handler changes bands and filters on host threads, and the audio
// thread updates the live display filters, while the editor draws. The
// scope therefore draws from copies taken on its own thread: band settings
// and curve coefficients under the plug-in mutex at the start of each frame
// (and the live coefficients again under it in the hold callback), the
// analysers' arrays under the analyser mutex, which every set-up that frees
// them takes.
#include "plugin/Nubrik.h"

#include "editor/IScope.h"
#include "gui/IGraphics.h"

#include <utility>

namespace
{
Nubrik& PlugOf(void* ctx)
{
  return *static_cast<Nubrik*>(ctx);
}

void RunAnalyzersCallback(void* ctx, IGraphics* /*graphics*/)
{
  Nubrik& plug = PlugOf(ctx);
  plug.RunAnalyzers();
  plug.TakeScopeFrame();
}

double CurveResponseCallback(void* ctx, int channelMode, int band, int kind, double freqHz)
{
  return PlugOf(ctx).GetCurveResponse(channelMode, band, kind, freqHz);
}

void HoldBandDisplayCallback(void* ctx)
{
  PlugOf(ctx).HoldBandDisplay();
}

void ReleaseBandDisplayCallback(void* ctx)
{
  PlugOf(ctx).ReleaseBandDisplay();
}
}  // namespace

void Nubrik::WireScope(IScope* scope)
{
  mScope = scope;
  if (!scope)
    return;
  IScope& s = *scope;
  s.mCurveKind = mSmoothSpectrumCurve;

  s.mNumBands = kNumBands;
  s.mBandActive = mScopeBands.active;
  s.mBandType = mScopeBands.type;
  s.mBandGain = mScopeBands.gain;
  s.mBandFreq = mScopeBands.freq;
  s.mBandQ = mScopeBands.q;
  s.mBandChannel = mScopeBands.source;
  s.mBandSolo = mScopeBands.solo;
  s.mBandLevelDb = mBandLevelDb;
  s.mBandThreshold = mScopeBands.threshold;
  s.mBandGainReductionDb = mBandGainReductionDb;
  s.mBandMaxGainReductionDb = mBandMaxGainReductionDb;
  s.ResetBandHover();

  s.mAnalyzerMode = mAnalyzerMode;
  s.mTypeParam = kFilter_Type;
  s.mChannelParam = kFilter_Source;
  s.mSampleRate = mSampleRate;
  s.mRunAnalyzers = {RunAnalyzersCallback, this};
  s.mCurveResponse = {CurveResponseCallback, this};
  s.mHoldBandDisplay = {HoldBandDisplayCallback, this};
  s.mReleaseBandDisplay = {ReleaseBandDisplayCallback, this};

  // The settings as the handler last left them, so that the scope agrees
  // with the parameters before the host first runs the handler.
  {
    WDL_MutexLock lock(&mMutex);
    ScopeSetView();
    ScopeSetFiltersOn(mAB);
    ScopeSetAnalyzerCurves();
    ScopeSetShowCurve();
    const std::pair<EScopeDisplay, int> display[] = {
        {kScopeShowPre, mPreFilterSpectrum},       {kScopeShowSideChain, mSidechainSpectrum},
        {kScopeShowPost, mPostFilterSpectrum},     {kScopeDeltaMode, mDeltaInOutSpectrum},
        {kScopeShowGrid, mAnalyzerShowGrid},       {kScopeShowPreFilterCurves, mShowPreFilterCurves},
        {kScopeShowMusicalNote, mShowMusicalNote}, {kScopeCheatSheet, mEQCheatSheet},
        {kScopeCurveKind, mSmoothSpectrumCurve},   {kScopeFrequencyTracking, mFrequencyTracking},
        {kScopeSpectrogramMode, mSpectrogramMode}, {kScopePredictivePost, mPredictivePostSpectrum}};
    for (const auto& d : display)
      ScopeSetDisplay(d.first, d.second);
  }
  TakeScopeFrame();
  s.ApplyStaleGeometry();
}

void Nubrik::TakeScopeFrame()
{
  if (!mScope)
    return;
  {
    WDL_MutexLock lock(&mMutex);
    for (int b = 0; b < kNumBands; ++b)
    {
      mScopeBands.active[b] = mBandActive[b];
      mScopeBands.type[b] = mBandType[b];
      mScopeBands.gain[b] = mBandGain[b];
      mScopeBands.freq[b] = mBandFreq[b];
      mScopeBands.q[b] = mBandQ[b];
      mScopeBands.source[b] = mBandSource[b];
      mScopeBands.solo[b] = mBandSolo[b];
      mScopeBands.threshold[b] = mBandThreshold[b];
    }
    TakeCurveSources();
  }
  {
    WDL_MutexLock lock(&mAnalyzerMutex);
    mScope->CopySpectra(mPreSpectra, mPreBins, mSideChainSpectra, mSideChainBins, mPostSpectra, mPostBins);
    // The rate the copied bins were computed at.
    if (mPreAnalyzer)
      mScope->mSampleRate = mPreAnalyzer->GetSampleRate();
  }
  mScope->MarkGeometryStale();
}

void Nubrik::TakeCurveSources()
{
  WDL_MutexLock lock(&mMutex);
  mCurveSources.bandRate = mSampleRate * mOversampling;
  for (int b = 0; b < kNumBands; ++b)
  {
    NubrikCurveSources::Band& c = mCurveSources.bands[b];
    c.active = mBandActive[b];
    c.solo = mBandSolo[b];
    c.source = mBandSource[b];
    c.live = mBands[b].liveDisplay.cur;
    c.stat = mDisplayBands[b].audioFilter.set1;
    c.full = mDisplayBands[b].audioFilter.set2;
    c.detector = mDisplayBands[b].detector1;
  }
}

double Nubrik::GetCurveResponse(int channelMode, int band, int kind, double freqHz) const
{
  return mCurveSources.Response(channelMode, band, kind, freqHz);
}

void Nubrik::HoldBandDisplay()
{
  WDL_MutexLock lock(&mMutex);
  for (int b = 0; b < kNumBands; ++b)
  {
    mBands[b].displayHold.store(1, std::memory_order_relaxed);
    mCurveSources.bands[b].live = mBands[b].liveDisplay.cur;
  }
}

void Nubrik::ReleaseBandDisplay()
{
  for (CDynamicEQBand& band : mBands)
    band.displayHold.store(0, std::memory_order_relaxed);
}

void Nubrik::RedrawScope()
{
  IGraphics* gui = GetGUI();
  if (IControl* scope = gui ? gui->GetControl(mScopeControlIdx) : nullptr)
    scope->SetDirty(true);
}

void Nubrik::SignalMeterUpdate()
{
  for (int b = 0; b < kNumBands; ++b)
  {
    const CGainComputer& gc = mBands[b].gainComputer;
    NubrikBandReadings& r = mBandReadings[b];
    r.envelope.store(gc.envelope, std::memory_order_relaxed);
    r.peak.store(gc.peak, std::memory_order_relaxed);
    r.value.store(gc.grValue, std::memory_order_relaxed);
    r.hold.store(gc.grHold, std::memory_order_relaxed);
  }
  mInputOverLedValue.store(mInputOverLed.mValue, std::memory_order_relaxed);
  mOutputOverLedValue.store(mOutputOverLed.mValue, std::memory_order_relaxed);
  mMeterUpdateDue.store(true, std::memory_order_relaxed);
}
