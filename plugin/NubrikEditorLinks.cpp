// Every write from the plug-in into the scope or the editor's controls. The
// scope is only known by name here: each write does nothing until the
// editor exists, and the editor code fills the bodies in.
#include "plugin/Nubrik.h"

#include "editor/IBitmapControlGRMeter.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikControlSlots.h"

// mScopeView whole into the scope, then its handle rectangles.
void Nubrik::ScopeSetView()
{
  if (!mScope)
    return;
}

void Nubrik::ScopeUpdateHandleRects()
{
  if (!mScope)
    return;
}

void Nubrik::ScopeSetFiltersOn(int /*on*/)
{
  if (!mScope)
    return;
}

void Nubrik::ScopeSetAnalyzerMode(int /*mode*/)
{
  if (!mScope)
    return;
}

void Nubrik::ScopeSetDisplay(EScopeDisplay /*which*/, int /*value*/)
{
  if (!mScope)
    return;
}

// Max curve from mShowMax, smoothed and average curves from their flags.
void Nubrik::ScopeSetAnalyzerCurves()
{
  if (!mScope)
    return;
}

// The five curve mirrors into the scope's curve flags.
void Nubrik::ScopeSetShowCurve()
{
  if (!mScope)
    return;
}

// mPreSpectra, mSideChainSpectra and mPostSpectra (and the bin sets) into the scope.
void Nubrik::ScopeSetSpectra()
{
  if (!mScope)
    return;
}

// Normal or large-scope layout.
void Nubrik::ApplyScopeSize()
{
  if (!mScope)
    return;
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
