#pragma once

#include "gui/ISwitchControl.h"

// A switch whose click asks for the value (a menu of the parameter's
// texts) instead of stepping. Like every control it prompts only once its
// prompt is enabled (DisablePrompt(false)).
class ISwitchPopUpControl : public ISwitchControl
{
public:
  using ISwitchControl::ISwitchControl;

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
};
