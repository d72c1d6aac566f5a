#include "gui/IInvisibleSwitchControl.h"

IInvisibleSwitchControl::IInvisibleSwitchControl(IPlugBase* plug, const IRECT& rect, int paramIdx)
  : IControl(plug, rect, paramIdx, IChannelBlend(IChannelBlend::kBlendClobber))
{
}

void IInvisibleSwitchControl::OnMouseDown(int, int, IMouseMod*)
{
  mValue = mValue >= 0.5 ? 0.0 : 1.0;
  SetDirty(true);
}

bool IInvisibleSwitchControl::Draw(IGraphics*)
{
  return true;
}
