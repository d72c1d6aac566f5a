#pragma once

#include "gui/IMouseMod.h"

// What the stock controls share in reading gestures: the axis a fader or
// knob works along, and the value step of one wheel notch.
enum EDirection
{
  kVertical = 0,
  kHorizontal = 1
};

constexpr double kWheelStep = 0.01;
// With Shift or Control.
constexpr double kFineWheelStep = 0.001;

inline double WheelStep(const IMouseMod* mod)
{
  return (mod && (mod->S || mod->C)) ? kFineWheelStep : kWheelStep;
}
