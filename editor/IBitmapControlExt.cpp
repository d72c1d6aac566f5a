/*
 * Implements the scalable bitmap base. The constructors size the control to one frame and keep two
 * copies of the image. Each rescale rebuilds the drawn copy from the loaded one, so repeated
 * rescales never resample an image that was already resampled.
 */
#include "editor/IBitmapControlExt.h"

#include "editor/EditorControlLayout.h"
#include "gui/IGraphics.h"

// Delegates with parameter index -1, so the control is bound to no parameter.
IBitmapControlExt::IBitmapControlExt(IPlugBase* plug, int x, int y, const IBitmap* bitmap,
                                     int blendMethod)
  : IBitmapControlExt(plug, x, y, -1, bitmap, blendMethod)
{
}

IBitmapControlExt::IBitmapControlExt(IPlugBase* plug, int x, int y, int paramIdx,
                                     const IBitmap* bitmap, int blendMethod)
  : IControl(plug, paramIdx, IChannelBlend(blendMethod), FrameLayout(x, y, *bitmap)),
    mBitmap(*bitmap),
    mBitmapUnscaled(*bitmap)
{
}

void IBitmapControlExt::Rescale(double sx, double sy)
{
  IResize::Rescale(sx, sy);
  mBitmap = RescaledBitmap(EditorOf(mPlug), mBitmapUnscaled, sx, sy);
}

int IBitmapControlExt::Frame() const
{
  return FrameOfValue(mBitmap.N, mValue);
}

bool IBitmapControlExt::Draw(IGraphics* graphics)
{
  return graphics->DrawBitmapState(&mBitmap, &mRECT, Frame(), &mBlend);
}
