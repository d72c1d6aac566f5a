#pragma once

#include "gui/ITextHolderControl.h"

// A text read-out that follows the GUI scale. Until the first rescale it
// draws one point smaller than its style; every rescale sizes the style
// from the 100 % copy.
class ITextControlExt : public ITextHolderControl
{
public:
  // r gives the layout: left, top, width and height. A null text shows
  // nothing.
  ITextControlExt(IPlugBase* plug, IRECT r, const IText* style, const char* text);

  void Rescale(double sx, double sy) override;
  bool Draw(IGraphics* graphics) override;

  const IText& GetTextUnscaled() const { return mTextUnscaled; }

protected:
  // Draws the text in the style; nothing for an empty text.
  bool DrawTextIn(IGraphics* graphics, IText* style);

  IText mTextUnscaled;
};
