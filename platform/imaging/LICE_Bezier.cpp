/*
 * Draws cubic curves by first flattening them into evenly spaced points. The thin form hands the
 * points to LICE_Polyline. The thick form tests each pixel of the clipped bounding box against
 * every piece and plots the pixel once if any piece lies within half the width.
 */
#include "platform/imaging/LICE_Bezier.h"

#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Line.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int kMaxPieces = 1000;
constexpr double kMinTolerance = 0.01;

struct Curve
{
  double x[4];
  double y[4];
};

// Points of the curve at even steps, as many as keep every chord within tol:
// n pieces stray at most 3/4 of the largest second difference / n^2.
void Flatten(const Curve& c, double tol, std::vector<double>& px, std::vector<double>& py)
{
  const double d1 = std::hypot(c.x[0] - 2 * c.x[1] + c.x[2], c.y[0] - 2 * c.y[1] + c.y[2]);
  const double d2 = std::hypot(c.x[1] - 2 * c.x[2] + c.x[3], c.y[1] - 2 * c.y[2] + c.y[3]);
  // A NaN, zero or negative tolerance becomes 0.01, which keeps the division below finite.
  tol = std::max(std::isfinite(tol) ? tol : 0.0, kMinTolerance);
  // For example, the points (0,0), (0,30), (30,30), (30,0) give both differences near 42.4, so tol
  // 0.25 yields ceil(sqrt(127.3)) = 12 pieces and 13 points.
  const double want = std::ceil(std::sqrt(0.75 * std::max(d1, d2) / tol));
  // A NaN count becomes one piece, and the cap of 1000 pieces bounds the point vectors.
  const int n = static_cast<int>(std::clamp(std::isfinite(want) ? want : 1.0, 1.0, static_cast<double>(kMaxPieces)));
  px.resize(static_cast<size_t>(n) + 1);
  py.resize(static_cast<size_t>(n) + 1);
  for (int k = 0; k <= n; ++k)
  {
    // At k = 0 and k = n, b0 or b3 is exactly 1, so the ends land on the start and end points.
    const double t = static_cast<double>(k) / n;
    const double u = 1.0 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    px[static_cast<size_t>(k)] = b0 * c.x[0] + b1 * c.x[1] + b2 * c.x[2] + b3 * c.x[3];
    py[static_cast<size_t>(k)] = b0 * c.y[0] + b1 * c.y[1] + b2 * c.y[2] + b3 * c.y[3];
  }
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // A zero-length segment is measured to its start point.
  double t = len2 > 0.0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}
}  // namespace

void LICE_DrawBezier(LICE_IBitmap* dest, float xstart, float ystart, float xctl1, float yctl1, float xctl2,
                     float yctl2, float xend, float yend, LICE_pixel color, float alpha, int mode, bool aa, float tol)
{
  const Curve c{{xstart, xctl1, xctl2, xend}, {ystart, yctl1, yctl2, yend}};
  std::vector<double> px, py;
  Flatten(c, tol, px, py);
  LICE_Polyline(dest, px.data(), py.data(), static_cast<int>(px.size()), color, alpha, mode, aa);
}

void LICE_DrawThickBezier(LICE_IBitmap* dest, float xstart, float ystart, float xctl1, float yctl1, float xctl2,
                          float yctl2, float xend, float yend, LICE_pixel color, float alpha, int mode, int wid,
                          float tol)
{
  // Thin curves go through the polyline path, always without antialiasing.
  if (wid <= 1)
  {
    LICE_DrawBezier(dest, xstart, ystart, xctl1, yctl1, xctl2, yctl2, xend, yend, color, alpha, mode, false, tol);
    return;
  }
  if (!dest || !dest->getBits())
    return;
  const int weight = LICE_OpacityWeight(alpha);
  if (weight == 0)
    return;
  const Curve c{{xstart, xctl1, xctl2, xend}, {ystart, yctl1, yctl2, yend}};
  // Non-finite points would make the bounding box meaningless, so nothing is drawn.
  for (int k = 0; k < 4; ++k)
    if (!std::isfinite(c.x[k]) || !std::isfinite(c.y[k]))
      return;
  std::vector<double> px, py;
  Flatten(c, tol, px, py);

  // Each pixel is painted once, however many pieces pass near it. An even
  // width cannot centre on a pixel, so it takes the half pixel after.
  const double half = wid * 0.5;
  // For example, wid 3 gives half 1.5 measured from pixel centres, while wid 4 gives half 2
  // measured from (x - 0.5, y - 0.5).
  const double shift = wid % 2 == 0 ? 0.5 : 0.0;
  const auto [xmin, xmax] = std::minmax_element(px.begin(), px.end());
  const auto [ymin, ymax] = std::minmax_element(py.begin(), py.end());
  const LICE_Box box = dest->drawBox();
  if (box.Empty())
    return;
  const double loX = box.left, hiX = box.right, loY = box.top, hiY = box.bottom;
  // A curve off the box leaves x0 > x1 or y0 > y1, so the loops do nothing.
  const int x0 = static_cast<int>(std::clamp(std::floor(*xmin - half), loX, hiX));
  const int x1 = static_cast<int>(std::clamp(std::ceil(*xmax + half), loX - 1.0, hiX - 1.0));
  const int y0 = static_cast<int>(std::clamp(std::floor(*ymin - half), loY, hiY));
  const int y1 = static_cast<int>(std::clamp(std::ceil(*ymax + half), loY - 1.0, hiY - 1.0));
  // The alpha byte is set to full so that only the opacity sets the strength.
  const LICE_pixel opaque = color | 0xFFu;
  for (int y = y0; y <= y1; ++y)
  {
    for (int x = x0; x <= x1; ++x)
    {
      for (size_t k = 1; k < px.size(); ++k)
      {
        // The cost grows with box pixels times pieces; the break stops at the first piece within
        // reach.
        if (SegmentDistance(x - shift, y - shift, px[k - 1], py[k - 1], px[k], py[k]) < half)
        {
          LICE_PlotPixel(dest, x, y, opaque, weight, mode);
          break;
        }
      }
    }
  }
}
