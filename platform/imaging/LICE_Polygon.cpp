/*
 * Fills convex polygons one row at a time. For each row inside both the polygon's vertical span
 * and the draw box, every edge that reaches the row adds its crossing point. The left bound is
 * rounded up and the right bound rounded down, and the pixels between them are blended one by one.
 * Crossings use exact 128-bit integer arithmetic, so no float rounding moves an edge pixel.
 * Triangles are passed on as three-corner polygons.
 */
#include "platform/imaging/LICE_Polygon.h"

#include "platform/imaging/LICE_Blend.h"

#include <algorithm>
#include <climits>

namespace
{
using Wide = __int128;

// Rounds the quotient towards negative infinity, unlike C++'s truncating division; the divisor's
// sign is moved onto the numerator first. Example: n = -7, d = 2 gives -((7 + 1) / 2) = -4, where
// -7 / 2 would truncate to -3.
long long FloorDiv(Wide n, Wide d)
{
  if (d < 0)
  {
    n = -n;
    d = -d;
  }
  return static_cast<long long>(n >= 0 ? n / d : -((-n + d - 1) / d));
}

// Uses ceil(n/d) = -floor(-n/d); for example n = 7, d = 2 gives -FloorDiv(-7, 2) = 4.
long long CeilDiv(Wide n, Wide d)
{
  return -FloorDiv(-n, d);
}
}  // namespace

void LICE_FillConvexPolygon(LICE_IBitmap* dest, const int* x, const int* y, int npoints, LICE_pixel color, float alpha,
                            int mode)
{
  if (!dest || !dest->getBits() || !x || !y || npoints <= 0)
    return;
  const int weight = LICE_OpacityWeight(alpha);
  if (weight == 0)
    return;
  const auto [minY, maxY] = std::minmax_element(y, y + npoints);
  const LICE_Box box = dest->drawBox();
  // Rows are clipped to the draw box, whose bottom is exclusive.
  const long long row0 = std::max(*minY, box.top);
  const long long row1 = std::min(*maxY, box.bottom - 1);

  for (long long row = row0; row <= row1; ++row)
  {
    long long left = LLONG_MAX;
    long long right = LLONG_MIN;
    for (int k = 0; k < npoints; ++k)
    {
      // The last corner closes back to the first; a lone corner pairs with itself and becomes one
      // horizontal pixel.
      const int n = npoints > 1 ? (k + 1) % npoints : k;
      const long long ax = x[k], ay = y[k], bx = x[n], by = y[n];
      if (row < std::min(ay, by) || row > std::max(ay, by))
        continue;
      // Horizontal edges would divide by zero below, so both of their ends bound the row directly.
      if (ay == by)
      {
        left = std::min({left, ax, bx});
        right = std::max({right, ax, bx});
        continue;
      }
      // The edge crosses the row at ax + (row - ay)(bx - ax) / (by - ay).
      const Wide num = static_cast<Wide>(row - ay) * (bx - ax);
      // Example: edge (0,0)-(3,2) at row 1 gives num = 3 and divisor 2, so the left bound is ceil
      // 2 and the right bound is floor 1.
      left = std::min(left, ax + CeilDiv(num, by - ay));
      right = std::max(right, ax + FloorDiv(num, by - ay));
    }
    // If clipping leaves left > right, the pixel loop runs zero times.
    left = std::max<long long>(left, box.left);
    right = std::min<long long>(right, box.right - 1);
    LICE_pixel* bits = dest->getBits() + row * dest->getRowSpan();
    for (long long i = left; i <= right; ++i)
      LICE_BlendPixel(bits + i, color, weight, mode);
  }
}

void LICE_FillTriangle(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, int x3, int y3, LICE_pixel color,
                       float alpha, int mode)
{
  const int xs[3] = {x1, x2, x3};
  const int ys[3] = {y1, y2, y3};
  LICE_FillConvexPolygon(dest, xs, ys, 3, color, alpha, mode);
}
