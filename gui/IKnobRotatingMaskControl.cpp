#include "gui/IKnobRotatingMaskControl.h"

#include "gui/IGraphics.h"

IKnobRotatingMaskControl::IKnobRotatingMaskControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& base,
                                                   const IBitmap& mask, const IBitmap& top, double minAngleDegrees,
                                                   double maxAngleDegrees, EDirection direction, double gearing)
  : IKnobControl(plug, IRECT(x, y, x + base.FrameWidth(), y + base.FrameHeight()), paramIdx, direction, gearing),
    mBase(base),
    mMask(mask),
    mTop(top),
    mMinAngle(minAngleDegrees),
    mMaxAngle(maxAngleDegrees)
{
}

double IKnobRotatingMaskControl::AngleDegrees() const
{
  return mMinAngle + mValue * (mMaxAngle - mMinAngle);
}

bool IKnobRotatingMaskControl::Draw(IGraphics* graphics)
{
  return graphics->DrawRotatedMask(&mBase, &mMask, &mTop, mRECT.L, mRECT.T, AngleDegrees(), &mBlend);
}
