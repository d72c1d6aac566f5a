/*
 * Lays out and draws a set of radio buttons. The constructor fixes one rectangle per button, a
 * left click maps the button hit to its parameter value, and Draw turns the current value back
 * into the button shown on.
 */
#include "gui/IRadioButtonsControl.h"

#include "gui/IBitmapControl.h"
#include "gui/IGraphics.h"

#include <algorithm>

namespace
{
constexpr int kOffFrame = 1;
constexpr int kOnFrame = 2;
}  // namespace

IRadioButtonsControl::IRadioButtonsControl(IPlugBase* plug, const IRECT& rect, int paramIdx, int nButtons,
                                           const IBitmap& bitmap, EDirection direction, bool reverse)
  : IControl(plug, rect, paramIdx), mBitmap(bitmap)
{
  const int n = std::max(0, nButtons);
  const int bw = bitmap.FrameWidth();
  const int bh = bitmap.FrameHeight();
  const bool horizontal = direction == kHorizontal;
  // The space left after the buttons is shared into n - 1 equal gaps: width 100 with three
  // 20-pixel buttons gives gap 20 and x at L, L + 40 and L + 80 (reversed: R - 20, R - 60, R -
  // 100).
  const int room = horizontal ? rect.W() - n * bw : rect.H() - n * bh;
  const int gap = n > 1 ? room / (n - 1) : 0;
  for (int i = 0; i < n; ++i)
  {
    int x = rect.L;
    int y = rect.T;
    if (horizontal)
      x = reverse ? rect.R - (i + 1) * bw - i * gap : rect.L + i * (bw + gap);
    else
      y = reverse ? rect.B - (i + 1) * bh - i * gap : rect.T + i * (bh + gap);
    mRECTs.emplace_back(x, y, x + bw, y + bh);
  }
}

int IRadioButtonsControl::ActiveButton() const
{
  const int n = static_cast<int>(mRECTs.size());
  // Rounds to the nearest button and clamps it: with 3 buttons, value 0.5 gives 1.5, hence button
  // 1.
  return std::clamp(static_cast<int>(mValue * (n - 1) + 0.5), 0, std::max(0, n - 1));
}

void IRadioButtonsControl::OnMouseDown(int x, int y, IMouseMod* mod)
{
  if (mod && mod->R)
  {
    PromptUserInput();
    return;
  }
  const int n = static_cast<int>(mRECTs.size());
  for (int i = 0; i < n; ++i)
  {
    if (mRECTs[static_cast<size_t>(i)].Contains(x, y))
    {
      mValue = IBitmapControl::ValueOfIndex(i, n);
      break;
    }
  }
  SetDirty(true);
}

bool IRadioButtonsControl::Draw(IGraphics* graphics)
{
  const int active = ActiveButton();
  for (size_t i = 0; i < mRECTs.size(); ++i)
    graphics->DrawBitmapState(&mBitmap, &mRECTs[i], static_cast<int>(i) == active ? kOnFrame : kOffFrame, &mBlend);
  return true;
}
