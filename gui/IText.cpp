/*
 * Sets a text style's fields and copies its face into the fixed buffer.
 */
#include "gui/IText.h"

#include <cstring>

IText::IText(int size, const IColor& color, const char* font, int style, int align,
             int orientation, int quality, const IColor& textEntryBG, const IColor& textEntryFG)
  : mSize(size),
    mColor(color),
    mTextEntryBGColor(textEntryBG),
    mTextEntryFGColor(textEntryFG),
    mStyle(style),
    mAlign(align),
    mOrientation(orientation),
    mQuality(quality)
{
  SetFont(font);
}

void IText::SetFont(const char* font)
{
  if (!font)
    return;
  // strncpy does not terminate a name that fills the copy, so the last byte is set; a 40-byte name
  // keeps 31 bytes.
  std::strncpy(mFont, font, kFontLen - 1);
  mFont[kFontLen - 1] = '\0';
}
