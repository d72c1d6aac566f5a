/*
 * A button whose drags and wheel turns are reported to the plug-in as the command, while pressing
 * alone only holds mValue at 1 until release. The amount and the flag that names its source are
 * set just around SendCommand, and both flags are false again afterward.
 */
#include "editor/IDragButton.h"

#include "editor/EditorControlLayout.h"

IDragButton::IDragButton(IPlugBase* plug, int x, int y, const IBitmap* bitmap, int commandId,
                         int blendMethod)
  : IBitmapControlExt(plug, x, y, bitmap, blendMethod), mCommandId(commandId)
{
}

// Bound to no parameter, SetDirty only marks the button for drawing.
void IDragButton::OnMouseDown(int, int, IMouseMod*)
{
  mValue = 1.0;
  SetDirty(true);
}

void IDragButton::OnMouseUp(int, int, IMouseMod*)
{
  mValue = 0.0;
  SetDirty(true);
}

void IDragButton::OnMouseDrag(int, int, int, int dY, IMouseMod*)
{
  mInDrag = true;
  mAmount = dY;
  SendCommand(mPlug, mCommandId);
  mInDrag = false;
}

void IDragButton::OnMouseDblClick(int, int, IMouseMod*) {}

void IDragButton::OnMouseWheel(int, int, IMouseMod*, int d)
{
  mInWheel = true;
  // Unlike the slider's wheel amount, the delta is stored as it comes, without negation.
  mAmount = d;
  SendCommand(mPlug, mCommandId);
  mInWheel = false;
}
