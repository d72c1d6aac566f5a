/*
 * Implements the level bar. It keeps the background as loaded beside a scaled copy and rescales
 * both together with the strip. Each draw lays the background over the whole rectangle and then
 * the filled part of the strip, and keeps that rectangle for GetLastFillRECT.
 */
#include "editor/IBitmapControlClick1.h"

#include "editor/EditorControlLayout.h"
#include "gui/IGraphics.h"

IBitmapControlClick1::IBitmapControlClick1(IPlugBase* plug, int x, int y, const IBitmap* strip,
                                           int commandId, const IBitmap* background,
                                           bool fromBottom)
  : IBitmapControlExt(plug, x, y, strip),
    mCommandId(commandId),
    mBackground(*background),
    mFromBottom(fromBottom),
    mBackgroundUnscaled(*background)
{
}

void IBitmapControlClick1::Rescale(double sx, double sy)
{
  IBitmapControlExt::Rescale(sx, sy);
  mBackground = RescaledBitmap(EditorOf(mPlug), mBackgroundUnscaled, sx, sy);
}

void IBitmapControlClick1::OnMouseDown(int, int, IMouseMod*)
{
  SendCommand(mPlug, mCommandId);
}

IRECT IBitmapControlClick1::FillRECT(int* srcY) const
{
  const int L = mRECT.L;
  const int T = mRECT.T;
  const int W = mBitmap.W;
  const int H = mBitmap.H;
  if (mFromBottom)
  {
    // From the bottom, the top d rows stay empty: with H 200 and value 0.75, d = 50, so rows 50 ..
    // 200 are drawn from source row 50, which keeps the strip in line with the background.
    const int d = static_cast<int>(H * (1.0 - mValue));
    *srcY = d;
    return IRECT(L, T + d, L + W, T + H);
  }
  *srcY = 0;
  // From the top, the fill runs from the strip's row 0 down to trunc(H x value).
  return IRECT(L, T, L + W, T + static_cast<int>(H * mValue));
}

bool IBitmapControlClick1::Draw(IGraphics* graphics)
{
  graphics->DrawBitmap(&mBackground, &mRECT, 0, 0, &mBlend);
  int srcY = 0;
  mFillRECT = FillRECT(&srcY);
  graphics->DrawBitmap(&mBitmap, &mFillRECT, 0, srcY, &mBlend);
  return true;
}
