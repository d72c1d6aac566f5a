/*
 * Keeps a text control's style in step with the GUI scale. The constructor stores the 100 % style
 * and draws one point smaller until Rescale sizes the font again from that stored copy. The
 * control is bound to no parameter (index -1).
 */
#include "editor/ITextControlExt.h"

#include "editor/EditorControlLayout.h"
#include "gui/IGraphics.h"

ITextControlExt::ITextControlExt(IPlugBase* plug, IRECT r, const IText* style, const char* text)
  : ITextHolderControl(plug, -1, IChannelBlend(), ScaledLayout(r.L, r.T, r.W(), r.H())),
    mTextUnscaled(*style)
{
  mText = StyleWithSize(*style, style->mSize - 1);
  mStr.Set(text ? text : "");
}

void ITextControlExt::Rescale(double sx, double sy)
{
  // The base class moves and sizes the rectangle. The font is then sized from mTextUnscaled rather
  // than mText, so sizes never drift across rescales.
  IResize::Rescale(sx, sy);
  mText = StyleWithSize(mTextUnscaled, static_cast<int>(mTextUnscaled.mSize * sy));
}

bool ITextControlExt::Draw(IGraphics* graphics)
{
  return DrawTextIn(graphics, &mText);
}

bool ITextControlExt::DrawTextIn(IGraphics* graphics, IText* style)
{
  // An empty string skips the draw call and reports success.
  if (!mStr.GetLength())
    return true;
  IRECT r = mRECT;
  return graphics->DrawIText(style, mStr.Get(), &r, false);
}
