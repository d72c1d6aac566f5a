// Lines, arcs, fills and single pixels, drawn into the frame buffer and
// clipped to it and to the pass being drawn.
#include "gui/IGraphics.h"

#include "platform/imaging/LICE_Arc.h"
#include "platform/imaging/LICE_Bezier.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Fill.h"
#include "platform/imaging/LICE_GradRect.h"
#include "platform/imaging/LICE_Line.h"
#include "platform/imaging/LICE_Polygon.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793;

// The gradient of FillIRectGradient: mid grey at the top, darkening
// downwards, opaque.
constexpr float kGradStart = 0.5f;
constexpr float kGradPerRow = -0.002f;

float Opacity(const IChannelBlend* blend)
{
  return IChannelBlend::ToOpacity(blend);
}

int Mode(const IChannelBlend* blend)
{
  return IChannelBlend::ToBlendWord(blend);
}

float Clamp01(float v)
{
  return std::min(1.0f, std::max(0.0f, v));
}
}  // namespace

bool IGraphics::DrawLine(const IColor* color, const IChannelBlend* blend, bool aa, float x1, float y1, float x2,
                         float y2)
{
  LICE_Line(mDrawBitmap.get(), static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2),
            color->ToPixel(), Opacity(blend), Mode(blend), aa);
  return true;
}

bool IGraphics::DrawLineColorAlpha(const IColor* color, const IChannelBlend* blend, bool aa, float x1, float y1,
                                   float x2, float y2)
{
  const float alpha = static_cast<float>(color->A & 0xFF) / 255.0f;
  LICE_Line(mDrawBitmap.get(), static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2),
            color->ToPixel(), alpha, Mode(blend), aa);
  return true;
}

bool IGraphics::DrawFloatLine(const IColor* color, const IChannelBlend* blend, bool aa, float x1, float y1, float x2,
                              float y2)
{
  LICE_FLine(mDrawBitmap.get(), x1, y1, x2, y2, color->ToPixel(), Opacity(blend), Mode(blend), aa);
  return true;
}

bool IGraphics::DrawArc(const IColor* color, const IChannelBlend* blend, bool aa, float cx, float cy, float r,
                        float minAngle, float maxAngle)
{
  LICE_Arc(mDrawBitmap.get(), cx, cy, r, minAngle, maxAngle, color->ToPixel(), Opacity(blend), Mode(blend), aa);
  return true;
}

bool IGraphics::DrawCircle(const IColor* color, const IChannelBlend* blend, bool aa, float cx, float cy, float r)
{
  LICE_Circle(mDrawBitmap.get(), cx, cy, r, color->ToPixel(), Opacity(blend), Mode(blend), aa);
  return true;
}

bool IGraphics::DrawRadialLine(const IColor* color, float cx, float cy, float angle, float rMin, float rMax,
                               const IChannelBlend* blend, bool aa)
{
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  const auto x = [&](float r) { return static_cast<float>(static_cast<int>(cx + r * s)); };
  const auto y = [&](float r) { return static_cast<float>(static_cast<int>(cy - r * c)); };
  return DrawLine(color, blend, aa, x(rMin), y(rMin), x(rMax), y(rMax));
}

bool IGraphics::DrawRect(const IColor* color, const IRECT* rect)
{
  const float l = static_cast<float>(rect->L), t = static_cast<float>(rect->T);
  const float r = static_cast<float>(rect->R - 1), b = static_cast<float>(rect->B - 1);
  DrawLine(color, nullptr, false, l, t, r, t);
  DrawLine(color, nullptr, false, r, t, r, b);
  DrawLine(color, nullptr, false, r, b, l, b);
  return DrawLine(color, nullptr, false, l, b, l, t);
}

bool IGraphics::DrawIRectOutline(const IColor* color, const IRECT* rect, const IChannelBlend* blend)
{
  const IRECT sides[] = {
      IRECT(rect->L, rect->T, rect->R, rect->T + 1),
      IRECT(rect->L, rect->B - 1, rect->R, rect->B),
      IRECT(rect->L, rect->T + 1, rect->L + 1, rect->B - 1),
      IRECT(rect->R - 1, rect->T + 1, rect->R, rect->B - 1),
  };
  for (const IRECT& side : sides)
    FillIRect(color, &side, blend);
  return true;
}

bool IGraphics::DrawVerticalLine(const IColor* color, int x, int yLo, int yHi)
{
  return DrawLine(color, nullptr, false, static_cast<float>(x), static_cast<float>(yLo), static_cast<float>(x),
                  static_cast<float>(yHi));
}

bool IGraphics::DrawHorizontalLine(const IColor* color, int y, int xLo, int xHi)
{
  return DrawLine(color, nullptr, false, static_cast<float>(xLo), static_cast<float>(y), static_cast<float>(xHi),
                  static_cast<float>(y));
}

bool IGraphics::DrawVerticalLineInRect(const IColor* color, const IRECT* rect, float x)
{
  const int xi = rect->L + static_cast<int>(rect->W() * Clamp01(x));
  return DrawVerticalLine(color, xi, rect->T, rect->B);
}

bool IGraphics::DrawHorizontalLineInRect(const IColor* color, const IRECT* rect, float y)
{
  const int yi = rect->B - static_cast<int>(rect->H() * Clamp01(y));
  return DrawHorizontalLine(color, yi, rect->L, rect->R);
}

bool IGraphics::DrawBezier(const IColor* color, const IChannelBlend* blend, bool aa, float x1, float y1, float x2,
                           float y2, float x3, float y3, float x4, float y4, float tolerance)
{
  LICE_DrawBezier(mDrawBitmap.get(), x1, y1, x2, y2, x3, y3, x4, y4, color->ToPixel(), Opacity(blend), Mode(blend),
                  aa, tolerance);
  return true;
}

bool IGraphics::DrawThickBezier(const IColor* color, const IChannelBlend* blend, float x1, float y1, float x2,
                                float y2, float x3, float y3, float x4, float y4, float width, float tolerance)
{
  LICE_DrawThickBezier(mDrawBitmap.get(), x1, y1, x2, y2, x3, y3, x4, y4, color->ToPixel(), Opacity(blend),
                       Mode(blend), static_cast<int>(width), tolerance);
  return true;
}

bool IGraphics::FillIRect(const IColor* color, const IRECT* rect, const IChannelBlend* blend)
{
  const IRECT& r = *rect;
  LICE_FillRect(mDrawBitmap.get(), r.L, r.T, r.W(), r.H(), color->ToPixel(), Opacity(blend), Mode(blend));
  return true;
}

bool IGraphics::FillCircle(const IColor* color, int cx, int cy, float r, const IChannelBlend* blend, bool aa)
{
  LICE_FillCircle(mDrawBitmap.get(), static_cast<float>(cx), static_cast<float>(cy), r, color->ToPixel(),
                  Opacity(blend), Mode(blend), aa);
  return true;
}

bool IGraphics::FillTriangle(const IColor* color, int x1, int y1, int x2, int y2, int x3, int y3,
                             const IChannelBlend* blend)
{
  LICE_FillTriangle(mDrawBitmap.get(), x1, y1, x2, y2, x3, y3, color->ToPixel(), Opacity(blend), Mode(blend));
  return true;
}

bool IGraphics::FillRoundRect(const IColor* color, const IRECT* rect, const IChannelBlend* blend, int cornerRadius,
                              bool aa)
{
  const int r = cornerRadius;
  const int w = rect->W();
  const int h = rect->H();
  const IRECT parts[] = {
      IRECT(rect->L + r, rect->T, rect->L + r + (w - 2 * r), rect->T + h),
      IRECT(rect->L, rect->T + r, rect->L + r, rect->T + r + (h - 2 * r)),
      IRECT(rect->R - r, rect->T + r, rect->R, rect->T + r + (h - 2 * r)),
  };
  for (const IRECT& part : parts)
    FillIRect(color, &part, blend);
  const float radius = static_cast<float>(r);
  FillCircle(color, rect->L + r, rect->T + r, radius, blend, aa);
  FillCircle(color, rect->R - r - 1, rect->B - r - 1, radius, blend, aa);
  FillCircle(color, rect->R - r - 1, rect->T + r, radius, blend, aa);
  FillCircle(color, rect->L + r, rect->B - r - 1, radius, blend, aa);
  return true;
}

bool IGraphics::RoundRect(const IColor* color, const IRECT* rect, const IChannelBlend* blend, int cornerRadius,
                          bool aa)
{
  // The outline of FillRoundRect's shape: four sides between the corners'
  // quarter circles, about the same four centres.
  const int r = cornerRadius;
  const float l = static_cast<float>(rect->L), t = static_cast<float>(rect->T);
  const float rr = static_cast<float>(rect->R - 1), b = static_cast<float>(rect->B - 1);
  const float cl = static_cast<float>(rect->L + r), ct = static_cast<float>(rect->T + r);
  const float cr = static_cast<float>(rect->R - r - 1), cb = static_cast<float>(rect->B - r - 1);
  DrawLine(color, blend, aa, cl, t, cr, t);
  DrawLine(color, blend, aa, rr, ct, rr, cb);
  DrawLine(color, blend, aa, cl, b, cr, b);
  DrawLine(color, blend, aa, l, ct, l, cb);
  const float radius = static_cast<float>(r);
  const float quarter = static_cast<float>(kPi / 2.0);
  DrawArc(color, blend, aa, cr, ct, radius, 0.0f, quarter);
  DrawArc(color, blend, aa, cr, cb, radius, quarter, 2.0f * quarter);
  DrawArc(color, blend, aa, cl, cb, radius, 2.0f * quarter, 3.0f * quarter);
  return DrawArc(color, blend, aa, cl, ct, radius, 3.0f * quarter, 4.0f * quarter);
}

bool IGraphics::FillIConvexPolygon(const IColor* color, const int* x, const int* y, int n, const IChannelBlend* blend)
{
  LICE_FillConvexPolygon(mDrawBitmap.get(), x, y, n, color->ToPixel(), Opacity(blend), Mode(blend));
  return true;
}

bool IGraphics::FillIRectGradient(const IRECT* rect)
{
  LICE_GradRect(mDrawBitmap.get(), rect->L, rect->T, rect->W(), rect->H(), kGradStart, kGradStart, kGradStart, 1.0f,
                0.0f, 0.0f, 0.0f, 0.0f, kGradPerRow, kGradPerRow, kGradPerRow, 0.0f, LICE_BLIT_MODE_COPY);
  return true;
}

bool IGraphics::DrawPoint(const IColor* color, float x, float y, const IChannelBlend* blend)
{
  return DrawPointOnBitmap(mDrawBitmap.get(), color, x, y, blend);
}

bool IGraphics::DrawPointOnBitmap(LICE_IBitmap* bitmap, const IColor* color, float x, float y,
                                  const IChannelBlend* blend)
{
  LICE_PutPixel(bitmap, static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f), color->ToPixel(), Opacity(blend),
                Mode(blend));
  return true;
}

bool IGraphics::ForcePixel(const IColor* color, int x, int y)
{
  if (LICE_pixel* p = LICE_DrawPixelAt(mDrawBitmap.get(), x, y))
    *p = color->ToPixel();
  return true;
}

IColor IGraphics::GetPoint(int x, int y) const
{
  const LICE_pixel* p = LICE_PixelAt(mDrawBitmap.get(), x, y);
  if (!p)
    return kColorTransparent;
  return IColor(LICE_GETA(*p), LICE_GETR(*p), LICE_GETG(*p), LICE_GETB(*p));
}

LICE_pixel* IGraphics::GetBits()
{
  return mDrawBitmap ? mDrawBitmap->getBits() : nullptr;
}
