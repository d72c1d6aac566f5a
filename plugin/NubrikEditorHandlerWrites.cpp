// The editor half's side of the handler: every write from the plug-in into
// the scope or the editor's controls, each doing nothing until the editor
// exists, and the timer's turn at what the handler left pending.
#include "plugin/NubrikEditor.h"

#include "editor/IBitmapControlGRMeter.h"
#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikControlSlots.h"
#include "plugin/NubrikMainThread.h"
#include "plugin/NubrikViewRules.h"

// The handler runs on any thread and the scope's view fields are read while
// it draws, so only the main thread writes them, and always the whole
// record; a host thread publishes the record (it stays in the plug-in,
// under its mutex) for the main thread's next frame or timer tick. The
// handle geometry is only marked stale for the main thread to recompute.
void NubrikEditor::ScopeSetView(const NubrikScopeView& view)
{
  if (!mScope)
    return;
  if (IsMainThread())
  {
    mPendingLayout.mView.store(false, std::memory_order_relaxed);
    WriteScopeView(view);
  }
  else
  {
    mPendingLayout.mView.store(true, std::memory_order_relaxed);
    mScope->MarkGeometryStale();
  }
}

void NubrikEditor::ApplyPublishedView()
{
  if (!mScope || !mPendingLayout.mView.exchange(false, std::memory_order_relaxed))
    return;
  NubrikScopeView view;
  mHost.ReadScopeView(view);
  WriteScopeView(view);
}

void NubrikEditor::WriteScopeView(const NubrikScopeView& v)
{
  AssertMainThread();
  IScope& s = *mScope;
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

void NubrikEditor::ScopeUpdateHandleRects()
{
  if (!mScope)
    return;
  mScope->MarkGeometryStale();
}

void NubrikEditor::ScopeSetFiltersOn(int on)
{
  if (!mScope)
    return;
  mScope->mFiltersOn = on;
}

void NubrikEditor::ScopeSetAnalyzerMode(int mode)
{
  if (!mScope)
    return;
  mScope->mAnalyzerMode = mode;
}

void NubrikEditor::ScopeSetDisplay(EScopeDisplay which, int value)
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
    case kNumScopeDisplays:
      break;
  }
}

void NubrikEditor::ScopeSetAnalyzerCurves(bool showMax, bool showSmoothed, bool showAverage)
{
  if (!mScope)
    return;
  mScope->mShowMaxCurve = showMax;
  mScope->mShowSmoothedCurve = showSmoothed;
  mScope->mShowAverageCurve = showAverage;
}

void NubrikEditor::ScopeSetShowCurve(const int (&curves)[5])
{
  if (!mScope)
    return;
  for (int i = 0; i < 5; ++i)
    mScope->mShowCurve[i] = curves[i];
}

// The analysers' arrays changed (resolution, sample rate): the scope copies
// them itself at the start of its next frame (TakeScopeFrame), so it only
// has to draw again.
void NubrikEditor::ScopeSetSpectra()
{
  if (!mScope)
    return;
  mScope->SetDirty(false);
}

// On: tooltips and mouse-over handling; off: tooltips only go.
void NubrikEditor::EditorSetTooltips(bool on)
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
void NubrikEditor::EditorSetGRMeterMode(int mode)
{
  AssertMainThread();
  for (int b = 0; b < kNumBands; ++b)
  {
    if (auto* meter = dynamic_cast<IBitmapControlGRMeter*>(EditorControl(mBandControlIdx[b][kBandCtlGRMeter])))
    {
      meter->SetMeterMode(mode);
      meter->SetDirty(false);
    }
  }
}

void NubrikEditor::ApplyPendingLayout()
{
  AssertMainThread();
  ApplyPublishedView();
  if (mPendingLayout.mScopeSize.exchange(false, std::memory_order_relaxed))
    ApplyScopeSize();
  if (mPendingLayout.mGRMeterMode.exchange(false, std::memory_order_relaxed))
  {
    NubrikEditorMirrors mirrors;
    mHost.ReadEditorMirrors(mirrors);
    EditorSetGRMeterMode(mirrors.grMeterMode);
  }
}
