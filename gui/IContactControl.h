#pragma once

#include "gui/ISwitchControl.h"

// A momentary button: on while the mouse is down, back to 0 on release.
class IContactControl : public ISwitchControl
{
public:
  using ISwitchControl::ISwitchControl;

  void OnMouseUp(int x, int y, IMouseMod* mod) override;
};
