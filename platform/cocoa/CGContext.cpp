#include "platform/cocoa/CGContext.h"

#include "platform/cocoa/NubrikFrame.h"

#include <algorithm>
#include <cmath>

struct CGContext
{
  NubrikFrame* target;
  CGFloat scale;
  CGFloat height;  // of the window, in points
  CGPoint origin;
  CGRect clip;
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
  return DeviceRect{left * c.scale, right * c.scale, (c.height - upper) * c.scale, (c.height - lower) * c.scale};
}

// The pixels whose centres lie in [lo, hi).
void CentresIn(CGFloat lo, CGFloat hi, long* first, long* end)
{
  *first = long(std::ceil(lo - 0.5));
  *end = long(std::ceil(hi - 0.5));
}
}  // namespace

CGContextRef NubrikCGContextCreate(NubrikFrame* target, CGFloat scale, CGFloat heightInPoints, CGPoint origin,
                                   CGRect clip)
{
  if (!target || !(scale > 0))
    return nullptr;
  return new CGContext{target, scale, heightInPoints, origin, clip};
}

void NubrikCGContextRelease(CGContextRef context) { delete context; }

CGSize CGContextConvertSizeToDeviceSpace(CGContextRef context, CGSize size)
{
  if (!context)
    return size;
  return CGSizeMake(size.width * context->scale, size.height * context->scale);
}

CGRect CGContextGetClipBoundingBox(CGContextRef context) { return context ? context->clip : CGRect{}; }

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image)
{
  if (!context || !image || NSIsEmptyRect(rect))
    return;
  const DeviceRect dst = ToDevice(*context, rect);
  const DeviceRect clip = ToDevice(*context, context->clip);
  NubrikFrame& frame = *context->target;
  long i0, i1, j0, j1;
  CentresIn(std::max({dst.x0, clip.x0, CGFloat(0)}), std::min({dst.x1, clip.x1, CGFloat(frame.width)}), &i0, &i1);
  CentresIn(std::max({dst.top, clip.top, CGFloat(0)}), std::min({dst.bottom, clip.bottom, CGFloat(frame.height)}),
            &j0, &j1);
  const CGFloat iw = CGFloat(CGImageGetWidth(image));
  const CGFloat ih = CGFloat(CGImageGetHeight(image));
  for (long j = j0; j < j1; ++j)
  {
    const CGFloat fv = std::floor((j + 0.5 - dst.top) * ih / (dst.bottom - dst.top));
    const std::size_t v = std::size_t(std::clamp(fv, CGFloat(0), ih - 1));
    for (long i = i0; i < i1; ++i)
    {
      const CGFloat fu = std::floor((i + 0.5 - dst.x0) * iw / (dst.x1 - dst.x0));
      const std::size_t u = std::size_t(std::clamp(fu, CGFloat(0), iw - 1));
      std::uint8_t* out = frame.Pixel(int(i), int(j));
      if (out && NubrikCGImageGetRGB(image, u, v, out))
        out[3] = 255;
    }
  }
}
