/*
 * Below 0.5 it draws nothing and clicks land on the target area; otherwise clicks land on its own
 * rectangle and the switch draws.
 */
#include "gui/IBitmapOverlayControl.h"

namespace
{
constexpr double kOnFrom = 0.5;
}  // namespace

IBitmapOverlayControl::IBitmapOverlayControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap,
                                             const IRECT& targetArea)
  : ISwitchControl(plug, x, y, paramIdx, bitmap), mTargetArea(targetArea)
{
}

bool IBitmapOverlayControl::Draw(IGraphics* graphics)
{
  if (mValue < kOnFrom)
  {
    mTargetRECT = mTargetArea;
    return true;
  }
  mTargetRECT = mRECT;
  return ISwitchControl::Draw(graphics);
}
