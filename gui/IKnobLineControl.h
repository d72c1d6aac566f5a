#pragma once

#include "gui/IColor.h"
#include "gui/IKnobControl.h"

// A knob drawn as one antialiased line from an inner to an outer radius
// about the rectangle's centre, at the angle of its value.
class IKnobLineControl : public IKnobControl
{
public:
  static constexpr float kDefaultMinAngle = -0.75f * 3.14159265f;
  static constexpr float kDefaultMaxAngle = 0.75f * 3.14159265f;

  // Angles in radians, 0 at 12 o'clock, clockwise; an outer radius of 0 is
  // half the rectangle's width.
  IKnobLineControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IColor* color, double innerRadius = 0.0,
                   double outerRadius = 0.0, float minAngle = kDefaultMinAngle, float maxAngle = kDefaultMaxAngle,
                   EDirection direction = kVertical, double gearing = kDefaultGearing);

  bool Draw(IGraphics* graphics) override;

  // The line's angle at the current value.
  float Angle() const;

private:
  IColor mColor;
  float mMinAngle;
  float mMaxAngle;
  float mInnerRadius;
  float mOuterRadius;
};
