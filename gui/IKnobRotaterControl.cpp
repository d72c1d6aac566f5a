#include "gui/IKnobRotaterControl.h"

#include "gui/IGraphics.h"

IKnobRotaterControl::IKnobRotaterControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap,
                                         double minAngle, double maxAngle, int yOffsetZeroDeg, EDirection direction,
                                         double gearing)
  : IKnobControl(plug, IRECT(x, y, x + bitmap.FrameWidth(), y + bitmap.FrameHeight()), paramIdx, direction, gearing),
    mBitmap(bitmap),
    mMinAngle(minAngle),
    mMaxAngle(maxAngle),
    mYOffset(yOffsetZeroDeg)
{
}

double IKnobRotaterControl::Angle() const
{
  return mMinAngle + mValue * (mMaxAngle - mMinAngle);
}

bool IKnobRotaterControl::Draw(IGraphics* graphics)
{
  const int cx = (mRECT.L + mRECT.R) / 2;
  const int cy = (mRECT.T + mRECT.B) / 2;
  return graphics->DrawRotatedBitmap(&mBitmap, cx, cy, Angle(), mYOffset, &mBlend);
}
