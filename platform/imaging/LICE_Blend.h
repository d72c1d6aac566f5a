#pragma once

#include "platform/imaging/LICE_IBitmap.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The blend word every drawing call takes: the low byte picks the operation,
// the flags above it say how the source is read.
constexpr int LICE_BLIT_MODE_COPY = 0;
constexpr int LICE_BLIT_MODE_ADD = 1;
constexpr int LICE_BLIT_MODE_DODGE = 2;
constexpr int LICE_BLIT_MODE_MASK = 0xFF;
constexpr int LICE_BLIT_FILTER_BILINEAR = 0x100;
constexpr int LICE_BLIT_USE_ALPHA = 0x10000;

// Opacity 0..1 as an integer weight 0..256 (256 is full strength, so that a
// full-strength copy reproduces the source word exactly).
inline int LICE_OpacityWeight(float alpha)
{
  if (!(alpha > 0.0f))  // also NaN
    return 0;
  if (alpha >= 1.0f)
    return 256;
  return static_cast<int>(alpha * 256.0f + 0.5f);
}

namespace lice_detail
{
// d towards s by w/256, rounded.
inline unsigned Mix(unsigned d, unsigned s, unsigned w)
{
  return (d * (256u - w) + s * w + 128u) >> 8;
}

inline unsigned AddSat(unsigned d, unsigned s, unsigned w)
{
  const unsigned r = d + ((s * w + 128u) >> 8);
  return r > 255u ? 255u : r;
}

// Every channel of d towards s by w/256 (0 < w < 256), rounded: Mix on the
// four bytes at once, two 16-bit lanes a word (no lane can carry: at most
// 255 x 256 + 128).
inline LICE_pixel MixWord(LICE_pixel d, LICE_pixel s, unsigned w)
{
  const unsigned keep = 256u - w;
  const LICE_pixel even = (((d & 0x00FF00FFu) * keep + (s & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  const LICE_pixel odd = (((d >> 8) & 0x00FF00FFu) * keep + ((s >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
  return even | odd;
}

// Colour dodge of one channel: d / (1 - s), saturating.
inline unsigned Dodge(unsigned d, unsigned s)
{
  if (d == 0u)
    return 0u;
  if (s >= 255u)
    return 255u;
  const unsigned r = d * 255u / (255u - s);
  return r > 255u ? 255u : r;
}
}  // namespace lice_detail

// Blends one source word into *dest at weight 0..256 (the call's opacity).
// With LICE_BLIT_USE_ALPHA the source's own alpha scales the weight of the
// colour channels and the destination's alpha grows towards opaque as with
// painting over; without it the source is taken as opaque and its alpha byte
// is carried like a fourth channel. Adding always adds the source's alpha.
inline void LICE_BlendPixel(LICE_pixel* dest, LICE_pixel src, int weight, int mode)
{
  using namespace lice_detail;
  const bool useAlpha = (mode & LICE_BLIT_USE_ALPHA) != 0;
  const unsigned sa = LICE_GETA(src);
  const unsigned ow = static_cast<unsigned>(weight);
  const unsigned w = useAlpha ? (ow * sa + 127u) / 255u : ow;
  if (w == 0u)
    return;

  const LICE_pixel d = *dest;
  const unsigned dr = LICE_GETR(d), dg = LICE_GETG(d), db = LICE_GETB(d), da = LICE_GETA(d);
  const unsigned sr = LICE_GETR(src), sg = LICE_GETG(src), sb = LICE_GETB(src);
  unsigned r, g, b, a;
  switch (mode & LICE_BLIT_MODE_MASK)
  {
  case LICE_BLIT_MODE_ADD:
    r = AddSat(dr, sr, w);
    g = AddSat(dg, sg, w);
    b = AddSat(db, sb, w);
    a = AddSat(da, sa, ow);
    *dest = LICE_RGBA(r, g, b, a);
    return;
  case LICE_BLIT_MODE_DODGE:
    r = Mix(dr, Dodge(dr, sr), w);
    g = Mix(dg, Dodge(dg, sg), w);
    b = Mix(db, Dodge(db, sb), w);
    break;
  default:
    // Full weight is only reached by an opaque source under USE_ALPHA, and
    // then, as without it, the result is the source word itself.
    if (w == 256u)
    {
      *dest = src;
      return;
    }
    r = Mix(dr, sr, w);
    g = Mix(dg, sg, w);
    b = Mix(db, sb, w);
    break;
  }
  a = Mix(da, useAlpha ? 255u : sa, w);
  *dest = LICE_RGBA(r, g, b, a);
}

// A block of w x h pixels, rows span words apart, each blended with one
// colour exactly as LICE_BlendPixel would: the colour's terms are worked out
// once, so the common copy with opacity runs without a call or a branch per
// pixel. A span of a line is a block one pixel high or wide.
inline void LICE_BlendBlock(LICE_pixel* dest, long w, long h, long span, LICE_pixel color, int weight, int mode)
{
  const bool useAlpha = (mode & LICE_BLIT_USE_ALPHA) != 0;
  const unsigned sa = LICE_GETA(color);
  const unsigned cw = useAlpha ? (static_cast<unsigned>(weight) * sa + 127u) / 255u : static_cast<unsigned>(weight);
  if (cw == 0u || w <= 0 || h <= 0)
    return;
  if ((mode & LICE_BLIT_MODE_MASK) != LICE_BLIT_MODE_COPY)
  {
    for (long j = 0; j < h; ++j)
      for (long i = 0; i < w; ++i)
        LICE_BlendPixel(dest + j * span + i, color, weight, mode);
    return;
  }
  if (cw == 256u)
  {
    for (long j = 0; j < h; ++j)
      std::fill(dest + j * span, dest + j * span + w, color);
    return;
  }
  // Mix(d, s, w) = (d (256 - w) + s w + 128) >> 8, channel by channel.
  const unsigned keep = 256u - cw;
  const unsigned r = LICE_GETR(color) * cw + 128u;
  const unsigned g = LICE_GETG(color) * cw + 128u;
  const unsigned b = LICE_GETB(color) * cw + 128u;
  const unsigned a = (useAlpha ? 255u : sa) * cw + 128u;
#ifdef __SSE2__
  // Four pixels at a time in 16-bit lanes: d keep + s w + 128 is at most
  // 255 x 256 + 128, so neither the product nor the sum leaves the lane.
  const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i terms = _mm_setr_epi16(static_cast<short>(a), static_cast<short>(r), static_cast<short>(g),
                                       static_cast<short>(b), static_cast<short>(a), static_cast<short>(r),
                                       static_cast<short>(g), static_cast<short>(b));
  const __m128i zero = _mm_setzero_si128();
  const long wide = w & ~3L;
#endif
#ifdef __SSE2__
  if (w == 1)
  {
    // A column: four rows in the lanes of one blend.
    long j = 0;
    for (; j + 4 <= h; j += 4)
    {
      LICE_pixel* p0 = dest + j * span;
      LICE_pixel* p1 = p0 + span;
      LICE_pixel* p2 = p1 + span;
      LICE_pixel* p3 = p2 + span;
      const __m128i d = _mm_setr_epi32(static_cast<int>(*p0), static_cast<int>(*p1), static_cast<int>(*p2),
                                       static_cast<int>(*p3));
      const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16), terms), 8);
      const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16), terms), 8);
      const __m128i m = _mm_packus_epi16(lo, hi);
      *p0 = static_cast<LICE_pixel>(_mm_cvtsi128_si32(m));
      *p1 = static_cast<LICE_pixel>(_mm_cvtsi128_si32(_mm_srli_si128(m, 4)));
      *p2 = static_cast<LICE_pixel>(_mm_cvtsi128_si32(_mm_srli_si128(m, 8)));
      *p3 = static_cast<LICE_pixel>(_mm_cvtsi128_si32(_mm_srli_si128(m, 12)));
    }
    dest += j * span;
    h -= j;
  }
#endif
  for (long j = 0; j < h; ++j)
  {
    LICE_pixel* row = dest + j * span;
#ifdef __SSE2__
    for (long i = 0; i < wide; i += 4)
    {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16), terms), 8);
      const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16), terms), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
    // The rest one pixel at a time, in the same lanes (narrow blocks, such
    // as the columns under a curve, are mostly this).
    for (long i = wide; i < w; ++i)
    {
      const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[i])), zero);
      const __m128i m = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep16), terms), 8);
      row[i] = static_cast<LICE_pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(m, m)));
    }
#else
    for (long i = 0; i < w; ++i)
    {
      const LICE_pixel d = row[i];
      row[i] = LICE_RGBA((LICE_GETR(d) * keep + r) >> 8, (LICE_GETG(d) * keep + g) >> 8,
                         (LICE_GETB(d) * keep + b) >> 8, (LICE_GETA(d) * keep + a) >> 8);
    }
#endif
  }
}

// The pixel word at (x, y), or null outside the bitmap.
inline LICE_pixel* LICE_PixelAt(LICE_IBitmap* bm, int x, int y)
{
  if (!bm || x < 0 || y < 0 || x >= bm->getWidth() || y >= bm->getHeight())
    return nullptr;
  LICE_pixel* bits = bm->getBits();
  return bits ? bits + static_cast<long>(y) * bm->getRowSpan() + x : nullptr;
}

// The pixel word at (x, y) for drawing, or null outside the bitmap's clip.
inline LICE_pixel* LICE_DrawPixelAt(LICE_IBitmap* bm, int x, int y)
{
  if (!bm)
    return nullptr;
  const LICE_Box box = bm->drawBox();
  if (x < box.left || y < box.top || x >= box.right || y >= box.bottom)
    return nullptr;
  LICE_pixel* bits = bm->getBits();
  return bits ? bits + static_cast<long>(y) * bm->getRowSpan() + x : nullptr;
}

// One blended pixel; nothing outside the bitmap's clip.
inline void LICE_PlotPixel(LICE_IBitmap* bm, int x, int y, LICE_pixel color, int weight, int mode)
{
  if (LICE_pixel* p = LICE_DrawPixelAt(bm, x, y))
    LICE_BlendPixel(p, color, weight, mode);
}
