// GUI scaling: every resizable control takes the new scale and recomputes
// its rectangles from its unscaled layout.
#include "gui/IGraphics.h"

#include "gui/IControl.h"

void IGraphics::RescaleControls(int refWidth, int refHeight, double sx, double sy)
{
  // A control's own rescale may reach back here; that call changes nothing.
  if (mRescaling)
    return;
  mRescaling = true;
  for (int i = 0; i < NControls(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (!c->mResizable)
      continue;
    c->mRefWidth = refWidth;
    c->mRefHeight = refHeight;
    c->mScaleX = sx;
    c->mScaleY = sy;
    c->Rescale(sx, sy);
    c->SetTargetAndDrawRECTs(c->mRECTResize.GetResizedRECT(c));
    c->SetDirty(false);
  }
  mRescaling = false;
}
