#pragma once

#include "gui/IBitmap.h"
#include "gui/IKnobControl.h"

// A knob drawn from three images: a fixed base, and a mask and a top
// turned to the angle of its value.
class IKnobRotatingMaskControl : public IKnobControl
{
public:
  // At (x, y) with the base's frame size; angles in degrees, clockwise.
  IKnobRotatingMaskControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& base, const IBitmap& mask,
                           const IBitmap& top, double minAngleDegrees, double maxAngleDegrees,
                           EDirection direction = kVertical, double gearing = kDefaultGearing);

  bool Draw(IGraphics* graphics) override;

  double AngleDegrees() const;

private:
  IBitmap mBase;
  IBitmap mMask;
  IBitmap mTop;
  double mMinAngle;
  double mMaxAngle;
};
