#pragma once

#include "gui/ISwitchControl.h"

// A bitmap shown over a target area while the value is on. While it is
// off, the target area takes the clicks and nothing is drawn.
class IBitmapOverlayControl : public ISwitchControl
{
public:
  IBitmapOverlayControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap, const IRECT& targetArea);

  bool Draw(IGraphics* graphics) override;

private:
  IRECT mTargetArea;
};
