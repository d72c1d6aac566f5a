/*
 * Steps a switch's normalised value by one bitmap frame per press and wraps at either end. The
 * band mode switch reuses the static step functions.
 */
#include "editor/ISwitchControl_Ext.h"

namespace
{
// A sum of steps may miss 1.0 by a rounding error.
constexpr double kLastStateLimit = 1.001;

double StateStep(int nFrames)
{
  // With four frames the step is 1/3, giving 0, 0.333, 0.667 and 1.0. With one frame or none the
  // step is a whole 1.0, so the value alternates between 0 and 1.
  return nFrames < 2 ? 1.0 : 1.0 / (nFrames - 1);
}
}  // namespace

ISwitchControl_Ext::ISwitchControl_Ext(IPlugBase* plug, int x, int y, int paramIdx,
                                       const IBitmap* bitmap)
  : IBitmapControlExt(plug, x, y, paramIdx, bitmap, IChannelBlend::kBlendNone)
{
}

double ISwitchControl_Ext::NextState(double v, int nFrames)
{
  v += StateStep(nFrames);
  // Three steps of 1/3 can add up to slightly over 1.0. The 1.001 limit keeps that sum as the last
  // state, and only the next step wraps to 0.
  return v > kLastStateLimit ? 0.0 : v;
}

double ISwitchControl_Ext::PreviousState(double v, int nFrames)
{
  v -= StateStep(nFrames);
  return v < 0.0 ? 1.0 : v;
}

void ISwitchControl_Ext::OnMouseDown(int, int, IMouseMod*)
{
  mValue = NextState(mValue, mBitmap.N);
  SetDirty(true);
}

void ISwitchControl_Ext::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  OnMouseDown(x, y, mod);
}
