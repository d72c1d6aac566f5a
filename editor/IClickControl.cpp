/*
 * A push button: mValue is 1 while the button is held and 0 after release, and each press,
 * including the second click of a double click, sends the command.
 */
#include "editor/IClickControl.h"

#include "editor/EditorControlLayout.h"

IClickControl::IClickControl(IPlugBase* plug, int x, int y, int commandId, const IBitmap* bitmap)
  : IBitmapControlExt(plug, x, y, bitmap), mCommandId(commandId)
{
}

void IClickControl::OnMouseDown(int, int, IMouseMod*)
{
  mValue = 1.0;
  SendCommand(mPlug, mCommandId);
  SetDirty(false);
}

void IClickControl::OnMouseUp(int, int, IMouseMod*)
{
  mValue = 0.0;
  SetDirty(false);
}

void IClickControl::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  OnMouseDown(x, y, mod);
}
