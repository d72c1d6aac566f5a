/*
 * Resamples an axis-aligned source rectangle onto a destination rectangle. Because the mapping is
 * separable, each axis gets a list of taps, one per visible destination column or row, computed
 * once and reused for the whole blit. Each destination pixel is then blended with the value
 * sampled from its row tap and column tap. Nearest sampling is written as a tap with equal indices
 * and no fraction, so one inner loop serves both filters.
 */
#include "platform/imaging/LICE_ScaledBlit.h"

#include "platform/imaging/LICE_Bilinear.h"
#include "platform/imaging/LICE_Blend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The source pixels one axis may read: [lo, hi], or lo > hi when none.
void SourceRange(float pos, float len, int size, int& lo, int& hi)
{
  // Example: pos 2.5, len 3, size 10 gives lo 2 and hi ceil(5.5) - 1 = 5. A position at or past
  // the edge, such as pos 12, gives lo 12 and hi 9, which means no pixels.
  lo = static_cast<int>(std::max(0.0, std::floor(static_cast<double>(pos))));
  hi = static_cast<int>(std::min(static_cast<double>(size) - 1.0, std::ceil(static_cast<double>(pos) + len) - 1.0));
}

// One tap per destination pixel of an axis, for destination offsets
// [from, to) of a span of dstLen pixels.
std::vector<LICE_BilinearTap> MakeTaps(int from, int to, int dstLen, float srcPos, float srcLen, int lo, int hi,
                                       bool bilinear)
{
  std::vector<LICE_BilinearTap> taps;
  taps.reserve(static_cast<size_t>(to - from));
  // Step is source pixels per destination pixel; for example srcPos 0, srcLen 4, dstLen 2 gives
  // step 2, so the two centres land at 1 and 3.
  const double step = static_cast<double>(srcLen) / dstLen;
  for (int i = from; i < to; ++i)
  {
    const double centre = srcPos + (i + 0.5) * step;
    if (bilinear)
    {
      // Subtracting 0.5 makes a centre that falls on a source pixel's centre get a zero fraction.
      taps.push_back(LICE_MakeTap(centre - 0.5, lo, hi));
    }
    else
    {
      // Clamping to lo..hi keeps a centre that lands on the far edge inside the readable range.
      const int k = static_cast<int>(std::clamp(std::floor(centre), static_cast<double>(lo), static_cast<double>(hi)));
      taps.push_back({k, k, 0u});
    }
  }
  return taps;
}
}  // namespace

void LICE_ScaledBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int dstw, int dsth, float srcx,
                     float srcy, float srcw, float srch, float alpha, int mode)
{
  if (!dest || !src || !dest->getBits() || !src->getBits() || dstw <= 0 || dsth <= 0)
    return;
  // The form !(srcw > 0) rejects NaN as well as zero and negative widths.
  if (!std::isfinite(srcx) || !std::isfinite(srcy) || !(srcw > 0.0f) || !(srch > 0.0f) || !std::isfinite(srcw) ||
      !std::isfinite(srch))
    return;
  const int weight = LICE_OpacityWeight(alpha);
  if (weight == 0)
    return;

  int xlo, xhi, ylo, yhi;
  SourceRange(srcx, srcw, src->getWidth(), xlo, xhi);
  SourceRange(srcy, srch, src->getHeight(), ylo, yhi);
  if (xlo > xhi || ylo > yhi)
    return;

  // Destination offsets that land inside dest.
  const LICE_Box box = dest->drawBox();
  // Offsets are measured from dstx and dsty; for example box.left 0 and dstx -5 give ifrom = 5.
  // The long long arithmetic keeps the subtraction from overflowing.
  const int ifrom = static_cast<int>(std::max<long long>(0, static_cast<long long>(box.left) - dstx));
  const int ito = static_cast<int>(std::min<long long>(dstw, static_cast<long long>(box.right) - dstx));
  const int jfrom = static_cast<int>(std::max<long long>(0, static_cast<long long>(box.top) - dsty));
  const int jto = static_cast<int>(std::min<long long>(dsth, static_cast<long long>(box.bottom) - dsty));
  if (ifrom >= ito || jfrom >= jto)
    return;

  const bool bilinear = (mode & LICE_BLIT_FILTER_BILINEAR) != 0;
  // Taps exist only for visible offsets, so they are indexed by i - ifrom and j - jfrom.
  const std::vector<LICE_BilinearTap> cols = MakeTaps(ifrom, ito, dstw, srcx, srcw, xlo, xhi, bilinear);
  const std::vector<LICE_BilinearTap> rows = MakeTaps(jfrom, jto, dsth, srcy, srch, ylo, yhi, bilinear);

  const long dspan = dest->getRowSpan();
  const long sspan = src->getRowSpan();
  const LICE_pixel* sbits = src->getBits();
  LICE_pixel* dbits = dest->getBits();
  for (int j = jfrom; j < jto; ++j)
  {
    const LICE_BilinearTap& ty = rows[static_cast<size_t>(j - jfrom)];
    const LICE_pixel* row0 = sbits + ty.i0 * sspan;
    const LICE_pixel* row1 = sbits + ty.i1 * sspan;
    // The pointer addresses column dstx of row dsty + j; adding i >= ifrom keeps the address
    // inside the draw box.
    LICE_pixel* d = dbits + (static_cast<long>(dsty) + j) * dspan + dstx;
    for (int i = ifrom; i < ito; ++i)
      LICE_BlendPixel(d + i, LICE_SampleRows(row0, row1, cols[static_cast<size_t>(i - ifrom)], ty.frac), weight,
                      mode);
  }
}
