#pragma once

#include "editor/IKnobControlExt.h"

// A value bar whose wheel moves the plain value on a grid of steps (without
// modifier, with Shift, with Control): the value is first snapped to the
// grid, then moved by whole steps. The plug-in's handler takes a wheel turn
// here for a mouse edit.
class IParameterButton_ColoredBarStepped : public IKnobControlExt
{
public:
  // The int after gearing is not used.
  IParameterButton_ColoredBarStepped(IPlugBase* plug, int x, int y, int paramIdx,
                                     const IBitmap* background, const IText* style,
                                     const IColor& barColor, bool drawBar, bool compact,
                                     bool ratioDisplay, int dragAxis, double gearing, int,
                                     double wheelStep, double wheelStepFine,
                                     double wheelStepCoarse);

  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;

  // The plain value d wheel steps with these keys move v to.
  double WheelTarget(double v, const IMouseMod& mod, int d) const;

  double GetWheelStep() const { return mWheelStep; }
  double GetWheelStepFine() const { return mWheelStepFine; }
  double GetWheelStepCoarse() const { return mWheelStepCoarse; }

protected:
  double mWheelStep;
  double mWheelStepFine;    // with Shift
  double mWheelStepCoarse;  // with Control
};
