#pragma once

#include "gui/IColor.h"
#include "gui/IControl.h"

// A plain coloured area without a parameter: the editor's background.
class IPanelControl : public IControl
{
public:
  // A null colour gives black.
  IPanelControl(IPlugBase* plug, const IRECT& rect, const IColor* color);

  bool Draw(IGraphics* graphics) override;

  IColor mColor;
};
