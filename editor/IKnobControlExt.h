#pragma once

#include "gui/IBitmap.h"
#include "gui/IColor.h"
#include "gui/IControl.h"

#include <cstddef>

class IParam;

// The common base of the value bars: a background bitmap, a coloured bar as
// long as the normalised value, and the parameter's value as text. Dragging
// (with the cursor hidden) moves the value by the drag over the bar's height
// divided by the gearing, ten times finer with Shift, twice as coarse with
// Control; Option-click and double click restore the default; a right click
// asks for a value over the prompt rectangle; the wheel moves the
// normalised value by 0.01 a step (0.001 with Shift, 0.05 with Control).
// Grayed out, the control draws with the grayed blend, and bar and text at
// alpha 128.
class IKnobControlExt : public IControl
{
public:
  enum EDragAxis
  {
    kDragVertical = 0,
    kDragHorizontal = 1  // and any other value
  };

  // Background, rectangles and bar, text rectangles and their 100 % copies.
  void Rescale(double sx, double sy) override;
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool Draw(IGraphics* graphics) override;

  // The change of the value for a drag by (dX, dY) with these keys, at the
  // control's current height (or width).
  double DragDelta(int dX, int dY, const IMouseMod& mod) const;
  // The change of the normalised value for d wheel steps with these keys.
  static double WheelDelta(const IMouseMod& mod, int d);
  // The part of the bar rectangle the value fills; empty when it fills
  // nothing.
  IRECT BarFillRECT() const;
  // The text shown for the parameter's current value (ratio form applied);
  // "" without a parameter.
  void ValueText(char* out, size_t outSize) const;

  double GetGearing() const { return mGearing; }
  int GetDragAxis() const { return mDragAxis; }
  int GetDisplayParam() const { return mDisplayParam; }
  const IBitmap& GetBitmap() const { return mBitmap; }
  const IRECT& GetBackgroundRECT() const { return mBackgroundRECT; }
  const IRECT& GetPromptRECT() const { return mPromptRECT; }
  const IRECT& GetTextRECT() const { return mTextRECT; }
  const IRECT& GetBarRECT() const { return mBarRECT; }
  const IText& GetTextUnscaled() const { return mTextUnscaled; }
  const IColor& GetBarColor() const { return mBarColor; }

protected:
  // Bound to paramIdx at (x, y) with the size of the background; the
  // gearing is 5 x gearing.
  IKnobControlExt(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* background,
                  const IText* style, const IColor& barColor, bool drawBar, bool compact,
                  bool ratioDisplay, int dragAxis, double gearing);

  // The bound parameter; null without one.
  const IParam* Param() const;
  // The parameter's current value as text: its display text, or the value
  // at its display precision.
  virtual void NumberText(const IParam& param, char* out, size_t outSize) const;
  // The background, with the control's blend.
  void DrawBackground(IGraphics* graphics);
  // The bar and the text over the background.
  void DrawValue(IGraphics* graphics, IText* style, const IColor& barColor, const char* text);

  int32_t mDragAxis;
  double mGearing;
  IBitmap mBitmap;
  IBitmap mBitmapUnscaled;
  IRECT mBackgroundRECT;
  IRECT mBackgroundRECTUnscaled;
  IRECT mPromptRECT;
  IRECT mPromptRECTUnscaled;
  IRECT mTextRECT;
  IRECT mTextRECTUnscaled;
  IRECT mBarRECT;
  IRECT mBarRECTUnscaled;
  IText mTextUnscaled;
  bool mRatioDisplay;
  bool mDrawBar;
  IColor mBarColor;
  int32_t mDisplayParam;
};
