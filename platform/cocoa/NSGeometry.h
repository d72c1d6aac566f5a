/*
 * Defines plain value types for points, sizes and rectangles, with makers, edge accessors, and
 * tests and combinations of rectangles. A rectangle is an origin plus a size, and its max edges
 * are computed as origin plus size. Empty rectangles are skipped by the union and returned by the
 * intersection when there is no overlap.
 */
#pragma once

// Points, sizes and rectangles in float points; y grows upwards (origin at
// the bottom left) unless a call says otherwise.

#include <algorithm>

typedef double CGFloat;

struct CGPoint
{
  CGFloat x = 0;
  CGFloat y = 0;
};

struct CGSize
{
  CGFloat width = 0;
  CGFloat height = 0;
};

struct CGRect
{
  CGPoint origin;
  CGSize size;
};

typedef CGPoint NSPoint;
typedef CGSize NSSize;
typedef CGRect NSRect;

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return CGPoint{x, y}; }
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return CGSize{w, h}; }
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect{{x, y}, {w, h}}; }
inline NSPoint NSMakePoint(CGFloat x, CGFloat y) { return CGPointMake(x, y); }
inline NSSize NSMakeSize(CGFloat w, CGFloat h) { return CGSizeMake(w, h); }
inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRectMake(x, y, w, h); }

inline CGFloat NSMinX(const NSRect& r) { return r.origin.x; }
inline CGFloat NSMinY(const NSRect& r) { return r.origin.y; }
inline CGFloat NSMaxX(const NSRect& r) { return r.origin.x + r.size.width; }
inline CGFloat NSMaxY(const NSRect& r) { return r.origin.y + r.size.height; }
inline CGFloat NSWidth(const NSRect& r) { return r.size.width; }
inline CGFloat NSHeight(const NSRect& r) { return r.size.height; }

// A width or height that is zero, negative or NaN counts as empty, because the test is written as
// "not both positive".
inline bool NSIsEmptyRect(const NSRect& r) { return !(r.size.width > 0 && r.size.height > 0); }
inline bool NSEqualRects(const NSRect& a, const NSRect& b)
{
  // Compares floats exactly, with no tolerance, so values that differ only by rounding compare
  // unequal.
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}
inline bool NSEqualPoints(const NSPoint& a, const NSPoint& b) { return a.x == b.x && a.y == b.y; }

// Left and bottom edges inside, right and top edges outside.
inline bool NSPointInRect(const NSPoint& p, const NSRect& r)
{
  // Half-open test: for (0, 0, 10, 10), the point (0, 0) is inside and (10, 5) is not, so two
  // rectangles that touch never both hold a point.
  return p.x >= NSMinX(r) && p.x < NSMaxX(r) && p.y >= NSMinY(r) && p.y < NSMaxY(r);
}

inline NSRect NSOffsetRect(NSRect r, CGFloat dx, CGFloat dy)
{
  r.origin.x += dx;
  r.origin.y += dy;
  return r;
}

// The empty rectangle (0, 0, 0, 0) when they do not overlap.
inline NSRect NSIntersectionRect(const NSRect& a, const NSRect& b)
{
  const CGFloat x0 = std::max(NSMinX(a), NSMinX(b));
  const CGFloat y0 = std::max(NSMinY(a), NSMinY(b));
  const CGFloat x1 = std::min(NSMaxX(a), NSMaxX(b));
  const CGFloat y1 = std::min(NSMaxY(a), NSMaxY(b));
  // Touching edges give no overlap: (0,0,10,10) and (10,0,5,5) give x0 = x1 = 10, so the result is
  // the empty rectangle.
  if (!(x1 > x0 && y1 > y0))
    return NSRect{};
  // Example: (0,0,10,10) and (5,5,10,10) give x0 5, y0 5, x1 min(10,15) = 10, y1 10, so the result
  // is (5,5,5,5).
  return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// The smallest rectangle holding both; an empty one adds nothing.
inline NSRect NSUnionRect(const NSRect& a, const NSRect& b)
{
  // Empty inputs are dropped, so a zero rectangle at the origin does not stretch the union back to
  // (0,0).
  if (NSIsEmptyRect(a))
    return NSIsEmptyRect(b) ? NSRect{} : b;
  if (NSIsEmptyRect(b))
    return a;
  const CGFloat x0 = std::min(NSMinX(a), NSMinX(b));
  const CGFloat y0 = std::min(NSMinY(a), NSMinY(b));
  // Example: (0,0,2,2) and (5,5,1,1) give origin (0,0), width max(2,6) - 0 = 6 and height 6.
  return NSMakeRect(x0, y0, std::max(NSMaxX(a), NSMaxX(b)) - x0, std::max(NSMaxY(a), NSMaxY(b)) - y0);
}
