/*
 * Provides one main display, with id 1 and a size taken from the main screen, and a cursor kept in
 * a shared record. The cursor record holds a hide count, a position in display coordinates and a
 * count of moves requested by programs. The cursor is placed at the screen's centre the first time
 * anything reaches it. Calls that name another display fail with kCGErrorIllegalArgument.
 */
#include "platform/cocoa/CGDisplay.h"

#include "platform/cocoa/NSScreen.h"
#include "platform/cocoa/NubrikCocoaShared.h"

namespace
{
constexpr CGDirectDisplayID kMainDisplay = 1;

struct Cursor
{
  int hides = 0;
  bool placed = false;
  CGPoint position;
  std::uint64_t moves = 0;
};

Cursor& TheCursor()
{
  // Looked up by a fixed key, so every function here works on the same cursor.
  Cursor& c = NubrikCocoaShared<Cursor>("CGDisplay.cursor");
  if (!c.placed)
  {
    // Starts in the middle of the display.
    const NSRect f = NSScreen::mainScreen()->frame();
    c.position = CGPointMake(NSWidth(f) / 2, NSHeight(f) / 2);
    c.placed = true;
  }
  return c;
}
}  // namespace

CGDirectDisplayID CGMainDisplayID() { return kMainDisplay; }

std::size_t CGDisplayPixelsWide(CGDirectDisplayID display)
{
  return display == kMainDisplay ? std::size_t(NSWidth(NSScreen::mainScreen()->frame())) : 0;
}

std::size_t CGDisplayPixelsHigh(CGDirectDisplayID display)
{
  return display == kMainDisplay ? std::size_t(NSHeight(NSScreen::mainScreen()->frame())) : 0;
}

CGColorSpaceRef CGDisplayCopyColorSpace(CGDirectDisplayID display)
{
  return display == kMainDisplay ? NubrikCGColorSpaceCreateNamed("Display") : nullptr;
}

CGError CGDisplayHideCursor(CGDirectDisplayID display)
{
  if (display != kMainDisplay)
    return kCGErrorIllegalArgument;
  ++TheCursor().hides;
  return kCGErrorSuccess;
}

CGError CGDisplayShowCursor(CGDirectDisplayID display)
{
  if (display != kMainDisplay)
    return kCGErrorIllegalArgument;
  Cursor& c = TheCursor();
  // Extra shows leave the count at zero rather than going negative, so a later hide hides again at
  // once.
  if (c.hides > 0)
    --c.hides;
  return kCGErrorSuccess;
}

bool CGCursorIsVisible() { return TheCursor().hides == 0; }

CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID display, CGPoint point)
{
  if (display != kMainDisplay)
    return kCGErrorIllegalArgument;
  Cursor& c = TheCursor();
  c.position = point;
  // Only moves made through this call (and the warp that calls it) are counted; NubrikPlaceCursor
  // changes the position without counting.
  ++c.moves;
  return kCGErrorSuccess;
}

CGError CGWarpMouseCursorPosition(CGPoint point) { return CGDisplayMoveCursorToPoint(kMainDisplay, point); }

CGPoint NubrikCursorPosition() { return TheCursor().position; }

std::uint64_t NubrikCursorMoves() { return TheCursor().moves; }

void NubrikPlaceCursor(CGPoint point) { TheCursor().position = point; }
