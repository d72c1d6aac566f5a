#pragma once

#include "gui/ControlGestures.h"
#include "gui/IBitmap.h"
#include "gui/IControl.h"

// A handle bitmap sliding along a track of the given length: up (vertical)
// or right (horizontal) is 1.
class IFaderControl : public IControl
{
public:
  // The track starts at (x, y); it is as wide (vertical) or as high
  // (horizontal) as the handle's frame. With onlyHandle only the handle is
  // hit.
  IFaderControl(IPlugBase* plug, int x, int y, int length, int paramIdx, const IBitmap& handle,
                EDirection direction = kVertical, bool onlyHandle = false);

  // A right click prompts; a left click moves the handle to the mouse.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool Draw(IGraphics* graphics) override;
  bool IsHit(int x, int y) override;
  // Centres the handle on the mouse along the track.
  virtual void SnapToMouse(int x, int y);

  // The handle's rectangle at value (the current value when negative).
  IRECT GetHandleRECT(double value = -1.0) const;

private:
  int mLen;
  int mHandleLen;
  IBitmap mBitmap;
  EDirection mDirection;
  bool mOnlyHandle;
};
