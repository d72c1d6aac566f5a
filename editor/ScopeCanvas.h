#pragma once

#include "gui/IColor.h"
#include "gui/IRECT.h"

// How a line is drawn: blended with its colour's alpha and antialiased
// (most lines), the plain antialiased line (the last piece of a spline), or
// a sub-pixel line (the tops of max-curve bars).
enum class ScopeLineKind
{
  kBlended,
  kPlain,
  kFloat
};

// A text of the scope: always "Verdana", antialiased, normal weight.
struct ScopeTextStyle
{
  int size = 12;
  IColor color;
  bool alignLeft = false;  // else right-aligned
};

// The drawing operations the scope emits, so that the geometry it computes
// can be drawn by the editor or recorded by a test.
class ScopeCanvas
{
public:
  virtual ~ScopeCanvas() = default;
  virtual void Line(float x1, float y1, float x2, float y2, const IColor& color, ScopeLineKind kind) = 0;
  virtual void FillRect(const IRECT& rect, const IColor& color) = 0;
  // An antialiased disc.
  virtual void FillCircle(int cx, int cy, float r, const IColor& color) = 0;
  // An antialiased arc; angles in radians, 0 at 12 o'clock, clockwise.
  virtual void Arc(float cx, float cy, float r, float fromAngle, float toAngle, const IColor& color) = 0;
  virtual void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, const IColor& color) = 0;
  // The text aligned in rect (not clipped to it).
  virtual void Text(const char* text, const IRECT& rect, const ScopeTextStyle& style) = 0;
  // Width in pixels of a text at a font size.
  virtual int TextWidth(const char* text, int fontSize) = 0;
};
