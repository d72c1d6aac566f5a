#include "gui/ISwitchControl.h"

namespace
{
// A step that lands a hair above 1 after rounding still counts as the last.
constexpr double kWrapAbove = 1.001;
}  // namespace

void ISwitchControl::OnMouseDown(int, int, IMouseMod*)
{
  double value = mValue;
  value += mBitmap.N < 2 ? 1.0 : 1.0 / (mBitmap.N - 1);
  if (value > kWrapAbove)
    value = 0.0;
  mValue = value;
  SetDirty(true);
}

void ISwitchControl::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  OnMouseDown(x, y, mod);
}
