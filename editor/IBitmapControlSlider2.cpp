/*
 * Draws a horizontal line across the bitmap's width at the row given by the control's value, and
 * reports presses, drags and wheel turns to the plug-in as the control's command. Each handler
 * stores the position or the wheel amount, then raises its flag only while SendCommand runs. The
 * plug-in's handler can therefore tell which source fired, and the flag is false again for any
 * later command.
 */
#include "editor/IBitmapControlSlider2.h"

#include "editor/EditorControlLayout.h"
#include "gui/IGraphics.h"

IBitmapControlSlider2::IBitmapControlSlider2(IPlugBase* plug, int x, int y,
                                             const IBitmap* bitmap, int commandId,
                                             const IColor& lineColor)
  : IBitmapControlExt(plug, x, y, bitmap), mCommandId(commandId), mLineColor(lineColor)
{
}

void IBitmapControlSlider2::OnMouseDown(int x, int y, IMouseMod* mod)
{
  if (mod && mod->L && mod->A)
    y = mRECT.T;
  OnMouseDrag(x, y, 0, 0, mod);
}

void IBitmapControlSlider2::OnMouseDrag(int, int y, int, int, IMouseMod*)
{
  mPosition = PositionOf(y);
  mInDrag = true;
  SendCommand(mPlug, mCommandId);
  mInDrag = false;
}

void IBitmapControlSlider2::OnMouseDblClick(int, int, IMouseMod*) {}

void IBitmapControlSlider2::OnMouseWheel(int, int, IMouseMod*, int d)
{
  mWheelAmount = -d;
  mInWheel = true;
  SendCommand(mPlug, mCommandId);
  mInWheel = false;
}

double IBitmapControlSlider2::PositionOf(int y) const
{
  // For example, a top of 100 and a bitmap height of 50 give 0.5 for y 125 and -0.2 for y 90.
  return static_cast<double>(y - mRECT.T) / mBitmap.H;
}

int IBitmapControlSlider2::LineY() const
{
  // For example, with a top of 100 and a height of 50, a value of 0.5 gives row 125, and a value
  // of 1 gives row 150, which is the row just below the bitmap.
  return mRECT.T + static_cast<int>(mBitmap.H * mValue);
}

IRECT IBitmapControlSlider2::GetDrawArea() const
{
  return mRECT.Union(IRECT(mRECT.L, mRECT.T, mRECT.L + mBitmap.W, mRECT.T + mBitmap.H + 1));
}

bool IBitmapControlSlider2::Draw(IGraphics* graphics)
{
  const float y = static_cast<float>(LineY());
  return graphics->DrawLine(&mLineColor, &mBlend, true, static_cast<float>(mRECT.L), y,
                            static_cast<float>(mRECT.L + mBitmap.W - 1), y);
}
