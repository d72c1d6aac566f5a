/*
 * Draws the bitmap frame that matches the control's value and maps between values and frame or
 * choice indices.
 */
#include "gui/IBitmapControl.h"

#include "gui/IGraphics.h"

#include <algorithm>

IBitmapControl::IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap,
                               IChannelBlend::EBlendMethod blend)
  : IControl(plug, IRECT(x, y, x + bitmap.FrameWidth(), y + bitmap.FrameHeight()), paramIdx,
             IChannelBlend(blend)),
    mBitmap(bitmap)
{
}

bool IBitmapControl::Draw(IGraphics* graphics)
{
  return graphics->DrawBitmapState(&mBitmap, &mRECT, FrameOfValue(mValue, mBitmap.N), &mBlend);
}

int IBitmapControl::FrameOfValue(double value, int n)
{
  if (n < 2)
    return 1;
  // With n = 5 and value 0.6 this gives 1 + int(2.4 + 0.5) = 3; the clamp keeps values outside
  // 0..1 on the first or last frame.
  return std::clamp(1 + static_cast<int>(value * (n - 1) + 0.5), 1, n);
}

double IBitmapControl::ValueOfIndex(int idx, int n)
{
  // For example, choice 2 of 5 gives 0.5.
  return n < 2 ? 0.0 : static_cast<double>(idx) / (n - 1);
}
