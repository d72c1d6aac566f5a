// Every write from the plug-in into the scope or the editor's controls; each
// does nothing until the editor exists.
#include "plugin/Nubrik.h"

#include "editor/IBitmapControlGRMeter.h"
#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikControlSlots.h"

// mScopeView whole into the scope. The handler runs on any thread: the
// scope's view fields are relaxed atomics, and its handle geometry is only
// marked stale for the editor's thread to recompute.
void Nubrik::ScopeSetView()
{
  if (!mScope)
    return;
  IScope& s = *mScope;
  const NubrikScopeView& v = mScopeView;
  s.mFreqScale = v.mFreqScale;
  s.mFreqOffset = v.mFreqOffset;
  s.mViewFreqMin = v.mViewFreqMin;
  s.mViewFreqMax = v.mViewFreqMax;
  s.mGainZoom = v.mGainZoom;
  double levelSteps[4];
  ScopeModel::LevelStepsForZoom(v.mGainZoom, levelSteps);
  for (int i = 0; i < 4; ++i)
  {
    s.mLevelSteps[i] = levelSteps[i];
    s.mGainSteps[i] = v.mGainSteps[i];
  }
  s.mEQZoom = v.mEQZoom;
  for (int i = 0; i < 2; ++i)
  {
    s.mLevelRange[i] = v.mLevelRange[i];
    s.mGainRange[i] = v.mGainRange[i];
  }
  s.mDbOffset = v.mDbOffset;
  s.mSlope = v.mSlope;
  s.MarkGeometryStale();
}

void Nubrik::ScopeUpdateHandleRects()
{
  if (!mScope)
    return;
  mScope->MarkGeometryStale();
}

void Nubrik::ScopeSetFiltersOn(int on)
{
  if (!mScope)
    return;
  mScope->mFiltersOn = on;
}

void Nubrik::ScopeSetAnalyzerMode(int mode)
{
  if (!mScope)
    return;
  mScope->mAnalyzerMode = mode;
}

void Nubrik::ScopeSetDisplay(EScopeDisplay which, int value)
{
  if (!mScope)
    return;
  IScope& s = *mScope;
  switch (which)
  {
    case kScopeShowPre:
      s.mShowPre = value;
      break;
    case kScopeShowSideChain:
      s.mShowSideChain = value;
      break;
    case kScopeShowPost:
      s.mShowPost = value;
      break;
    case kScopeDeltaMode:
      s.mDeltaMode = value;
      break;
    case kScopeShowGrid:
      s.mShowGrid = value;
      break;
    case kScopeShowPreFilterCurves:
      s.mShowPreFilterCurves = value;
      break;
    case kScopeShowMusicalNote:
      s.mShowMusicalNote = value;
      break;
    case kScopeCheatSheet:
      s.mCheatSheet = value;
      break;
    case kScopeCurveKind:
      s.mCurveKind = value;
      break;
    case kScopeFrequencyTracking:
      s.mFrequencyTracking = value;
      break;
    case kScopeSpectrogramMode:
      s.mSpectrogramMode = value;
      break;
    case kScopePredictivePost:
      s.mPredictivePost = value;
      break;
  }
}

// Max curve from mShowMax, smoothed and average curves from their flags.
void Nubrik::ScopeSetAnalyzerCurves()
{
  if (!mScope)
    return;
  mScope->mShowMaxCurve = mShowMax == 1;
  mScope->mShowSmoothedCurve = mShowSmoothedSpectrum == 1;
  mScope->mShowAverageCurve = mShowAverageSpectrum == 1;
}

// The five curve mirrors into the scope's curve flags.
void Nubrik::ScopeSetShowCurve()
{
  if (!mScope)
    return;
  const int mirrors[5] = {mShowCurveAll, mShowCurveLeft, mShowCurveRight, mShowCurveMid, mShowCurveSide};
  for (int i = 0; i < 5; ++i)
    mScope->mShowCurve[i] = mirrors[i];
}

// The analysers' arrays changed (resolution, sample rate): the scope copies
// them itself at the start of its next frame (TakeScopeFrame), so it only
// has to draw again.
void Nubrik::ScopeSetSpectra()
{
  if (!mScope)
    return;
  mScope->SetDirty(false);
}

// On: tooltips and mouse-over handling; off: tooltips only go.
void Nubrik::EditorSetTooltips(bool on)
{
  IGraphics* gui = GetGUI();
  if (!gui)
    return;
  gui->mEnableTooltips = on;
  if (on)
    gui->mHandleMouseOver = true;
}

// Each band's gain-reduction meter takes the mode, which selects its scale
// drawing, and is drawn again.
void Nubrik::EditorSetGRMeterMode(int mode)
{
  for (int b = 0; b < kNumBands; ++b)
  {
    if (auto* meter = dynamic_cast<IBitmapControlGRMeter*>(EditorControl(mBandControlIdx[b][kBandCtlGRMeter])))
    {
      meter->SetMeterMode(mode);
      meter->SetDirty(false);
    }
  }
}

IControl* Nubrik::EditorControl(int idx) const
{
  const IGraphics* gui = GetGUI();
  return gui && idx >= 0 ? gui->GetControl(idx) : nullptr;
}

void Nubrik::ApplyPendingLayout()
{
  if (!IsLayoutChangePending())
    return;
  WDL_MutexLock lock(&mMutex);
  if (mPendingLayout.mScopeSize.exchange(false, std::memory_order_relaxed))
    ApplyScopeSize();
  if (mPendingLayout.mGRMeterMode.exchange(false, std::memory_order_relaxed))
    EditorSetGRMeterMode(mGRMeterMode);
}
