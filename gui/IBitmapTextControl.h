#pragma once

#include "gui/IBitmap.h"
#include "gui/ITextHolderControl.h"

// Text drawn from a bitmap font: one frame per character from the blank
// on, charWidth x charHeight each, placed in rect by the style's alignment.
// With multiLine a text wider than rect runs on in further rows, else it
// is cut at the rectangle's width; vCenter centres the first row
// vertically.
void DrawBitmapText(IGraphics* graphics, const IBitmap* font, const IRECT* rect, const IText* style,
                    const IChannelBlend* blend, const char* text, bool vCenter, bool multiLine, int charWidth,
                    int charHeight, int charOffset);

// A text drawn with a bitmap font; it keeps its text where every text
// control does.
class IBitmapTextControl : public ITextHolderControl
{
public:
  // charOffset: extra room between two characters.
  IBitmapTextControl(IPlugBase* plug, const IRECT& rect, const IBitmap& font, const char* text = "",
                     const IText* style = nullptr, int charWidth = 6, int charHeight = 12, int charOffset = 0,
                     bool multiLine = false, bool vCenter = true);

  // Replaces the text and redraws, when it differs.
  void SetText(const char* text) { SetTextFromPlug(text); }
  bool Draw(IGraphics* graphics) override;

protected:
  // Its glyphs come from the bitmap, within the rectangle.
  IRECT TextInk() const override { return IRECT(); }

private:
  IBitmap mFontBitmap;
  int mCharWidth;
  int mCharHeight;
  int mCharOffset;
  bool mMultiLine;
  bool mVCenter;
};
