/*
 * Draws the X side's own menus, dialogs and alerts into an imaging-kit bitmap, using filled
 * rectangles, lines and one anti-aliased font. The font is made once in the constructor. TextWidth
 * and Text both use that font, so measured widths match what is drawn. The shape helpers are
 * static and need no painter.
 */
#include "platform/x11/NubrikX11Painter.h"

#include "platform/imaging/GDIFont.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Fill.h"
#include "platform/imaging/LICE_IBitmap.h"
#include "platform/imaging/LICE_Line.h"

NubrikX11Painter::NubrikX11Painter()
{
  // If the font can't be created, mFont is left as it was. The flag hands ownership of the font to
  // mFont.
  if (HFONT font = CreateFont(kTextHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "DejaVu Sans"))
    mFont.SetFromHFont(font, LICE_FONT_FLAG_OWNS_HFONT);
}

int NubrikX11Painter::TextWidth(const std::string& text)
{
  if (text.empty())
    return 0;
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT only measures: no bitmap is given, and r grows to the text's extent, of which only
  // the width is used.
  mFont.DrawText(nullptr, text.c_str(), -1, &r, DT_CALCRECT);
  return r.right - r.left;
}

void NubrikX11Painter::Fill(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour)
{
  LICE_FillRect(&bitmap, box.x, box.y, box.width, box.height, colour, 1.0f, LICE_BLIT_MODE_COPY);
}

void NubrikX11Painter::Frame(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour)
{
  if (box.width <= 0 || box.height <= 0)
    return;
  // Four one-pixel strips are drawn, top, bottom, left and right, all inside box. The corners are
  // filled twice in the same colour.
  Fill(bitmap, NubrikPixelRect{box.x, box.y, box.width, 1}, colour);
  Fill(bitmap, NubrikPixelRect{box.x, box.y + box.height - 1, box.width, 1}, colour);
  Fill(bitmap, NubrikPixelRect{box.x, box.y, 1, box.height}, colour);
  Fill(bitmap, NubrikPixelRect{box.x + box.width - 1, box.y, 1, box.height}, colour);
}

void NubrikX11Painter::Text(LICE_IBitmap& bitmap, const std::string& text, const NubrikPixelRect& box,
                            LICE_pixel colour, Align align)
{
  if (text.empty())
    return;
  mFont.SetTextColor(colour);
  RECT r{box.x, box.y, box.x + box.width, box.y + box.height};
  // DT_VCENTER centres the line in box's height; horizontally it is either centred or set at the
  // left.
  mFont.DrawText(&bitmap, text.c_str(), -1, &r, DT_VCENTER | (align == Align::kCentre ? DT_CENTER : DT_LEFT));
}

void NubrikX11Painter::CheckMark(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour)
{
  const int cx = box.x + box.width / 2;
  const int cy = box.y + box.height / 2;
  // Two strokes, two pixels thick.
  for (int d = 0; d < 2; ++d)
  {
    // For d = 0 and 1 each stroke is drawn one row lower. The short stroke runs down-right from
    // (cx-4, cy-1) to (cx-1, cy+2), then the long one runs up-right to (cx+4, cy-3).
    LICE_Line(&bitmap, cx - 4, cy + d - 1, cx - 1, cy + d + 2, colour, 1.0f, LICE_BLIT_MODE_COPY, false);
    LICE_Line(&bitmap, cx - 1, cy + d + 2, cx + 4, cy + d - 3, colour, 1.0f, LICE_BLIT_MODE_COPY, false);
  }
}

void NubrikX11Painter::Dash(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour)
{
  // An 8 by 2 bar, centred in box.
  Fill(bitmap, NubrikPixelRect{box.x + box.width / 2 - 4, box.y + box.height / 2 - 1, 8, 2}, colour);
}

void NubrikX11Painter::Arrow(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour)
{
  // Columns k = 0 to 4 start at cx-2, with heights 9, 7, 5, 3 and 1 all centred on cy, which gives
  // a triangle pointing right.
  const int cx = box.x + box.width / 2;
  const int cy = box.y + box.height / 2;
  // A triangle 4 wide and 9 high, one column at a time.
  for (int k = 0; k < 5; ++k)
    Fill(bitmap, NubrikPixelRect{cx - 2 + k, cy - 4 + k, 1, 9 - 2 * k}, colour);
}
