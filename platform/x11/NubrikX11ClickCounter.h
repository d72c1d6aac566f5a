#pragma once

// The click count of a press: one more than the last press's when it is of
// the same button, this soon after it and this near; else 1.

#include <X11/Xlib.h>

class NubrikX11ClickCounter
{
public:
  static constexpr unsigned long kDoubleClickMs = 400;
  static constexpr int kDoubleClickDistance = 4;  // pixels each way, at scale 1

  // reach: the distance in the event's pixels.
  int Press(unsigned int button, Time time, int x, int y, int reach = kDoubleClickDistance);
  // The next press counts 1 whatever came before.
  void Forget() { mClicks = 0; }

private:
  unsigned int mButton = 0;
  Time mTime = 0;
  int mX = 0;
  int mY = 0;
  int mClicks = 0;
};
