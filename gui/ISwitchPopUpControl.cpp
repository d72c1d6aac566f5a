/*
 * A click asks for the value instead of stepping, then redraws.
 */
#include "gui/ISwitchPopUpControl.h"

void ISwitchPopUpControl::OnMouseDown(int, int, IMouseMod*)
{
  PromptUserInput();
  SetDirty(true);
}
