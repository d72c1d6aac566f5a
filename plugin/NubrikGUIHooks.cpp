// What the editor calls in the plug-in: opening, resizing, the frame timer,
// and the scope's callbacks.
#include "plugin/Nubrik.h"

#include "editor/IScope.h"
#include "gui/IControl.h"
#include "gui/IGraphics.h"

void Nubrik::ApplyPendingResize()
{
  IGraphics* g = GetGUI();
  if (!g || !mResizeEnabled || !mResizePending.exchange(false))
    return;
  g->Resize(static_cast<int>(mRefWidth * mScaleX), static_cast<int>(mRefHeight * mScaleY), true);
}

void Nubrik::OnGUITimer()
{
  ApplyPendingResize();
  if (mMeterUpdateDue.exchange(false, std::memory_order_relaxed))
  {
    RedrawScope();
    UpdateMeterDisplay();
  }
}

void Nubrik::OnGUIOpen()
{
  IGraphics* g = GetGUI();
  if (!g || mResizeEnabled)
    return;
  // Always resized, also at the size it has: the controls only take the
  // GUI scale from the rescale that follows.
  mResizePending = false;
  mResizeEnabled = true;
  g->Resize(static_cast<int>(mRefWidth * mScaleX), static_cast<int>(mRefHeight * mScaleY), true);
}

void Nubrik::OnGUIResize(bool keepControls)
{
  BuildGUI(GetGUI(), keepControls ? kRescaleGUI : kBuildGUI);
  ApplyScopeSize();
}

void Nubrik::RedrawScope()
{
  IGraphics* g = GetGUI();
  if (IControl* scope = g ? g->GetControl(mScopeControlIdx) : nullptr)
    scope->SetDirty(true);
}

void Nubrik::SetBandDisplayHold(bool hold)
{
  for (CDynamicEQBand& band : mBands)
    band.displayHold.store(hold ? 1 : 0, std::memory_order_relaxed);
}

void RunAnalyzersCallback(void* ctx, IGraphics*)
{
  auto* plug = static_cast<Nubrik*>(ctx);
  plug->RunAnalyzers();
  plug->CaptureCurveState();
}

double CurveResponseCallback(void* ctx, int channelMode, int band, int kind, double freqHz)
{
  return static_cast<const Nubrik*>(ctx)->GetCurveResponse(channelMode, band, kind, freqHz);
}

void HoldBandDisplayCallback(void* ctx)
{
  auto* plug = static_cast<Nubrik*>(ctx);
  plug->SetBandDisplayHold(true);
  plug->CaptureCurveState();
}

void ReleaseBandDisplayCallback(void* ctx)
{
  static_cast<Nubrik*>(ctx)->SetBandDisplayHold(false);
}
