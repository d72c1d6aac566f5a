#pragma once

#include "editor/IBitmapControlExt.h"

// A parameter switch that steps through its bitmap's frames: every press
// (any button, any modifiers, and the second press of a double click) moves
// to the next state, wrapping from the last to the first.
class ISwitchControl_Ext : public IBitmapControlExt
{
public:
  ISwitchControl_Ext(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;

  // The state after v (normalised) for an image of nFrames frames:
  // 1 / (nFrames - 1) further (a whole 1.0 with fewer than two frames),
  // back to 0 above the last.
  static double NextState(double v, int nFrames);
  // The state before v, wrapping below 0 to the last.
  static double PreviousState(double v, int nFrames);
};
