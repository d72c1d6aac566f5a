#pragma once

#include "gui/IControl.h"

// An area that toggles its parameter between 0 and 1 on a click and draws
// nothing.
class IInvisibleSwitchControl : public IControl
{
public:
  IInvisibleSwitchControl(IPlugBase* plug, const IRECT& rect, int paramIdx);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;
};
