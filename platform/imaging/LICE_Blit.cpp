#include "platform/imaging/LICE_Blit.h"

#include "platform/imaging/LICE_Blend.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// Shrinks a span [pos, pos + len) to [lo, limit), moving the other corner along.
void ClipSpan(int& pos, int& other, int& len, int lo, int limit)
{
  if (pos < lo)
  {
    other += lo - pos;
    len -= lo - pos;
    pos = lo;
  }
  len = std::min(len, limit - pos);
}

// The first pixel from i on whose alpha is not 255, or n.
int OpaqueRunEnd(const LICE_pixel* s, int i, int n)
{
#ifdef __SSE2__
  // Four alpha bytes at a time.
  const __m128i alpha = _mm_set1_epi32(0xFF);
  for (; i + 4 <= n; i += 4)
  {
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), alpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, alpha)) != 0xFFFF)
      break;
  }
#endif
  while (i < n && LICE_GETA(s[i]) == 255u)
    ++i;
  return i;
}

// A row painted over at full opacity by a source's own alpha: opaque runs
// are copied whole, transparent ones left alone, and only the pixels in
// between are blended.
void BlitRowOverAlpha(LICE_pixel* d, const LICE_pixel* s, int n, int mode)
{
  int i = 0;
  while (i < n)
  {
    const unsigned a = LICE_GETA(s[i]);
    int j = i + 1;
    if (a == 255u)
    {
      j = OpaqueRunEnd(s, j, n);
      std::memcpy(d + i, s + i, static_cast<size_t>(j - i) * sizeof(LICE_pixel));
    }
    else if (a == 0u)
    {
      while (j < n && LICE_GETA(s[j]) == 0u)
        ++j;
    }
    else
    {
      LICE_BlendPixel(d + i, s[i], 256, mode);
    }
    i = j;
  }
}
}  // namespace

void LICE_Blit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int srcx, int srcy, int srcw,
               int srch, float alpha, int mode)
{
  if (!dest || !src || !dest->getBits() || !src->getBits())
    return;
  const int weight = LICE_OpacityWeight(alpha);
  if (weight == 0)
    return;

  const LICE_Box box = dest->drawBox();
  ClipSpan(srcx, dstx, srcw, 0, src->getWidth());
  ClipSpan(srcy, dsty, srch, 0, src->getHeight());
  ClipSpan(dstx, srcx, srcw, box.left, box.right);
  ClipSpan(dsty, srcy, srch, box.top, box.bottom);
  if (srcw <= 0 || srch <= 0)
    return;

  const int dspan = dest->getRowSpan();
  const int sspan = src->getRowSpan();
  LICE_pixel* dbits = dest->getBits() + static_cast<long>(dsty) * dspan + dstx;
  const LICE_pixel* sbits = src->getBits() + static_cast<long>(srcy) * sspan + srcx;

  if ((mode & LICE_BLIT_MODE_MASK) == LICE_BLIT_MODE_COPY && !(mode & LICE_BLIT_USE_ALPHA) && weight == 256)
  {
    // memmove: the blocks may overlap when both are one bitmap.
    const bool up = dsty > srcy;
    for (int j = 0; j < srch; ++j)
    {
      const int row = up ? srch - 1 - j : j;
      std::memmove(dbits + static_cast<long>(row) * dspan, sbits + static_cast<long>(row) * sspan,
                   static_cast<size_t>(srcw) * sizeof(LICE_pixel));
    }
    return;
  }

  // Within one bitmap, walk away from the overlap so no source pixel is read
  // after it was written.
  const bool sameBitmap = static_cast<const LICE_IBitmap*>(dest) == src;
  if (!sameBitmap && (mode & LICE_BLIT_MODE_MASK) == LICE_BLIT_MODE_COPY && (mode & LICE_BLIT_USE_ALPHA) &&
      weight == 256)
  {
    for (int j = 0; j < srch; ++j)
      BlitRowOverAlpha(dbits + static_cast<long>(j) * dspan, sbits + static_cast<long>(j) * sspan, srcw, mode);
    return;
  }
  const bool rowsUp = sameBitmap && dsty > srcy;
  const bool colsBack = sameBitmap && dsty == srcy && dstx > srcx;
  for (int j = 0; j < srch; ++j)
  {
    const int row = rowsUp ? srch - 1 - j : j;
    LICE_pixel* d = dbits + static_cast<long>(row) * dspan;
    const LICE_pixel* s = sbits + static_cast<long>(row) * sspan;
    if (colsBack)
    {
      for (int i = srcw - 1; i >= 0; --i)
        LICE_BlendPixel(d + i, s[i], weight, mode);
    }
    else
    {
      for (int i = 0; i < srcw; ++i)
        LICE_BlendPixel(d + i, s[i], weight, mode);
    }
  }
}

void LICE_Copy(LICE_IBitmap* dest, const LICE_IBitmap* src)
{
  if (!dest || !src || static_cast<const LICE_IBitmap*>(dest) == src)
    return;
  if (!dest->resize(src->getWidth(), src->getHeight()))
    return;
  LICE_Blit(dest, src, 0, 0, 0, 0, src->getWidth(), src->getHeight(), 1.0f, LICE_BLIT_MODE_COPY);
}

bool LICE_IsOpaque(const LICE_IBitmap* bitmap)
{
  if (!bitmap || !bitmap->getBits())
    return false;
  const int w = bitmap->getWidth();
  for (int j = 0; j < bitmap->getHeight(); ++j)
    if (OpaqueRunEnd(bitmap->getBits() + static_cast<long>(j) * bitmap->getRowSpan(), 0, w) != w)
      return false;
  return true;
}
