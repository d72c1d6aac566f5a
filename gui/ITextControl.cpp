/*
 * A fixed text label: it copies the style and text it is given, and draws the text only when it is
 * not empty.
 */
#include "gui/ITextControl.h"

#include "gui/IGraphics.h"

ITextControl::ITextControl(IPlugBase* plug, const IRECT& rect, const IText* style, const char* text)
  : ITextHolderControl(plug, rect, -1, IChannelBlend(IChannelBlend::kBlendNone))
{
  if (style)
    mText = *style;
  mStr.Set(text ? text : "");
}

bool ITextControl::Draw(IGraphics* graphics)
{
  if (mStr.GetLength() > 0)
  {
    // A copy, since DrawIText takes a non-const rectangle.
    IRECT r = mRECT;
    graphics->DrawIText(&mText, mStr.Get(), &r);
  }
  return true;
}
