/*
 * Loads and saves PNG files through libpng's simplified API. The file is read straight into a
 * LICE_MemBitmap in ARGB byte order, which is the kit's pixel word. A save writes the bitmap's
 * memory as it is when alpha is wanted, and otherwise first packs R, G and B into a separate
 * buffer.
 */
#include "platform/imaging/LICE_PNG.h"

#include "platform/imaging/LICE_MemBitmap.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace
{
// Far beyond any image of the editor; keeps a lying header from asking for
// gigabytes.
constexpr unsigned long long kMaxPixels = 1ull << 26;

// The simplified API expects a zeroed struct with its version set before any begin-read or write
// call.
png_image NewImage()
{
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return image;
}
}  // namespace

std::unique_ptr<LICE_IBitmap> LICE_LoadPNG(const char* filename)
{
  if (!filename || !*filename)
    return nullptr;
  png_image image = NewImage();
  if (!png_image_begin_read_from_file(&image, filename))
    return nullptr;
  // The product is taken in 64 bits so that it cannot wrap. The file's size is known here before
  // any pixels are allocated.
  if (image.width == 0 || image.height == 0 ||
      static_cast<unsigned long long>(image.width) * image.height > kMaxPixels)
  {
    png_image_free(&image);
    return nullptr;
  }
  // The bytes A, R, G, B in memory order: the kit's pixel word.
  image.format = PNG_FORMAT_ARGB;
  auto bm = std::make_unique<LICE_MemBitmap>(static_cast<int>(image.width), static_cast<int>(image.height));
  // The size can differ from the header when the bitmap's allocation failed, since resize leaves
  // it 0 x 0.
  if (bm->getWidth() != static_cast<int>(image.width) || bm->getHeight() != static_cast<int>(image.height))
  {
    png_image_free(&image);
    return nullptr;
  }
  // The stride counts components, four to a pixel.
  if (!png_image_finish_read(&image, nullptr, bm->getBits(), bm->getRowSpan() * 4, nullptr))
    return nullptr;
  return bm;
}

bool LICE_WritePNG(const char* filename, const LICE_IBitmap* bmp, bool wantAlpha)
{
  if (!filename || !*filename || !bmp || !bmp->getBits() || bmp->getWidth() <= 0 || bmp->getHeight() <= 0)
    return false;
  png_image image = NewImage();
  image.width = static_cast<png_uint_32>(bmp->getWidth());
  image.height = static_cast<png_uint_32>(bmp->getHeight());
  // The pixel words already hold A, R, G, B in byte order, so they are written straight from the
  // bitmap, row padding skipped by the stride.
  if (wantAlpha)
  {
    image.format = PNG_FORMAT_ARGB;
    return png_image_write_to_file(&image, filename, 0, bmp->getBits(), bmp->getRowSpan() * 4, nullptr) != 0;
  }
  image.format = PNG_FORMAT_RGB;
  const int w = bmp->getWidth();
  // RGB output drops the alpha byte and packs the rows tightly, so the stride is w * 3.
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * 3u * static_cast<size_t>(bmp->getHeight()));
  size_t k = 0;
  for (int y = 0; y < bmp->getHeight(); ++y)
  {
    const LICE_pixel* row = bmp->getBits() + static_cast<long>(y) * bmp->getRowSpan();
    for (int x = 0; x < w; ++x)
    {
      rgb[k++] = static_cast<unsigned char>(LICE_GETR(row[x]));
      rgb[k++] = static_cast<unsigned char>(LICE_GETG(row[x]));
      rgb[k++] = static_cast<unsigned char>(LICE_GETB(row[x]));
    }
  }
  return png_image_write_to_file(&image, filename, 0, rgb.data(), w * 3, nullptr) != 0;
}
