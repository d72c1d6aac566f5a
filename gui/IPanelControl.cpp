#include "gui/IPanelControl.h"

IPanelControl::IPanelControl(IPlugBase* plug, const IRECT& rect, const IColor* color)
  : IControl(plug, rect, -1, IChannelBlend(IChannelBlend::kBlendNone, 1.0f)),
    mColor(color ? *color : kColorBlack)
{
}

// The fill of mRECT in mColor comes with the drawing operations.
bool IPanelControl::Draw(IGraphics*)
{
  return true;
}
