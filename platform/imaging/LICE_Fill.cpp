/*
 * Fills a block, sets one pixel or masks channels of a bitmap, each touching only its draw box.
 * Fills and pixels turn the float opacity into a 0..256 weight.
 */
#include "platform/imaging/LICE_Fill.h"

#include "platform/imaging/LICE_Blend.h"

#include <algorithm>

void LICE_FillRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color, float alpha, int mode)
{
  if (!dest || !dest->getBits())
    return;
  const int weight = LICE_OpacityWeight(alpha);
  const LICE_Box box = dest->drawBox();
  // long long keeps x + w from overflowing int, for example x = INT_MAX - 1 with w = 10.
  const long long x0 = std::max<long long>(x, box.left);
  const long long y0 = std::max<long long>(y, box.top);
  const long long x1 = std::min<long long>(static_cast<long long>(x) + w, box.right);
  const long long y1 = std::min<long long>(static_cast<long long>(y) + h, box.bottom);
  // Zero opacity, or a zero or negative size, leaves dest untouched.
  if (weight == 0 || x0 >= x1 || y0 >= y1)
    return;

  const long span = dest->getRowSpan();
  LICE_BlendBlock(dest->getBits() + y0 * span + x0, static_cast<long>(x1 - x0), static_cast<long>(y1 - y0), span, color,
                  weight, mode);
}

void LICE_PutPixel(LICE_IBitmap* dest, int x, int y, LICE_pixel color, float alpha, int mode)
{
  // Makes no checks of its own; the weight and all handling go to LICE_PlotPixel.
  LICE_PlotPixel(dest, x, y, color, LICE_OpacityWeight(alpha), mode);
}

void LICE_ClearChannels(LICE_IBitmap* dest, LICE_pixel keepMask)
{
  if (!dest || !dest->getBits())
    return;
  const LICE_Box box = dest->drawBox();
  // Walks only the draw box, so a clip is respected and the row padding beyond the width is
  // untouched.
  for (int j = box.top; j < box.bottom; ++j)
  {
    LICE_pixel* row = dest->getBits() + static_cast<long>(j) * dest->getRowSpan();
    for (int i = box.left; i < box.right; ++i)
      row[i] &= keepMask;
  }
}
