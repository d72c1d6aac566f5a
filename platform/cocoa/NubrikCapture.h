#pragma once

// The one way the host and the tests read what the display shows.

#include "platform/cocoa/NubrikFrame.h"

class NSView;

// The device pixels of view's area in its window's presented frame (its
// backing store, as the last display left it): frame size x the scale of that
// display, rounded. Empty when the view is in no window or the window was
// never displayed.
NubrikFrame NubrikCaptureView(const NSView* view);
