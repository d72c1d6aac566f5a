#pragma once

#include "gui/IBitmap.h"
#include "gui/IKnobControl.h"

// A knob drawn as the frame of its value from a stack of frames.
class IKnobMultiControl : public IKnobControl
{
public:
  // At (x, y) with one frame's size.
  IKnobMultiControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap,
                    EDirection direction = kVertical, double gearing = kDefaultGearing);

  bool Draw(IGraphics* graphics) override;

private:
  IBitmap mBitmap;
};
