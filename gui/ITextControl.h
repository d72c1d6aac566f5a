#pragma once

#include "gui/ITextHolderControl.h"

// A text in a style, without a parameter; the plug-in replaces it with
// SetTextFromPlug.
class ITextControl : public ITextHolderControl
{
public:
  // A null style keeps the default one; a null text is "".
  ITextControl(IPlugBase* plug, const IRECT& rect, const IText* style, const char* text = "");

  bool Draw(IGraphics* graphics) override;
};
