#pragma once

#include "gui/IBitmapControl.h"

// A bitmap that steps to its next frame on every click, wrapping to the
// first after the last.
class ISwitchControl : public IBitmapControl
{
public:
  using IBitmapControl::IBitmapControl;

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
};
