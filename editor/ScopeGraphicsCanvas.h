#pragma once

#include "editor/ScopeCanvas.h"
#include "gui/IChannelBlend.h"

class IGraphics;

// The scope's drawing operations on the editor's frame buffer, each with the
// scope control's blend.
class ScopeGraphicsCanvas : public ScopeCanvas
{
public:
  ScopeGraphicsCanvas(IGraphics& graphics, const IChannelBlend& blend) : mGraphics(graphics), mBlend(blend) {}

  void Line(float x1, float y1, float x2, float y2, const IColor& color, ScopeLineKind kind) override;
  void FillRect(const IRECT& rect, const IColor& color) override;
  void FillCircle(int cx, int cy, float r, const IColor& color) override;
  void Arc(float cx, float cy, float r, float fromAngle, float toAngle, const IColor& color) override;
  void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, const IColor& color) override;
  void Text(const char* text, const IRECT& rect, const ScopeTextStyle& style) override;
  int TextWidth(const char* text, int fontSize) override;

  // Width of a text in the scope's font at a size, as the editor measures it.
  static int MeasureText(IGraphics& graphics, const char* text, int fontSize);

private:
  IGraphics& mGraphics;
  IChannelBlend mBlend;
};
