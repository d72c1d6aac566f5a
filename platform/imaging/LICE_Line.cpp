#include "platform/imaging/LICE_Line.h"

#include "platform/imaging/LICE_Blend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace
{
// One segment; skipFirst leaves out the pixel of the first end point (the
// previous segment of a polyline drew it).
void RasterLine(LICE_IBitmap* dest, double x1, double y1, double x2, double y2, LICE_pixel color, int weight, int mode,
                bool aa, bool skipFirst)
{
  if (!dest || !dest->getBits() || weight == 0)
    return;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return;
  // Lines paint the colour as opaque, whatever the blend word says of alpha.
  color |= 0xFFu;

  const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
  // Walk the major axis a, the minor b follows.
  double a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
  double a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
  // The clip's span on each axis: [lo, limit).
  const LICE_Box box = dest->drawBox();
  const long long majorLo = steep ? box.top : box.left;
  const long long majorLimit = steep ? box.bottom : box.right;
  const long long minorLo = steep ? box.left : box.top;
  const long long minorLimit = steep ? box.right : box.bottom;

  long long skip = LLONG_MIN;
  if (skipFirst)
    skip = static_cast<long long>(std::floor(std::clamp(a1, -1e15, 1e15) + 0.5));
  if (a1 > a2)
  {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const double slope = a2 > a1 ? (b2 - b1) / (a2 - a1) : 0.0;
  // Only the steps inside the bitmap are taken, so far-off end points cost nothing.
  const long long from =
      std::max<long long>(majorLo, static_cast<long long>(std::floor(std::clamp(a1, -1.0, 1e15) + 0.5)));
  const long long to =
      std::min<long long>(majorLimit - 1, static_cast<long long>(std::floor(std::clamp(a2, -1.0, 1e15) + 0.5)));

  LICE_pixel* const bits = dest->getBits();
  const long long span = dest->getRowSpan();
  // Steps along the major axis, and across it.
  const long long majorStep = steep ? span : 1;
  const long long minorStep = steep ? 1 : span;

  // A line along a row or a column on whole pixels covers each pixel of its
  // span fully: one block, however it is antialiased.
  if (slope == 0.0 && std::floor(b1) == b1 && std::fabs(b1) < 1e15 && from <= to)
  {
    const long long j = static_cast<long long>(b1);
    if (j < minorLo || j >= minorLimit)
      return;
    LICE_pixel* first = bits + j * minorStep + from * majorStep;
    const long n = static_cast<long>(to - from + 1);
    if (skip >= from && skip <= to)
    {
      // The one pixel left out splits the span in two.
      LICE_BlendBlock(first, steep ? 1 : static_cast<long>(skip - from), steep ? static_cast<long>(skip - from) : 1,
                      static_cast<long>(span), color, weight, mode);
      first += (skip - from + 1) * majorStep;
      const long rest = static_cast<long>(to - skip);
      LICE_BlendBlock(first, steep ? 1 : rest, steep ? rest : 1, static_cast<long>(span), color, weight, mode);
      return;
    }
    LICE_BlendBlock(first, steep ? 1 : n, steep ? n : 1, static_cast<long>(span), color, weight, mode);
    return;
  }

  const bool copy = (mode & LICE_BLIT_MODE_MASK) == LICE_BLIT_MODE_COPY;
  auto plot = [&](long long i, long long j, int w) {
    if (w <= 0 || j < minorLo || j >= minorLimit)
      return;
    LICE_pixel* p = bits + i * majorStep + j * minorStep;
    // The colour is opaque, so a copy weighs every channel, alpha too, by w
    // alike, with or without the source's alpha taken in.
    if (copy)
      *p = w >= 256 ? color : lice_detail::MixWord(*p, color, static_cast<unsigned>(w));
    else
      LICE_BlendPixel(p, color, w, mode);
  };

  for (long long i = from; i <= to; ++i)
  {
    if (i == skip)
      continue;
    const double b = b1 + slope * (static_cast<double>(i) - a1);
    if (!(std::fabs(b) < 1e15))
      continue;
    if (aa)
    {
      const double base = std::floor(b);
      const int frac = static_cast<int>((b - base) * 256.0 + 0.5);
      const long long j = static_cast<long long>(base);
      plot(i, j, (weight * (256 - frac) + 128) >> 8);
      plot(i, j + 1, (weight * frac + 128) >> 8);
    }
    else
    {
      plot(i, static_cast<long long>(std::floor(b + 0.5)), weight);
    }
  }
}
}  // namespace

void LICE_Line(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, LICE_pixel color, float alpha, int mode, bool aa)
{
  RasterLine(dest, x1, y1, x2, y2, color, LICE_OpacityWeight(alpha), mode, aa, false);
}

void LICE_FLine(LICE_IBitmap* dest, float x1, float y1, float x2, float y2, LICE_pixel color, float alpha, int mode,
                bool aa)
{
  RasterLine(dest, x1, y1, x2, y2, color, LICE_OpacityWeight(alpha), mode, aa, false);
}

void LICE_Polyline(LICE_IBitmap* dest, const double* x, const double* y, int n, LICE_pixel color, float alpha,
                   int mode, bool aa)
{
  if (!x || !y || n <= 0)
    return;
  const int weight = LICE_OpacityWeight(alpha);
  if (n == 1)
    RasterLine(dest, x[0], y[0], x[0], y[0], color, weight, mode, aa, false);
  for (int k = 1; k < n; ++k)
    RasterLine(dest, x[k - 1], y[k - 1], x[k], y[k], color, weight, mode, aa, k > 1);
}
