#pragma once

#include "editor/IBitmapControlExt.h"
#include "gui/IColor.h"

// A marker line over a meter, or a band's threshold slider: a horizontal
// line at the value's share of the height, 0 at the top. Presses, drags and
// wheel turns are reported to the plug-in as the command, with the position
// or the wheel amount in the control's fields; the control itself does not
// move. The bitmap only sizes the control.
class IBitmapControlSlider2 : public IBitmapControlExt
{
public:
  IBitmapControlSlider2(IPlugBase* plug, int x, int y, const IBitmap* bitmap, int commandId,
                        const IColor& lineColor);

  // As a drag at the point; with the left button and Option at the top.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  // The second click of a double click changes nothing.
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool Draw(IGraphics* graphics) override;
  // The line's every place: at the bottom of the range it lies on the row
  // below the bitmap.
  IRECT GetDrawArea() const override;

  // The row of the value line.
  int LineY() const;
  // The share of the bitmap height that y lies below the top (not limited
  // to 0 .. 1).
  double PositionOf(int y) const;

  // Read by the plug-in's change handler while the command runs.
  int GetCommandId() const { return mCommandId; }
  int GetWheelAmount() const { return mWheelAmount; }
  double GetPosition() const { return mPosition; }
  bool InDrag() const { return mInDrag; }
  bool InWheel() const { return mInWheel; }
  const IColor& GetLineColor() const { return mLineColor; }

protected:
  int32_t mCommandId;
  int32_t mWheelAmount = 0;  // the negated wheel delta
  double mPosition = 0.0;
  bool mInDrag = false;
  bool mInWheel = false;
  IColor mLineColor;
};
