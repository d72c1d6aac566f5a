#pragma once

#include "gui/ControlGestures.h"
#include "gui/IBitmap.h"
#include "gui/IControl.h"

#include <vector>

// A row or column of buttons of which one is on: button i stands for the
// value i / (n - 1). The bitmap holds a button's off frame (1) and on
// frame (2).
class IRadioButtonsControl : public IControl
{
public:
  // The buttons, one frame's size each, spread over rect with equal gaps
  // between them, from the near end or, reversed, from the far end.
  IRadioButtonsControl(IPlugBase* plug, const IRECT& rect, int paramIdx, int nButtons, const IBitmap& bitmap,
                       EDirection direction = kVertical, bool reverse = false);

  // A right click prompts; a left click on a button picks it.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;

  const std::vector<IRECT>& ButtonRECTs() const { return mRECTs; }
  // The button that is on for the current value.
  int ActiveButton() const;

private:
  std::vector<IRECT> mRECTs;
  IBitmap mBitmap;
};
