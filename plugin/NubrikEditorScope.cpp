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
#include "plugin/NubrikEditor.h"

#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikMainThread.h"
#include "plugin/NubrikViewRules.h"

namespace
{
NubrikEditor& EditorOf(void* ctx)
{
  return *static_cast<NubrikEditor*>(ctx);
}

void RunAnalyzersCallback(void* ctx, IGraphics* /*graphics*/)
{
  EditorOf(ctx).OnScopeFrame();
}

double CurveResponseCallback(void* ctx, int channelMode, int band, int kind, double freqHz)
{
  return EditorOf(ctx).GetCurveResponse(channelMode, band, kind, freqHz);
}

void HoldBandDisplayCallback(void* ctx)
{
  EditorOf(ctx).HoldBandDisplay();
}

void ReleaseBandDisplayCallback(void* ctx)
{
  EditorOf(ctx).ReleaseBandDisplay();
}
}  // namespace

void NubrikEditor::WireScope(IScope* scope)
{
  AssertMainThread();
  mScope = scope;
  if (!scope)
    return;
  IScope& s = *scope;
  // The settings as the handler last left them, so that the scope agrees
  // with the parameters before the host first runs the handler.
  NubrikEditorMirrors mirrors;
  mHost.ReadEditorMirrors(mirrors);
  s.mCurveKind = mirrors.display[kScopeCurveKind];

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

  s.mAnalyzerMode = mirrors.analyzerMode;
  s.mTypeParam = kFilter_Type;
  s.mChannelParam = kFilter_Source;
  s.mSampleRate = mirrors.sampleRate;
  s.mRunAnalyzers = {RunAnalyzersCallback, this};
  s.mCurveResponse = {CurveResponseCallback, this};
  s.mHoldBandDisplay = {HoldBandDisplayCallback, this};
  s.mReleaseBandDisplay = {ReleaseBandDisplayCallback, this};

  NubrikScopeView view;
  mHost.ReadScopeView(view);
  WriteScopeView(view);
  ApplyScopeSettings(mirrors);
  TakeScopeFrame();
  s.ApplyStaleGeometry();
}

void NubrikEditor::ApplyScopeSettings(const NubrikEditorMirrors& m)
{
  ScopeSetFiltersOn(m.filtersOn);
  ScopeSetAnalyzerCurves(m.showMaxCurve, m.showSmoothedCurve, m.showAverageCurve);
  ScopeSetShowCurve(m.showCurve);
  for (int d = 0; d < kNumScopeDisplays; ++d)
    ScopeSetDisplay(static_cast<EScopeDisplay>(d), m.display[d]);
}

void NubrikEditor::OnScopeFrame()
{
  mHost.RunAnalyzers();
  TakeScopeFrame();
}

void NubrikEditor::TakeScopeFrame()
{
  AssertMainThread();
  if (!mScope)
    return;
  mHost.CopyScopeFrame(mScopeBands, mCurveSources);
  ApplyPublishedView();
  // The rate the copied bins were computed at comes with them.
  mHost.CopySpectra(*mScope);
  mScope->MarkGeometryStale();
}

double NubrikEditor::GetCurveResponse(int channelMode, int band, int kind, double freqHz) const
{
  return mCurveSources.Response(channelMode, band, kind, freqHz);
}

void NubrikEditor::HoldBandDisplay()
{
  AssertMainThread();
  mHost.HoldBandDisplay(mCurveSources);
}

void NubrikEditor::ReleaseBandDisplay()
{
  AssertMainThread();
  mHost.ReleaseBandDisplay();
}

void NubrikEditor::RedrawScope()
{
  AssertMainThread();
  if (IControl* scope = EditorControl(mScopeControlIdx))
    scope->SetDirty(true);
}
