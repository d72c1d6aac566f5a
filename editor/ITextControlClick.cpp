/*
 * Sends the control's command on any press. When grayed, it draws through a copy of its style with
 * the alpha halved.
 */
#include "editor/ITextControlClick.h"

#include "editor/EditorControlLayout.h"

ITextControlClick::ITextControlClick(IPlugBase* plug, IRECT r, const IText* style,
                                     const char* text, int commandId)
  : ITextControlExt(plug, r, style, text), mCommandId(commandId)
{
}

void ITextControlClick::OnMouseDown(int, int, IMouseMod*)
{
  SendCommand(mPlug, mCommandId);
}

IText ITextControlClick::DrawnStyle() const
{
  IText style = mText;
  // Only the copy is faded, so mText keeps its full alpha for when the control is no longer
  // grayed.
  if (mGrayed)
    style.mColor.A /= 2;
  return style;
}

bool ITextControlClick::Draw(IGraphics* graphics)
{
  if (!mGrayed)
    return DrawTextIn(graphics, &mText);
  IText faded = DrawnStyle();
  return DrawTextIn(graphics, &faded);
}
