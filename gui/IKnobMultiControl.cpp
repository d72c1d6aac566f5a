#include "gui/IKnobMultiControl.h"

#include "gui/IBitmapControl.h"
#include "gui/IGraphics.h"

IKnobMultiControl::IKnobMultiControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap,
                                     EDirection direction, double gearing)
  : IKnobControl(plug, IRECT(x, y, x + bitmap.FrameWidth(), y + bitmap.FrameHeight()), paramIdx, direction, gearing),
    mBitmap(bitmap)
{
}

bool IKnobMultiControl::Draw(IGraphics* graphics)
{
  return graphics->DrawBitmapState(&mBitmap, &mRECT, IBitmapControl::FrameOfValue(mValue, mBitmap.N), &mBlend);
}
