/*
 * Draws images from a view's user space (points, origin at the bottom left) into device pixels of
 * a frame that the context points to but does not own, one clip rectangle at a time. ToDevice is
 * the single conversion: add the origin, flip y against the window height, then multiply by the
 * scale. CentresIn then picks the whole pixels whose centres fall in a span. Because drawing and
 * NubrikCGContextClipPixels use the same conversion and the same rounding, they reach exactly the
 * same pixels. When an image lies one pixel per device pixel on whole-pixel edges, whole rows are
 * copied instead of sampled pixel by pixel.
 */
#include "platform/cocoa/CGContext.h"

#include "platform/cocoa/NubrikFrame.h"
#include "platform/cocoa/NubrikPixelRect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

struct CGContext
{
  NubrikFrame* target;
  CGFloat scale;
  CGFloat height;  // of the window, in points
  CGPoint origin;
  std::vector<CGRect> clips;
  CGRect clipBounds;
};

namespace
{
// Device-space rectangle: columns x0..x1, rows top..bottom (top-down), in
// fractional device pixels.
struct DeviceRect
{
  CGFloat x0, x1, top, bottom;
};

DeviceRect ToDevice(const CGContext& c, const CGRect& r)
{
  const CGFloat left = c.origin.x + NSMinX(r);
  const CGFloat right = c.origin.x + NSMaxX(r);
  const CGFloat lower = c.origin.y + NSMinY(r);
  const CGFloat upper = c.origin.y + NSMaxY(r);
  // Example: height 100, scale 2, origin (10, 20), rect (0, 0, 30, 40) gives x 20..80, top (100 -
  // 60) * 2 = 80 and bottom (100 - 20) * 2 = 160.
  return DeviceRect{left * c.scale, right * c.scale, (c.height - upper) * c.scale, (c.height - lower) * c.scale};
}

// The pixels whose centres lie in [lo, hi).
void CentresIn(CGFloat lo, CGFloat hi, long* first, long* end)
{
  *first = long(std::ceil(lo - 0.5));
  *end = long(std::ceil(hi - 0.5));
}
}  // namespace

CGContextRef NubrikCGContextCreateClipped(NubrikFrame* target, CGFloat scale, CGFloat heightInPoints, CGPoint origin,
                                          const CGRect* clips, std::size_t n)
{
  // Written as !(scale > 0) so that a NaN scale is rejected as well as zero and negative ones.
  if (!target || !(scale > 0))
    return nullptr;
  auto* c = new CGContext{target, scale, heightInPoints, origin, std::vector<CGRect>(clips, clips + n), CGRect{}};
  // clipBounds is the union of the clip rectangles in user space; with n of zero the loop never
  // runs and it stays the zero rectangle.
  for (const CGRect& r : c->clips)
    c->clipBounds = NSUnionRect(c->clipBounds, r);
  return c;
}

void NubrikCGContextRelease(CGContextRef context) { delete context; }

void NubrikCGContextClipPixels(CGContextRef context, std::vector<NubrikPixelRect>* out)
{
  if (!context || !out)
    return;
  const NubrikFrame& frame = *context->target;
  for (const CGRect& r : context->clips)
  {
    // The same pixels CGContextDrawImage reaches through this clip.
    const DeviceRect d = ToDevice(*context, r);
    long i0, i1, j0, j1;
    // Clamping the span to the frame before rounding keeps every resulting column and row index
    // inside the frame.
    CentresIn(std::max(d.x0, CGFloat(0)), std::min(d.x1, CGFloat(frame.width)), &i0, &i1);
    CentresIn(std::max(d.top, CGFloat(0)), std::min(d.bottom, CGFloat(frame.height)), &j0, &j1);
    if (i0 < i1 && j0 < j1)
      out->push_back(NubrikPixelRect{int(i0), int(j0), int(i1 - i0), int(j1 - j0)});
  }
}

NubrikCGTarget NubrikCGContextGetTarget(CGContextRef context)
{
  if (!context)
    return NubrikCGTarget{};
  // Example: origin (10, 20), window height 100, scale 2 gives (20, 160), so user y = 0 is device
  // row 160 and higher user y means smaller rows.
  return NubrikCGTarget{context->target, context->scale,
                        CGPointMake(context->origin.x * context->scale,
                                    (context->height - context->origin.y) * context->scale)};
}

CGSize CGContextConvertSizeToDeviceSpace(CGContextRef context, CGSize size)
{
  if (!context)
    return size;
  return CGSizeMake(size.width * context->scale, size.height * context->scale);
}

CGRect CGContextGetClipBoundingBox(CGContextRef context) { return context ? context->clipBounds : CGRect{}; }

namespace
{
// The image pixel under device pixel i of a span from lo to hi device pixels
// showing n image pixels.
std::size_t ImageIndex(long i, CGFloat lo, CGFloat hi, CGFloat n)
{
  // Samples at the device pixel's centre. Example: span 0..20 showing 10 pixels, i = 5 gives
  // floor(5.5 * 10 / 20) = 2; the clamp keeps rounding at the edges inside 0..n-1.
  const CGFloat f = std::floor((i + 0.5 - lo) * n / (hi - lo));
  return std::size_t(std::clamp(f, CGFloat(0), n - 1));
}

// One pixel on one device pixel, lined up on whole pixels: the image column
// and row are the device's minus a fixed offset.
bool OneToOne(CGFloat lo, CGFloat hi, CGFloat n)
{
  // Both the span length matching the image size and a whole-pixel start are needed; otherwise the
  // image offset would not be an integer.
  return hi - lo == n && std::floor(lo) == lo;
}

void DrawImageIn(CGContext& context, const DeviceRect& dst, const DeviceRect& clip, CGImageRef image)
{
  NubrikFrame& frame = *context.target;
  long i0, i1, j0, j1;
  // The pixels drawn are those inside the destination, the clip and the frame all at once.
  CentresIn(std::max({dst.x0, clip.x0, CGFloat(0)}), std::min({dst.x1, clip.x1, CGFloat(frame.width)}), &i0, &i1);
  CentresIn(std::max({dst.top, clip.top, CGFloat(0)}), std::min({dst.bottom, clip.bottom, CGFloat(frame.height)}),
            &j0, &j1);
  if (i0 >= i1 || j0 >= j1)
    return;
  const CGFloat iw = CGFloat(CGImageGetWidth(image));
  const CGFloat ih = CGFloat(CGImageGetHeight(image));
  if (OneToOne(dst.x0, dst.x1, iw) && OneToOne(dst.top, dst.bottom, ih))
  {
    // Whole rows of the image straight into the frame's rows.
    for (long j = j0; j < j1; ++j)
      NubrikCGImageGetRow(image, std::size_t(i0 - long(dst.x0)), std::size_t(j - long(dst.top)), std::size_t(i1 - i0),
                          frame.Pixel(int(i0), int(j)));
    return;
  }
  for (long j = j0; j < j1; ++j)
  {
    // The image row depends only on the device row, so it is found once per row.
    const std::size_t v = ImageIndex(j, dst.top, dst.bottom, ih);
    for (long i = i0; i < i1; ++i)
    {
      const std::size_t u = ImageIndex(i, dst.x0, dst.x1, iw);
      std::uint8_t* out = frame.Pixel(int(i), int(j));
      // The pixel is made opaque only when the image supplied a colour for it.
      if (out && NubrikCGImageGetRGB(image, u, v, out))
        out[3] = 255;
    }
  }
}
}  // namespace

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image)
{
  // A null context or image, or an empty rectangle, draws nothing.
  if (!context || !image || NSIsEmptyRect(rect))
    return;
  const DeviceRect dst = ToDevice(*context, rect);
  // The clip rectangles do not overlap, so drawing each one separately writes no pixel twice.
  for (const CGRect& clip : context->clips)
    DrawImageIn(*context, dst, ToDevice(*context, clip), image);
}
