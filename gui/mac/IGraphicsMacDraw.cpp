// Presenting the frame buffer, and the images of the bundle.
#include "gui/mac/IGraphicsMac.h"

#include "gui/mac/ToNSString.h"
#include "platform/cocoa/CGContext.h"
#include "platform/cocoa/CGDisplay.h"
#include "platform/cocoa/NSAutoreleasePool.h"
#include "platform/cocoa/NSBundle.h"
#include "platform/cocoa/NSGraphicsContext.h"
#include "platform/imaging/LICE_PNG.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace
{
// The first version whose display profile the frames are shown in.
constexpr int kDisplayProfileVersion = 0x1070;
constexpr int kUnknownVersion = 0x1040;
// A context that maps a point to more device pixels than this is a
// high-resolution screen.
constexpr CGFloat kRetinaThreshold = 1.9;
constexpr std::uintptr_t kRetinaAlign = 32;

// Pixels, their size and row length as an image is made of them.
struct Pixels
{
  const void* data;
  int width;
  int height;
  std::size_t rowBytes;
};
}  // namespace

bool IGraphicsMac::DrawScreen(const IRECT*)
{
  if (!mGraphicsCocoa)
    return false;
  NSGraphicsContext* current = NSGraphicsContext::currentContext();
  CGContextRef context = current ? current->graphicsPort() : nullptr;
  if (!context)
    return false;
  if (!mColorSpace)
  {
    const int version = GetUserOSVersion();
    if ((version ? version : kUnknownVersion) >= kDisplayProfileVersion)
      mColorSpace = CGDisplayCopyColorSpace(CGMainDisplayID());
    if (!mColorSpace)
      mColorSpace = CGColorSpaceCreateDeviceRGB();
  }
  if (!mDrawBitmap || !mDrawBitmap->getBits())
    return false;

  const int w = mDrawBitmap->getWidth();
  const int h = mDrawBitmap->getHeight();
  const int span = mDrawBitmap->getRowSpan();
  const LICE_pixel* src = mDrawBitmap->getBits();
  Pixels image{src, w, h, std::size_t(span) * 4};

  if (CGContextConvertSizeToDeviceSpace(context, CGSizeMake(1, 1)).width > kRetinaThreshold)
  {
    // Every pixel as a 2 x 2 block, in rows of a whole number of 4 pixels.
    const int r2 = (2 * w + 3) & ~3;
    const long long bytes = (long long)h * r2 * 8 + (long long)kRetinaAlign;
    void* buffer = bytes <= INT_MAX ? mRetinaBuffer.Resize(int(bytes)) : nullptr;
    if (buffer)
    {
      auto* dst = reinterpret_cast<LICE_pixel*>((reinterpret_cast<std::uintptr_t>(buffer) + kRetinaAlign - 1) &
                                                ~(kRetinaAlign - 1));
      // Only the part the context shows is doubled; the rest of the buffer
      // keeps what earlier frames left there, which this one does not show.
      const CGRect clip = CGContextGetClipBoundingBox(context);
      const int x0 = std::max(0, int(std::floor(NSMinX(clip))));
      const int x1 = std::min(w, int(std::ceil(NSMaxX(clip))));
      const int y0 = std::max(0, h - int(std::ceil(NSMaxY(clip))));
      const int y1 = std::min(h, h - int(std::floor(NSMinY(clip))));
      for (int y = y0; y < y1; ++y)
      {
        const LICE_pixel* row = src + std::size_t(y) * span;
        LICE_pixel* top = dst + std::size_t(2 * y) * r2;
        LICE_pixel* bottom = top + r2;
        for (int x = x0; x < x1; ++x)
          top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = row[x];
      }
      image = Pixels{dst, 2 * w, 2 * h, std::size_t(r2) * 4};
    }
  }

  // The kit's bytes A, R, G, B read as skip, red, green, blue.
  CGDataProviderRef provider =
      CGDataProviderCreateWithData(nullptr, image.data, image.rowBytes * std::size_t(image.height), nullptr);
  CGImageRef cgImage =
      CGImageCreate(std::size_t(image.width), std::size_t(image.height), 8, 32, image.rowBytes, mColorSpace,
                    kCGImageAlphaNoneSkipFirst, provider, nullptr, false, kCGRenderingIntentDefault);
  CGDataProviderRelease(provider);
  if (!cgImage)
    return false;
  CGContextDrawImage(context, CGRectMake(0, 0, mWidth, mHeight), cgImage);
  CGImageRelease(cgImage);
  return true;
}

bool IGraphicsMac::MeasureIText(IText* text, const char* str, IRECT* rect)
{
  [[maybe_unused]] NSAutoreleasePool pool;
  return IGraphics::MeasureIText(text, str, rect);
}

LICE_IBitmap* IGraphicsMac::OSLoadBitmap(int, const char* name)
{
  return LoadPNGResourceFromBundle(name).release();
}

std::unique_ptr<LICE_IBitmap> IGraphicsMac::LoadPNGResourceFromBundle(const char* name)
{
  [[maybe_unused]] NSAutoreleasePool pool;
  const NSString file = ToNSString(name);
  if (file.pathExtension().caseInsensitiveCompare("png") != NSOrderedSame)
    return nullptr;
  const auto bundle = NSBundle::bundleWithIdentifier(ToNSString(mBundleID.Get()));
  if (!bundle)
    return nullptr;
  const NSString path = bundle->pathForResource(file.lastPathComponent().stringByDeletingPathExtension(), "png");
  if (path.length() == 0)
    return nullptr;
  return LICE_LoadPNG(path.UTF8String());
}
