// What the editor calls in the plug-in: opening, resizing and the frame
// timer.
#include "plugin/NubrikEditor.h"

#include "gui/IGraphics.h"
#include "plugin/NubrikMainThread.h"

void NubrikEditor::ResizeToGUIScale(IGraphics* g)
{
  AssertMainThread();
  // The handler may set another scale on a host thread meanwhile: the pair
  // is taken once, under the mutex it writes under, and the rescale that
  // the resize calls back takes the editor's scale from this copy, so the
  // layout always fits the size. A newer scale stays pending.
  double sx, sy, refW, refH;
  mHost.TakeGUIScale(sx, sy);
  mHost.GetGUIReferenceSize(refW, refH);
  g->mGUIScaleX = sx;
  g->mGUIScaleY = sy;
  g->Resize(static_cast<int>(refW * sx), static_cast<int>(refH * sy), true);
}

void NubrikEditor::ApplyPendingResize()
{
  AssertMainThread();
  IGraphics* g = GetGUI();
  if (g && mHost.IsGUIResizeDue())
    ResizeToGUIScale(g);
}

void NubrikEditor::OnGUITimer()
{
  AssertMainThread();
  ApplyPendingResize();
  // What the handler changed of the layout on a host thread.
  ApplyPendingLayout();
  if (mHost.TakeMeterUpdateDue())
  {
    RedrawScope();
    UpdateMeterDisplay();
  }
}

void NubrikEditor::OnGUIOpen()
{
  AssertMainThread();
  IGraphics* g = GetGUI();
  // Always resized, also at the size it has: the controls only take the
  // GUI scale from the rescale that follows.
  if (g && mHost.EnableGUIResize())
    ResizeToGUIScale(g);
}

void NubrikEditor::OnGUIResize(bool keepControls)
{
  AssertMainThread();
  BuildGUI(GetGUI(), keepControls ? kRescaleGUI : kBuildGUI);
  ApplyScopeSize();
}
