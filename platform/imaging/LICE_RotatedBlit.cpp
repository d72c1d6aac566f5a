/*
 * Draws a scaled, rotated copy of a source rectangle. It walks each pixel of the clipped
 * destination rectangle and maps the pixel's centre back through the inverse rotation and scale
 * into source coordinates. It then blends the sampled source pixel. Points that land outside the
 * source rectangle's overlap with src are skipped, so the destination shows through around the
 * turned image. Sampling takes the nearest pixel, or uses bilinear taps clamped to the source
 * rectangle's whole pixels.
 */
#include "platform/imaging/LICE_RotatedBlit.h"

#include "platform/imaging/LICE_Bilinear.h"
#include "platform/imaging/LICE_Blend.h"

#include <algorithm>
#include <cmath>

void LICE_RotatedBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int dstw, int dsth, float srcx,
                      float srcy, float srcw, float srch, float angle, float alpha, int mode, float rotxcent,
                      float rotycent)
{
  if (!dest || !src || !dest->getBits() || !src->getBits() || dstw <= 0 || dsth <= 0)
    return;
  // A negated comparison also rejects NaN, and the sum is non-finite whenever any one of its terms
  // is.
  if (!(srcw > 0.0f) || !(srch > 0.0f) || !std::isfinite(srcx + srcy + srcw + srch + angle + rotxcent + rotycent))
    return;
  const int weight = LICE_OpacityWeight(alpha);
  if (weight == 0)
    return;

  // The source rectangle's whole pixels, within src.
  const double sxEnd = std::min<double>(srcx + srcw, src->getWidth());
  const double syEnd = std::min<double>(srcy + srch, src->getHeight());
  const double sxBeg = std::max<double>(srcx, 0.0);
  const double syBeg = std::max<double>(srcy, 0.0);
  if (sxBeg >= sxEnd || syBeg >= syEnd)
    return;
  // These are the whole pixels that bilinear taps may read; for example srcx = 1.5, srcw = 2 gives
  // xlo = 1 and xhi = ceil(3.5) - 1 = 3.
  const int xlo = static_cast<int>(std::floor(sxBeg));
  const int ylo = static_cast<int>(std::floor(syBeg));
  const int xhi = static_cast<int>(std::ceil(sxEnd)) - 1;
  const int yhi = static_cast<int>(std::ceil(syEnd)) - 1;

  const double scaleX = static_cast<double>(srcw) / dstw;
  const double scaleY = static_cast<double>(srch) / dsth;
  // The destination centre is shifted by the rotation offset converted to destination pixels; for
  // example srcw 100, dstw 50 gives scaleX 2, so rotxcent 10 moves it by 5.
  const double dcx = dstx + dstw * 0.5 + rotxcent / scaleX;
  const double dcy = dsty + dsth * 0.5 + rotycent / scaleY;
  const double scx = srcx + srcw * 0.5 + rotxcent;
  const double scy = srcy + srch * 0.5 + rotycent;
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  const bool bilinear = (mode & LICE_BLIT_FILTER_BILINEAR) != 0;

  const LICE_pixel* sbits = src->getBits();
  const long sspan = src->getRowSpan();
  LICE_pixel* dbits = dest->getBits();
  const long dspan = dest->getRowSpan();
  const LICE_Box box = dest->drawBox();
  const int x0 = static_cast<int>(std::max<long long>(dstx, box.left));
  // The sums are taken in long long so that dstx + dstw cannot overflow int.
  const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(dstx) + dstw, box.right));
  const int y0 = static_cast<int>(std::max<long long>(dsty, box.top));
  const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(dsty) + dsth, box.bottom));
  for (int y = y0; y < y1; ++y)
  {
    LICE_pixel* row = dbits + static_cast<long>(y) * dspan;
    const double py = y + 0.5 - dcy;
    for (int x = x0; x < x1; ++x)
    {
      // Turn the destination point back by the angle into the source.
      const double px = x + 0.5 - dcx;
      const double u = scx + (px * c + py * s) * scaleX;
      const double v = scy + (-px * s + py * c) * scaleY;
      // The bounds test uses the unrounded overlap, so the nearest-pixel floor below stays within
      // [0, width) and [0, height).
      if (u < sxBeg || u >= sxEnd || v < syBeg || v >= syEnd)
        continue;
      LICE_pixel p;
      if (bilinear)
      {
        // Subtracting 0.5 turns a position into pixel-centre terms, so a point on a source pixel's
        // centre gets no fractional weight.
        const LICE_BilinearTap ty = LICE_MakeTap(v - 0.5, ylo, yhi);
        p = LICE_SampleRows(sbits + ty.i0 * sspan, sbits + ty.i1 * sspan, LICE_MakeTap(u - 0.5, xlo, xhi), ty.frac);
      }
      else
      {
        p = sbits[static_cast<long>(std::floor(v)) * sspan + static_cast<long>(std::floor(u))];
      }
      LICE_BlendPixel(row + x, p, weight, mode);
    }
  }
}
