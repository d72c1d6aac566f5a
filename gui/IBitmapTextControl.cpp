/*
 * Lays out a string as bitmap-font frames, one cell per byte, placing the cells by the style's
 * alignment and wrapping into rows when asked.
 */
#include "gui/IBitmapTextControl.h"

#include "gui/IGraphics.h"

#include <cstring>

namespace
{
// The font's first frame is the blank (32).
constexpr int kFirstCharFrameOffset = 31;
}  // namespace

void DrawBitmapText(IGraphics* graphics, const IBitmap* font, const IRECT* rect, const IText* style,
                    const IChannelBlend* blend, const char* text, bool vCenter, bool multiLine, int charWidth,
                    int charHeight, int charOffset)
{
  const int len = text ? static_cast<int>(std::strlen(text)) : 0;
  // Characters without width cannot be laid out.
  if (len == 0 || charWidth <= 0)
    return;
  const int width = rect->R - rect->L;
  const int textWidth = len * charWidth;

  // Vertical centring offsets the top by half the spare height, (B - T - charHeight) / 2.
  const int top = vCenter ? rect->T + (rect->B - (rect->T + charHeight)) / 2 : rect->T;
  int left = rect->L;
  if (style->mAlign == IText::kAlignCenter)
    left = rect->L + (rect->R - (textWidth + rect->L)) / 2;
  else if (style->mAlign != IText::kAlignNear)
    left = rect->R - textWidth;

  // Only perRow characters fit in a row; characters beyond rows * perRow are not drawn.
  const int perRow = width / charWidth;
  // For example, width 60, charWidth 6 and 25 characters give textWidth 150, so 150 / 60 + 1 = 3
  // rows of 10.
  const int rows = (multiLine && textWidth > width && width > 0) ? textWidth / width + 1 : 1;
  int i = 0;
  for (int row = 0; row < rows && i < len; ++row)
  {
    const int y = top + row * charHeight;
    int x = left;
    for (int col = 0; col < perRow && i < len; ++col, ++i)
    {
      const IRECT cell(x, y, x + charWidth, y + charHeight);
      // Reading the byte as unsigned keeps bytes above 127 positive, so a blank (32) maps to frame
      // 1.
      const int frame = static_cast<unsigned char>(text[i]) - kFirstCharFrameOffset;
      graphics->DrawBitmapState(font, &cell, frame, blend);
      x += charWidth + charOffset;
    }
  }
}

IBitmapTextControl::IBitmapTextControl(IPlugBase* plug, const IRECT& rect, const IBitmap& font, const char* text,
                                       const IText* style, int charWidth, int charHeight, int charOffset,
                                       bool multiLine, bool vCenter)
  : ITextHolderControl(plug, rect),
    mFontBitmap(font),
    mCharWidth(charWidth),
    mCharHeight(charHeight),
    mCharOffset(charOffset),
    mMultiLine(multiLine),
    mVCenter(vCenter)
{
  // With no style the control keeps its default text style; a null text is stored as empty.
  if (style)
    mText = *style;
  mStr.Set(text ? text : "");
}

bool IBitmapTextControl::Draw(IGraphics* graphics)
{
  DrawBitmapText(graphics, &mFontBitmap, &mRECT, &mText, &mBlend, mStr.Get(), mVCenter, mMultiLine, mCharWidth,
                 mCharHeight, mCharOffset);
  return true;
}
