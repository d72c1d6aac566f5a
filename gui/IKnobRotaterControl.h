#pragma once

#include "gui/IBitmap.h"
#include "gui/IKnobControl.h"

// A knob drawn as its bitmap turned to the angle of its value.
class IKnobRotaterControl : public IKnobControl
{
public:
  // At (x, y) with the bitmap's frame size; angles in radians, clockwise;
  // the image turns about its centre moved down by yOffsetZeroDeg.
  IKnobRotaterControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap, double minAngle,
                      double maxAngle, int yOffsetZeroDeg = 0, EDirection direction = kVertical,
                      double gearing = kDefaultGearing);

  bool Draw(IGraphics* graphics) override;

  double Angle() const;

private:
  IBitmap mBitmap;
  double mMinAngle;
  double mMaxAngle;
  int mYOffset;
};
