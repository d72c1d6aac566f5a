// Every call of the Audio Unit binding into the editor object lives here.
#include "framework/au/IPlugAU.h"

void IPlugAU::NotifyGraphicsParam(int paramIdx, double value)
{
  if (IPlugEditor* editor = GetEditor())
    editor->SetParameterFromPlug(paramIdx, value, false);
}

void IPlugAU::SetAllGraphicsDirty()
{
  // The restored preset's values are in the parameters already: the
  // controls only redraw, sending nothing back.
  if (IPlugEditor* editor = GetEditor())
    editor->SetAllControlsDirty(false);
}
