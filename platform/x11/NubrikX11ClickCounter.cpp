/*
 * Counts a press as one more than the last one when it is the same button within 400 ms and the
 * given reach in pixels; otherwise the count restarts at 1.
 */
#include "platform/x11/NubrikX11ClickCounter.h"

#include <cstdlib>

int NubrikX11ClickCounter::Press(unsigned int button, Time time, int x, int y, int reach)
{
  // The server's time is 32 bits and wraps.
  const bool again = mClicks > 0 && button == mButton && ((time - mTime) & 0xFFFFFFFFul) <= kDoubleClickMs &&
                     std::abs(x - mX) <= reach && std::abs(y - mY) <= reach;
  mClicks = again ? mClicks + 1 : 1;
  mButton = button;
  mTime = time;
  mX = x;
  mY = y;
  return mClicks;
}
