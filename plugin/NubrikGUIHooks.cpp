// What the editor calls in the plug-in: opening, resizing and the frame
// timer.
#include "plugin/Nubrik.h"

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
  // What the handler changed of the layout on a host thread.
  ApplyPendingLayout();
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
