/*
 * Draws a parameterless panel: its rectangle is filled with one colour, passed through the
 * control's blend (none, weight 1).
 */
#include "gui/IPanelControl.h"

#include "gui/IGraphics.h"

IPanelControl::IPanelControl(IPlugBase* plug, const IRECT& rect, const IColor* color)
  : IControl(plug, rect, -1, IChannelBlend(IChannelBlend::kBlendNone, 1.0f)),
    mColor(color ? *color : kColorBlack)
{
}

bool IPanelControl::Draw(IGraphics* graphics)
{
  graphics->FillIRect(&mColor, &mRECT, &mBlend);
  return true;
}
