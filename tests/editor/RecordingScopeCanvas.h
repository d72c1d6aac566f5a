#pragma once

#include "editor/ScopeCanvas.h"

#include <vector>

// Keeps every drawing call in order.
class RecordingScopeCanvas : public ScopeCanvas
{
public:
  struct LineCall
  {
    float x1, y1, x2, y2;
    IColor color;
    ScopeLineKind kind;
  };
  struct RectCall
  {
    IRECT rect;
    IColor color;
  };

  std::vector<LineCall> lines;
  std::vector<RectCall> rects;

  void Line(float x1, float y1, float x2, float y2, const IColor& color, ScopeLineKind kind) override
  {
    lines.push_back({x1, y1, x2, y2, color, kind});
  }
  void FillRect(const IRECT& rect, const IColor& color) override { rects.push_back({rect, color}); }
};
