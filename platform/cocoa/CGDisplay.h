#pragma once

// The main display and the mouse cursor on it. Display coordinates have their
// origin at the top left of the main display (the screen's y flipped); the
// display is as many pixels high as the main screen is points high.

#include "platform/cocoa/CGColorSpace.h"
#include "platform/cocoa/NSGeometry.h"

#include <cstddef>
#include <cstdint>

typedef std::uint32_t CGDirectDisplayID;
typedef std::int32_t CGError;
enum : CGError
{
  kCGErrorSuccess = 0,
  kCGErrorIllegalArgument = 1001,
};

CGDirectDisplayID CGMainDisplayID();
std::size_t CGDisplayPixelsWide(CGDirectDisplayID display);  // 0 for another display
std::size_t CGDisplayPixelsHigh(CGDirectDisplayID display);
// The display profile's colour space; null for another display.
CGColorSpaceRef CGDisplayCopyColorSpace(CGDirectDisplayID display);

// Hiding counts: the cursor shows again after as many shows as hides.
// kCGErrorIllegalArgument for a display other than the main one.
CGError CGDisplayHideCursor(CGDirectDisplayID display);
CGError CGDisplayShowCursor(CGDirectDisplayID display);
bool CGCursorIsVisible();
// point in display coordinates of that display.
CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID display, CGPoint point);
CGError CGWarpMouseCursorPosition(CGPoint point);

// Stand-in: the cursor position in display coordinates (NSEvent::mouseLocation
// gives it in screen coordinates).
CGPoint NubrikCursorPosition();
// Stand-in: how many times a program moved the cursor (the two calls above);
// a windowed side compares it with what it saw last to follow the moves.
std::uint64_t NubrikCursorMoves();
// Stand-in: where the pointer is, as the display's events tell (not a move
// a program asks for, so it is not counted).
void NubrikPlaceCursor(CGPoint point);
