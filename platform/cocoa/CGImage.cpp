/*
 * Wraps caller memory as a data provider and builds 32-bit images over it without copying.
 * CGImageCreate checks the layout and that the provider holds every row, then keeps retained
 * references to the provider and the colour space. CGImageRelease drops both, and the last
 * provider release runs the caller's callback. Pixels are read either one at a time as R, G, B, or
 * as spans converted to R, G, B, 255, with SSE2 taking four pixels per step when available.
 */
#include "platform/cocoa/CGImage.h"

#include <atomic>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

struct CGDataProvider
{
  void* info;
  const std::uint8_t* data;
  std::size_t size;
  CGDataProviderReleaseDataCallback release;
  std::atomic<int> refs{1};
};

struct CGImage
{
  std::size_t width;
  std::size_t height;
  std::size_t bytesPerRow;
  std::size_t firstColourByte;  // 1 when the first byte is skipped, else 0
  CGColorSpaceRef space;
  CGDataProviderRef provider;
};

namespace
{
CGDataProviderRef Retain(CGDataProviderRef p)
{
  if (p)
    p->refs.fetch_add(1, std::memory_order_relaxed);
  return p;
}
}  // namespace

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, std::size_t size,
                                               CGDataProviderReleaseDataCallback release)
{
  // Null data is accepted only for a zero size.
  if (!data && size > 0)
    return nullptr;
  return new CGDataProvider{info, static_cast<const std::uint8_t*>(data), size, release};
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
  if (!provider || provider->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
    return;
  if (provider->release)
    provider->release(provider->info, provider->data, provider->size);
  delete provider;
}

CGImageRef CGImageCreate(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                         std::size_t bitsPerPixel, std::size_t bytesPerRow, CGColorSpaceRef space,
                         CGBitmapInfo bitmapInfo, CGDataProviderRef provider, const CGFloat* decode, bool,
                         CGColorRenderingIntent)
{
  // The low five bits hold the alpha layout; bitmapInfo != alpha rejects any other bit, such as a
  // byte-order flag.
  const CGBitmapInfo alpha = bitmapInfo & 0x1F;
  if (!provider || decode || bitsPerComponent != 8 || bitsPerPixel != 32 ||
      (alpha != kCGImageAlphaNoneSkipFirst && alpha != kCGImageAlphaNoneSkipLast) || bitmapInfo != alpha)
    return nullptr;
  if (width == 0 || height == 0 || bytesPerRow < width * 4)
    return nullptr;
  // The last row needs only width * 4 bytes, not a full bytesPerRow. Example: width 10, height 3,
  // bytesPerRow 48 needs 48 * 2 + 40 = 136 bytes.
  if (provider->size < bytesPerRow * (height - 1) + width * 4)
    return nullptr;
  // With the first byte skipped, colour starts at byte 1 of each pixel.
  return new CGImage{width, height, bytesPerRow, alpha == kCGImageAlphaNoneSkipFirst ? 1u : 0u,
                     CGColorSpaceRetain(space), Retain(provider)};
}

void CGImageRelease(CGImageRef image)
{
  if (!image)
    return;
  CGColorSpaceRelease(image->space);
  CGDataProviderRelease(image->provider);
  delete image;
}

std::size_t CGImageGetWidth(CGImageRef image) { return image ? image->width : 0; }
std::size_t CGImageGetHeight(CGImageRef image) { return image ? image->height : 0; }
std::size_t CGImageGetBytesPerRow(CGImageRef image) { return image ? image->bytesPerRow : 0; }
CGColorSpaceRef CGImageGetColorSpace(CGImageRef image) { return image ? image->space : nullptr; }

bool NubrikCGImageGetRGB(CGImageRef image, std::size_t x, std::size_t y, std::uint8_t rgb[3])
{
  if (!image || x >= image->width || y >= image->height)
    return false;
  // Example: x 2, y 1, bytesPerRow 48, first byte skipped gives offset 48 + 8 + 1 = 57.
  const std::uint8_t* p = image->provider->data + y * image->bytesPerRow + x * 4 + image->firstColourByte;
  rgb[0] = p[0];
  rgb[1] = p[1];
  rgb[2] = p[2];
  return true;
}

void NubrikCGImageGetRow(CGImageRef image, std::size_t x, std::size_t y, std::size_t n, std::uint8_t* rgba)
{
  const std::uint8_t* p = image->provider->data + y * image->bytesPerRow + x * 4;
  // Byte k of a little-endian word is its bits 8k to 8k + 7: the three colour
  // bytes move to the bottom and the top byte becomes opaque.
  const unsigned shift = image->firstColourByte ? 8u : 0u;
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i count = _mm_cvtsi32_si128(int(shift));
  // SSE2 converts groups of four pixels; the scalar loop below finishes any remainder, or the
  // whole span without SSE2.
  for (; i + 4 <= n; i += 4)
  {
    const __m128i w = _mm_srl_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * i)), count);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + 4 * i), _mm_or_si128(_mm_and_si128(w, colour), opaque));
  }
#endif
  for (; i < n; ++i)
  {
    std::uint32_t w;
    // memcpy reads and writes the word without needing aligned pointers.
    std::memcpy(&w, p + 4 * i, 4);
    // Example, first byte skipped: bytes X, R, G, B load as B<<24 | G<<16 | R<<8 | X; shifting by
    // 8 and masking leaves R, G, B in bytes 0 to 2, and the OR sets byte 3 to 255.
    w = ((w >> shift) & 0x00FFFFFFu) | 0xFF000000u;
    std::memcpy(rgba + 4 * i, &w, 4);
  }
}
