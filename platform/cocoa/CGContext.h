#pragma once

// A drawing context over a window's backing store. User space is the drawing
// view's own: points, origin at its bottom left. A point is backing-scale
// device pixels wide; device rows run top-down. Everything drawn is clipped to
// the area being displayed.

#include "platform/cocoa/CGImage.h"
#include "platform/cocoa/NSGeometry.h"

#include <cstddef>
#include <vector>

struct NubrikFrame;
struct NubrikPixelRect;
typedef struct CGContext* CGContextRef;

// Draws the image into rect (user space), upright, nearest pixel, no
// interpolation: a device pixel whose centre lies inside both the rectangle
// and the clip takes the image pixel under that centre, opaque. Only the
// pixels of the clip are read and converted.
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);
// Device pixels for a size in points.
CGSize CGContextConvertSizeToDeviceSpace(CGContextRef context, CGSize size);
// The bounding box of the clip.
CGRect CGContextGetClipBoundingBox(CGContextRef context);

// Stand-in, for the window that displays its views: a context over target
// (which must outlive it) of heightInPoints x scale device rows; origin is
// where user space (0, 0) lies in window points; the clip is the n
// rectangles (user space, none overlapping another), copied.
CGContextRef NubrikCGContextCreateClipped(NubrikFrame* target, CGFloat scale, CGFloat heightInPoints, CGPoint origin,
                                          const CGRect* clips, std::size_t n);
void NubrikCGContextRelease(CGContextRef context);
// Stand-in: the device pixels the context can draw, those whose centres lie
// in a clip rectangle and in the target, appended to out one rectangle per
// clip rectangle that holds any.
void NubrikCGContextClipPixels(CGContextRef context, std::vector<NubrikPixelRect>* out);

// Stand-in, for the stand-in's own views that put their pixels themselves:
// the frame the context draws into, device pixels per point, and where user
// space (0, 0) lies in that frame (device pixels, rows top-down, so user y
// grows upwards from there). All empty for a null context.
struct NubrikCGTarget
{
  NubrikFrame* frame = nullptr;
  CGFloat scale = 0;
  CGPoint origin{};
};
NubrikCGTarget NubrikCGContextGetTarget(CGContextRef context);
