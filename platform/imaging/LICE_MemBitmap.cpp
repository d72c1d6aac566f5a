/*
 * Keeps a bitmap's pixels in a zero-filled vector, with each row padded to the alignment.
 */
#include "platform/imaging/LICE_MemBitmap.h"

#include <algorithm>
#include <new>

LICE_MemBitmap::LICE_MemBitmap(int w, int h, int lineAlign)
  : mLineAlign(std::max(1, lineAlign))
{
  resize(w, h);
}

bool LICE_MemBitmap::resize(int w, int h)
{
  w = std::max(0, w);
  h = std::max(0, h);
  // Rounds up to the alignment; for example, w = 5 with alignment 4 gives a span of 8.
  const int span = (w + mLineAlign - 1) / mLineAlign * mLineAlign;
  try
  {
    mPixels.assign(static_cast<size_t>(span) * static_cast<size_t>(h), 0);
  }
  catch (const std::bad_alloc&)
  {
    // On failure the bitmap becomes 0 x 0, and getBits returns null.
    mPixels.clear();
    mWidth = mHeight = mRowSpan = 0;
    return false;
  }
  mWidth = w;
  mHeight = h;
  mRowSpan = span;
  return true;
}
