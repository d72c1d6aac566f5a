#pragma once

#include "gui/ControlGestures.h"
#include "gui/IControl.h"

// A knob turned by dragging along its axis (up or right increases it) or by
// the wheel; the gearing slows the drag, ten times more with Shift or
// Control. It draws nothing itself.
class IKnobControl : public IControl
{
public:
  static constexpr double kDefaultGearing = 4.0;
  static constexpr double kFineGearingFactor = 10.0;

  IKnobControl(IPlugBase* plug, const IRECT& rect, int paramIdx, EDirection direction = kVertical,
               double gearing = kDefaultGearing);

  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool Draw(IGraphics* graphics) override;

protected:
  EDirection mDirection;
  double mGearing;
};
