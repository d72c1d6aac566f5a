#pragma once

#include "gui/ISwitchControl.h"

#include <vector>

// A switch whose frame is chosen by where it is clicked: its rectangle is
// cut into one part per frame, side by side or stacked.
class ISwitchFramesControl : public ISwitchControl
{
public:
  ISwitchFramesControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap& bitmap,
                       bool imagesAreHorizontal = false,
                       IChannelBlend::EBlendMethod blend = IChannelBlend::kBlendNone);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;

  const std::vector<IRECT>& FrameRECTs() const { return mRECTs; }

private:
  std::vector<IRECT> mRECTs;
};
