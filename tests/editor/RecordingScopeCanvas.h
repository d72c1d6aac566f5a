/*
 * A ScopeCanvas that draws nothing: each drawing call is stored in the vector for its kind, and a
 * one-letter tag is appended to order, so a test can check both what a scope drew and the sequence
 * across kinds. Text width comes from MeasureRule rather than from a font, which makes layout
 * arithmetic predictable: five characters at size 12 measure 5 * 6 = 30. Clear resets every record
 * at once, so one canvas can serve several draws in a test.
 */
#pragma once

#include "editor/ScopeCanvas.h"

#include <cstring>
#include <string>
#include <vector>

// Keeps every drawing call in order. Texts measure half the font size per
// character.
class RecordingScopeCanvas : public ScopeCanvas
{
public:
  // Each Call struct holds the arguments of one override by value, colour and kind included, so a
  // record does not depend on the caller's variables after the call returns.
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
  struct CircleCall
  {
    int cx, cy;
    float r;
    IColor color;
  };
  struct ArcCall
  {
    float cx, cy, r, from, to;
    IColor color;
  };
  struct TriangleCall
  {
    int x1, y1, x2, y2, x3, y3;
    IColor color;
  };
  // The text is copied into a std::string, so the record stays readable after the caller's
  // character buffer is gone.
  struct TextCall
  {
    std::string text;
    IRECT rect;
    ScopeTextStyle style;
  };

  // Every call of any kind, in order: 'l', 'r', 'c', 'a', 't' (triangle), 'x' (text).
  std::string order;
  std::vector<LineCall> lines;
  std::vector<RectCall> rects;
  std::vector<CircleCall> circles;
  std::vector<ArcCall> arcs;
  std::vector<TriangleCall> triangles;
  std::vector<TextCall> texts;

  // The font size is halved by integer division before the multiplication, so odd sizes round
  // down: size 13 gives 6 per character, and "abc" measures 18.
  static int MeasureRule(const char* text, int fontSize) { return static_cast<int>(std::strlen(text)) * (fontSize / 2); }

  void Line(float x1, float y1, float x2, float y2, const IColor& color, ScopeLineKind kind) override
  {
    order += 'l';
    lines.push_back({x1, y1, x2, y2, color, kind});
  }
  void FillRect(const IRECT& rect, const IColor& color) override
  {
    order += 'r';
    rects.push_back({rect, color});
  }
  void FillCircle(int cx, int cy, float r, const IColor& color) override
  {
    order += 'c';
    circles.push_back({cx, cy, r, color});
  }
  void Arc(float cx, float cy, float r, float from, float to, const IColor& color) override
  {
    order += 'a';
    arcs.push_back({cx, cy, r, from, to, color});
  }
  void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, const IColor& color) override
  {
    order += 't';
    triangles.push_back({x1, y1, x2, y2, x3, y3, color});
  }
  void Text(const char* text, const IRECT& rect, const ScopeTextStyle& style) override
  {
    order += 'x';
    texts.push_back({text, rect, style});
  }
  // The scope measures with the same rule a test uses when it computes the rectangles it expects.
  int TextWidth(const char* text, int fontSize) override { return MeasureRule(text, fontSize); }

  // Assigning a default-constructed canvas empties order and all six vectors in a single step, so
  // none of them can be forgotten.
  void Clear()
  {
    *this = RecordingScopeCanvas();
  }
};
