/*
 * Copies the backing-store pixels under a view into a new frame sized by the store's scale.
 */
#include "platform/cocoa/NubrikCapture.h"

#include "platform/cocoa/NSWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

NubrikFrame NubrikCaptureView(const NSView* view)
{
  NubrikFrame out;
  const NSWindow* window = view ? view->window() : nullptr;
  if (!window)
    return out;
  const NubrikFrame& store = window->backingStore();
  // Converts to window base coordinates, then flips y because the store's rows run top-down; e.g.
  // window height 200, view maxY 150 and scale 2 give top row 100.
  const NSRect r = view->convertRectToView(view->bounds(), nullptr);
  const double scale = window->backingStoreScale();
  const int x0 = int(std::lround(NSMinX(r) * scale));
  const int top = int(std::lround((NSHeight(window->frame()) - NSMaxY(r)) * scale));
  out.Reset(int(std::lround(NSWidth(r) * scale)), int(std::lround(NSHeight(r) * scale)));
  // Pixels that fall outside the store stay zero, so a view partly outside the window reads as
  // undrawn there.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      if (const std::uint8_t* p = store.Pixel(x0 + x, top + y))
        std::memcpy(out.Pixel(x, y), p, 4);
  return out;
}
