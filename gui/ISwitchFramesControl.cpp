/*
 * Makes a switch that picks its frame by where it is clicked. The constructor cuts the rectangle
 * into equal parts, one per frame, and a click sets the value of the part it hits.
 */
#include "gui/ISwitchFramesControl.h"

ISwitchFramesControl::ISwitchFramesControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap,
                                           bool imagesAreHorizontal, IChannelBlend::EBlendMethod blend)
  : ISwitchControl(plug, x, y, paramIdx, bitmap, blend)
{
  mDisablePrompt = false;
  // At least one part, so the width and height divisions below never divide by zero.
  const int n = mBitmap.N < 1 ? 1 : mBitmap.N;
  const int w = mRECT.W() / n;
  const int h = mRECT.H() / n;
  for (int i = 0; i < n; ++i)
  {
    if (imagesAreHorizontal)
      mRECTs.emplace_back(mRECT.L + i * w, mRECT.T, mRECT.L + (i + 1) * w, mRECT.B);
    else
      mRECTs.emplace_back(mRECT.L, mRECT.T + i * h, mRECT.R, mRECT.T + (i + 1) * h);
  }
}

void ISwitchFramesControl::OnMouseDown(int x, int y, IMouseMod*)
{
  const int n = static_cast<int>(mRECTs.size());
  for (int i = 0; i < n; ++i)
  {
    if (mRECTs[static_cast<size_t>(i)].Contains(x, y))
    {
      mValue = ValueOfIndex(i, n);
      break;
    }
  }
  SetDirty(true);
}
