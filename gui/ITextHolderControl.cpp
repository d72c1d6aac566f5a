/*
 * Holds the shown text and measures its drawn area through the attached editor. That box is cached
 * until the text, rectangle or layout changes.
 */
#include "gui/ITextHolderControl.h"

#include "gui/IGraphics.h"

#include <cstring>

namespace
{
// Whether two styles lay a text out alike (colours aside).
bool SameLayout(const IText& a, const IText& b)
{
  return std::strcmp(a.mFont, b.mFont) == 0 && a.mSize == b.mSize && a.mStyle == b.mStyle && a.mAlign == b.mAlign &&
         a.mVAlign == b.mVAlign && a.mOrientation == b.mOrientation && a.mQuality == b.mQuality;
}
}  // namespace

IRECT ITextHolderControl::GetDrawArea() const
{
  // An empty ink box leaves the rectangle unchanged through Union.
  return mRECT.Union(TextInk());
}

IRECT ITextHolderControl::TextInk() const
{
  if (!mAttachedTo || mStr.GetLength() == 0)
    return IRECT();
  if (mInkKnown && mInkRECT == mRECT && SameLayout(mInkStyle, mText) && std::strcmp(mInkStr.Get(), mStr.Get()) == 0)
    return mInk;
  // The measurement gets a copy, so nothing it writes into the style reaches mText.
  IText style = mText;
  mInk = mAttachedTo->ITextInk(&style, mStr.Get(), mRECT);
  mInkStr.Set(mStr.Get());
  mInkRECT = mRECT;
  mInkStyle = mText;
  mInkKnown = true;
  return mInk;
}

void ITextHolderControl::SetTextFromPlug(const char* text)
{
  if (!text)
    text = "";
  // Equal text returns early, so setting the same text again causes no redraw.
  if (std::strcmp(mStr.Get(), text) == 0)
    return;
  mStr.Set(text);
  SetDirty(false);
}
