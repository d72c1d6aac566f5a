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

// The drawing operations the scope's renderers emit, so that the geometry
// they compute can be drawn by the editor or recorded by a test.
class ScopeCanvas
{
public:
  virtual ~ScopeCanvas() = default;
  virtual void Line(float x1, float y1, float x2, float y2, const IColor& color, ScopeLineKind kind) = 0;
  virtual void FillRect(const IRECT& rect, const IColor& color) = 0;
};
