/*
 * On release the value returns to 0 and is pushed to the plug-in.
 */
#include "gui/IContactControl.h"

void IContactControl::OnMouseUp(int, int, IMouseMod*)
{
  mValue = 0.0;
  SetDirty(true);
}
