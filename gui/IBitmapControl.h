#pragma once

#include "gui/IBitmap.h"
#include "gui/IControl.h"

// A bitmap showing the frame that matches the control's value.
class IBitmapControl : public IControl
{
public:
  // At (x, y) with the size of one frame.
  IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap,
                 IChannelBlend::EBlendMethod blend = IChannelBlend::kBlendNone);

  bool Draw(IGraphics* graphics) override;

  // The frame (1 .. n) that shows a value: the nearest of n evenly spread
  // ones; 1 when there are fewer than two.
  static int FrameOfValue(double value, int n);
  // The value of choice idx of n (0 .. n - 1); 0 when there are fewer than
  // two.
  static double ValueOfIndex(int idx, int n);

  IBitmap mBitmap;
};
