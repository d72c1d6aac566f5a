// Every call of the Audio Unit binding into the editor object lives here.
#include "framework/au/IPlugAU.h"

#include "gui/IGraphics.h"

void IPlugAU::NotifyGraphicsParam(int paramIdx, double value)
{
  if (IGraphics* gui = GetGUI())
    gui->SetParameterFromPlug(paramIdx, value, false);
}

void IPlugAU::SetAllGraphicsDirty()
{
  if (IGraphics* gui = GetGUI())
    gui->SetAllControlsDirty();
}
