#pragma once

// The Carbon window a host may hand over: a place on the main display (global
// coordinates, origin at the top left).

#include "platform/audiounit/MacTypes.h"

struct Rect
{
  short top;
  short left;
  short bottom;
  short right;
};

typedef struct OpaqueWindowPtr* WindowRef;
typedef UInt32 WindowClass;
typedef UInt32 WindowAttributes;
enum : WindowClass
{
  kDocumentWindowClass = 6,
};
enum : WindowAttributes
{
  kWindowNoAttributes = 0,
};

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* bounds,
                         WindowRef* outWindow);
void DisposeWindow(WindowRef window);
// Stand-in: the window's bounds; false for null.
bool NubrikGetWindowBounds(WindowRef window, Rect* bounds);
