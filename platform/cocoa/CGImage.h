#pragma once

// Images over caller-owned pixel memory (no copy), as the frame buffer is
// presented: 8 bits per component, 32 bits per pixel, the first or the last
// byte of each pixel skipped.

#include "platform/cocoa/CGColorSpace.h"
#include "platform/cocoa/NSGeometry.h"

#include <cstddef>
#include <cstdint>

typedef struct CGDataProvider* CGDataProviderRef;
typedef struct CGImage* CGImageRef;
typedef void (*CGDataProviderReleaseDataCallback)(void* info, const void* data, std::size_t size);

typedef std::uint32_t CGBitmapInfo;
enum : CGBitmapInfo
{
  kCGImageAlphaNone = 0,
  kCGImageAlphaPremultipliedLast = 1,
  kCGImageAlphaPremultipliedFirst = 2,
  kCGImageAlphaLast = 3,
  kCGImageAlphaFirst = 4,
  kCGImageAlphaNoneSkipLast = 5,
  kCGImageAlphaNoneSkipFirst = 6,
};

typedef std::int32_t CGColorRenderingIntent;
enum : CGColorRenderingIntent
{
  kCGRenderingIntentDefault = 0,
};

// The bytes are read, never copied; release (when given) is called when the
// last image over them goes.
CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, std::size_t size,
                                               CGDataProviderReleaseDataCallback release);
void CGDataProviderRelease(CGDataProviderRef provider);

// Null for a layout this display cannot show (anything but 8 / 32 with a
// skipped byte), for rows shorter than width x 4 bytes or for a provider too
// small for the rows. The decode array is not supported and must be null.
CGImageRef CGImageCreate(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                         std::size_t bitsPerPixel, std::size_t bytesPerRow, CGColorSpaceRef space,
                         CGBitmapInfo bitmapInfo, CGDataProviderRef provider, const CGFloat* decode,
                         bool shouldInterpolate, CGColorRenderingIntent intent);
void CGImageRelease(CGImageRef image);
std::size_t CGImageGetWidth(CGImageRef image);
std::size_t CGImageGetHeight(CGImageRef image);
std::size_t CGImageGetBytesPerRow(CGImageRef image);
CGColorSpaceRef CGImageGetColorSpace(CGImageRef image);

// Stand-in: the R, G, B of the pixel at column x of row y (row 0 on top);
// false outside the image.
bool NubrikCGImageGetRGB(CGImageRef image, std::size_t x, std::size_t y, std::uint8_t rgb[3]);
// Stand-in: n pixels of row y from column x as R, G, B, 255 bytes into rgba;
// the span must lie inside the image.
void NubrikCGImageGetRow(CGImageRef image, std::size_t x, std::size_t y, std::size_t n, std::uint8_t* rgba);
