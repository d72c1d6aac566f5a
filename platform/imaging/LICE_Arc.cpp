/*
 * Rasterises circles, arcs and discs: Raster walks the pixels of the shape's clipped bounding
 * square and asks a coverage lambda about each one. The arc's lambda adds an angle test to the
 * ring coverage, and LICE_Circle is a full-turn arc.
 */
#include "platform/imaging/LICE_Arc.h"

#include "platform/imaging/LICE_Blend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Visits every pixel of dest within reach of the circle's box, giving the
// coverage (0..1) that shape() finds for its offset from the centre.
template <typename Shape>
void Raster(LICE_IBitmap* dest, double cx, double cy, double reach, LICE_pixel color, float alpha, int mode,
            Shape shape)
{
  if (!dest || !dest->getBits())
    return;
  const int weight = LICE_OpacityWeight(alpha);
  if (weight == 0 || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(reach))
    return;
  const LICE_Box box = dest->drawBox();
  if (box.Empty())
    return;
  const double loX = box.left, limX = box.right - 1.0;
  const double loY = box.top, limY = box.bottom - 1.0;
  // Clamping in double keeps huge values castable, and a shape off the box leaves x0 > x1. For
  // example, with box 0..100, cx -50 and reach 11, x0 is 0 and x1 is -1.
  const int x0 = static_cast<int>(std::clamp(std::floor(cx - reach), loX, limX + 1.0));
  const int x1 = static_cast<int>(std::clamp(std::ceil(cx + reach), loX - 1.0, limX));
  const int y0 = static_cast<int>(std::clamp(std::floor(cy - reach), loY, limY + 1.0));
  const int y1 = static_cast<int>(std::clamp(std::ceil(cy + reach), loY - 1.0, limY));
  for (int y = y0; y <= y1; ++y)
  {
    for (int x = x0; x <= x1; ++x)
    {
      const double cover = shape(x - cx, y - cy);
      if (cover <= 0.0)
        continue;
      const int w = static_cast<int>(weight * std::min(cover, 1.0) + 0.5);
      LICE_PlotPixel(dest, x, y, color, w, mode);
    }
  }
}

// Coverage of a one-pixel ring of radius r at distance d.
double RingCover(double d, double r, bool aa)
{
  const double off = d - r;
  // For example, d 10.3 with r 10 gives 0.7; a pixel a full pixel or more from the ring gives zero
  // or less and is skipped.
  if (aa)
    return 1.0 - std::fabs(off);
  return off >= -0.5 && off < 0.5 ? 1.0 : 0.0;
}
}  // namespace

void LICE_Arc(LICE_IBitmap* dest, float cx, float cy, float r, float minAngle, float maxAngle, LICE_pixel color,
              float alpha, int mode, bool aa)
{
  if (!(r >= 0.0f) || !std::isfinite(minAngle) || !std::isfinite(maxAngle))
    return;
  double lo = minAngle, hi = maxAngle;
  if (lo > hi)
    std::swap(lo, hi);
  const double span = hi - lo;
  const bool whole = span >= kTwoPi;
  const double radius = r;
  // Setting the alpha byte to full keeps LICE_BLIT_USE_ALPHA from thinning the outline, so only
  // alpha sets its strength; a reach of r + 1 covers the antialiased falloff.
  Raster(dest, cx, cy, radius + 1.0, color | 0xFFu, alpha, mode, [&](double dx, double dy) {
    const double cover = RingCover(std::hypot(dx, dy), radius, aa);
    if (cover <= 0.0 || whole)
      return cover;
    // Clockwise from 12 o'clock, y growing downwards.
    double t = std::fmod(std::atan2(dx, -dy) - lo, kTwoPi);
    if (t < 0.0)
      t += kTwoPi;
    return t <= span ? cover : 0.0;
  });
}

void LICE_Circle(LICE_IBitmap* dest, float cx, float cy, float r, LICE_pixel color, float alpha, int mode, bool aa)
{
  LICE_Arc(dest, cx, cy, r, 0.0f, static_cast<float>(kTwoPi), color, alpha, mode, aa);
}

void LICE_FillCircle(LICE_IBitmap* dest, float cx, float cy, float r, LICE_pixel color, float alpha, int mode, bool aa)
{
  if (!(r >= 0.0f))
    return;
  const double radius = r;
  Raster(dest, cx, cy, radius + 1.0, color, alpha, mode, [&](double dx, double dy) {
    const double d = std::hypot(dx, dy);
    if (aa)
      return radius + 0.5 - d;
    return d <= radius ? 1.0 : 0.0;
  });
}
