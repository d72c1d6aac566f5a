/*
 * Adapts the scope's abstract canvas to IGraphics. Each operation forwards to one drawing call
 * with the blend copied in at construction, and text is drawn and measured through one IText built
 * from a small style record.
 */
#include "editor/ScopeGraphicsCanvas.h"

#include "gui/IGraphics.h"
#include "gui/IText.h"

namespace
{
IText ScopeText(const ScopeTextStyle& style)
{
  // Left-aligned styles draw at the rectangle's near edge; the rest are right-aligned at its far
  // edge.
  return IText(style.size, style.color, "Verdana", IText::kStyleNormal,
               style.alignLeft ? IText::kAlignNear : IText::kAlignFar, 0, IText::kQualityClearType);
}
}  // namespace

void ScopeGraphicsCanvas::Line(float x1, float y1, float x2, float y2, const IColor& color, ScopeLineKind kind)
{
  // Each line kind picks one of three IGraphics line calls; all three take the same colour, blend
  // and coordinates.
  switch (kind)
  {
    case ScopeLineKind::kBlended:
      mGraphics.DrawLineColorAlpha(&color, &mBlend, true, x1, y1, x2, y2);
      break;
    case ScopeLineKind::kPlain:
      mGraphics.DrawLine(&color, &mBlend, true, x1, y1, x2, y2);
      break;
    case ScopeLineKind::kFloat:
      mGraphics.DrawFloatLine(&color, &mBlend, true, x1, y1, x2, y2);
      break;
  }
}

void ScopeGraphicsCanvas::FillRect(const IRECT& rect, const IColor& color)
{
  mGraphics.FillIRect(&color, &rect, &mBlend);
}

void ScopeGraphicsCanvas::FillCircle(int cx, int cy, float r, const IColor& color)
{
  mGraphics.FillCircle(&color, cx, cy, r, &mBlend, true);
}

void ScopeGraphicsCanvas::Arc(float cx, float cy, float r, float fromAngle, float toAngle, const IColor& color)
{
  mGraphics.DrawArc(&color, &mBlend, true, cx, cy, r, fromAngle, toAngle);
}

void ScopeGraphicsCanvas::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, const IColor& color)
{
  mGraphics.FillTriangle(&color, x1, y1, x2, y2, x3, y3, &mBlend);
}

void ScopeGraphicsCanvas::Text(const char* text, const IRECT& rect, const ScopeTextStyle& style)
{
  IText t = ScopeText(style);
  // The call gets a local copy, so the caller's rectangle is left as it was passed.
  IRECT r = rect;
  mGraphics.DrawIText(&t, text, &r);
}

int ScopeGraphicsCanvas::TextWidth(const char* text, int fontSize)
{
  return MeasureText(mGraphics, text, fontSize);
}

int ScopeGraphicsCanvas::MeasureText(IGraphics& graphics, const char* text, int fontSize)
{
  // Right-aligned, in the colour of the scale labels, as the widths are taken.
  IText t = ScopeText({fontSize, IColor(255, 151, 151, 151), false});
  IRECT r;
  // A failed measurement reads as width 0; otherwise the result is the width of the measured box.
  if (!graphics.MeasureIText(&t, text, &r))
    return 0;
  return r.R - r.L;
}
