// What the editor calls in the plug-in: opening, resizing and the frame
// timer.
#include "plugin/Nubrik.h"

#include "gui/IGraphics.h"

void Nubrik::ResizeToGUIScale(IGraphics* g)
{
  // The handler may set another scale on a host thread meanwhile: the pair
  // is taken once, under the mutex it writes under, and the rescale that
  // the resize calls back takes the editor's scale from this copy, so the
  // layout always fits the size. A newer scale stays pending.
  double sx, sy;
  {
    WDL_MutexLock lock(&mMutex);
    mResizePending = false;
    sx = mScaleX;
    sy = mScaleY;
  }
  g->mGUIScaleX = sx;
  g->mGUIScaleY = sy;
  g->Resize(static_cast<int>(mRefWidth * sx), static_cast<int>(mRefHeight * sy), true);
}

void Nubrik::ApplyPendingResize()
{
  IGraphics* g = GetGUI();
  if (g && mResizeEnabled && mResizePending.load())
    ResizeToGUIScale(g);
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
  mResizeEnabled = true;
  ResizeToGUIScale(g);
}

void Nubrik::OnGUIResize(bool keepControls)
{
  BuildGUI(GetGUI(), keepControls ? kRescaleGUI : kBuildGUI);
  ApplyScopeSize();
}
