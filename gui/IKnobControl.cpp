#include "gui/IKnobControl.h"

IKnobControl::IKnobControl(IPlugBase* plug, const IRECT& rect, int paramIdx, EDirection direction, double gearing)
  : IControl(plug, rect, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IKnobControl::OnMouseDrag(int, int, int dX, int dY, IMouseMod* mod)
{
  double gearing = mGearing;
  if (mod && (mod->S || mod->C))
    gearing *= kFineGearingFactor;
  // A knob without extent along its axis has nothing to measure a drag by.
  if (mDirection == kVertical)
  {
    if (mRECT.H() == 0)
      return;
    mValue = mValue + static_cast<double>(dY) / (mRECT.T - mRECT.B) / gearing;
  }
  else
  {
    if (mRECT.W() == 0)
      return;
    mValue = mValue + static_cast<double>(dX) / (mRECT.R - mRECT.L) / gearing;
  }
  SetDirty(true);
}

void IKnobControl::OnMouseWheel(int, int, IMouseMod* mod, int d)
{
  mValue = mValue + d * WheelStep(mod);
  SetDirty(true);
}

bool IKnobControl::Draw(IGraphics*)
{
  return true;
}
