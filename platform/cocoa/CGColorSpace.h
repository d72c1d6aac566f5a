#pragma once

// Colour spaces are named only: the headless display shows 8-bit R, G, B
// values as they are, whatever the space.

typedef struct CGColorSpace* CGColorSpaceRef;

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space);
void CGColorSpaceRelease(CGColorSpaceRef space);  // null is fine

// Stand-in: the name a space was made with ("DeviceRGB", "Display"); "" for null.
const char* NubrikCGColorSpaceName(CGColorSpaceRef space);
// Used by the display's own colour space.
CGColorSpaceRef NubrikCGColorSpaceCreateNamed(const char* name);
