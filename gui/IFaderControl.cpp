/*
 * Converts between the fader's normalised value and its handle position. GetHandleRECT places the
 * handle for drawing and for hit testing, and SnapToMouse turns a mouse position back into a
 * value. Presses, drags and wheel moves all end in SetDirty(true), which clamps the value and
 * sends it to the plug-in.
 */
#include "gui/IFaderControl.h"

#include "gui/IGraphics.h"

namespace
{
IRECT TrackRECT(int x, int y, int length, const IBitmap& handle, EDirection direction)
{
  if (direction == kVertical)
    return IRECT(x, y, x + handle.FrameWidth(), y + length);
  return IRECT(x, y, x + length, y + handle.FrameHeight());
}
}  // namespace

IFaderControl::IFaderControl(IPlugBase* plug, int x, int y, int length, int paramIdx, const IBitmap& handle,
                             EDirection direction, bool onlyHandle)
  : IControl(plug, TrackRECT(x, y, length, handle, direction), paramIdx),
    mLen(length),
    mHandleLen(direction == kVertical ? handle.FrameHeight() : handle.FrameWidth()),
    mBitmap(handle),
    mDirection(direction),
    mOnlyHandle(onlyHandle)
{
}

IRECT IFaderControl::GetHandleRECT(double value) const
{
  if (value < 0.0)
    value = mValue;
  const int travel = mLen - mHandleLen;
  if (mDirection == kVertical)
  {
    // Vertical travel is inverted so that 1 sits at the top. With a 100-pixel track and a 20-pixel
    // handle, travel is 80, and value 0.25 puts the handle (1 - 0.25) * 80 = 60 pixels below the
    // top.
    const int offs = static_cast<int>((1.0 - value) * travel);
    return IRECT(mRECT.L, mRECT.T + offs, mRECT.R, mRECT.T + offs + mHandleLen);
  }
  const int offs = static_cast<int>(value * travel);
  return IRECT(mRECT.L + offs, mRECT.T, mRECT.L + offs + mHandleLen, mRECT.B);
}

void IFaderControl::SnapToMouse(int x, int y)
{
  // A track no longer than the handle has no travel to map onto.
  const int travel = mLen - mHandleLen;
  if (travel <= 0)
    return;
  if (mDirection == kVertical)
    mValue = 1.0 - static_cast<double>(y - mRECT.T - mHandleLen / 2) / travel;
  else
    mValue = static_cast<double>(x - mRECT.L - mHandleLen / 2) / travel;
  SetDirty(true);
}

void IFaderControl::OnMouseDown(int x, int y, IMouseMod* mod)
{
  if (mod && mod->R)
  {
    PromptUserInput();
    return;
  }
  SnapToMouse(x, y);
}

void IFaderControl::OnMouseDrag(int x, int y, int, int, IMouseMod*)
{
  SnapToMouse(x, y);
}

void IFaderControl::OnMouseWheel(int, int, IMouseMod* mod, int d)
{
  // Each wheel notch adds WheelStep(mod). A sum past either end is left for SetDirty to clamp.
  mValue = mValue + d * WheelStep(mod);
  SetDirty(true);
}

bool IFaderControl::Draw(IGraphics* graphics)
{
  const IRECT handle = GetHandleRECT();
  // State 1 draws the bitmap's first frame.
  return graphics->DrawBitmapState(&mBitmap, &handle, 1, &mBlend);
}

bool IFaderControl::IsHit(int x, int y)
{
  if (mOnlyHandle)
    return GetHandleRECT().Contains(x, y);
  return IControl::IsHit(x, y);
}
