// Bitmap drawing into the frame buffer: 1:1 blits clipped to the draw
// rectangle, frames of stacked images, rotated images, and the few
// operations on bare kit bitmaps.
#include "gui/IGraphics.h"

#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Blit.h"
#include "platform/imaging/LICE_Fill.h"
#include "platform/imaging/LICE_MemBitmap.h"
#include "platform/imaging/LICE_RotatedBlit.h"
#include "platform/imaging/LICE_ScaledBlit.h"

namespace
{
constexpr double kPi = 3.141592653589793;
// Every pixel word keeps its colour bytes and loses its alpha byte.
constexpr LICE_pixel kClearAlphaMask = 0xFFFFFF00u;
// The mask adds onto the base, the top goes over both; bilinear turns.
constexpr int kMaskBlendWord = LICE_BLIT_USE_ALPHA | LICE_BLIT_FILTER_BILINEAR | LICE_BLIT_MODE_ADD;
constexpr int kTopBlendWord = LICE_BLIT_USE_ALPHA | LICE_BLIT_FILTER_BILINEAR | LICE_BLIT_MODE_COPY;

// Turns the whole of src by angle radians onto the whole of dest.
void RotateOnto(LICE_IBitmap* dest, const LICE_IBitmap* src, double angle, int mode, float rotxcent)
{
  if (!src)
    return;
  LICE_RotatedBlit(dest, src, 0, 0, dest->getWidth(), dest->getHeight(), 0.0f, 0.0f,
                   static_cast<float>(src->getWidth()), static_cast<float>(src->getHeight()),
                   static_cast<float>(angle), 1.0f, mode, rotxcent, 0.0f);
}
// A copy of bitmap, taken before bitmap's own alpha bytes are cleared.
void CopyThenClearAlpha(LICE_IBitmap* bitmap, LICE_MemBitmap* copy)
{
  LICE_Copy(copy, bitmap);
  LICE_ClearChannels(bitmap, kClearAlphaMask);
}
}  // namespace

bool IGraphics::BlitClipped(const LICE_IBitmap* bitmap, const IRECT* dest, int srcX, int srcY, float opacity,
                            int word)
{
  const IRECT r = dest->Intersect(mDrawRECT);
  if (r.Empty())
    return true;
  LICE_Blit(mDrawBitmap.get(), bitmap, r.L, r.T, srcX + r.L - dest->L, srcY + r.T - dest->T, r.W(), r.H(), opacity,
            word);
  return true;
}

bool IGraphics::DrawKitBitmap(const LICE_IBitmap* bitmap, const IRECT* dest, int srcX, int srcY,
                              const IChannelBlend* blend)
{
  return BlitClipped(bitmap, dest, srcX, srcY, IChannelBlend::ToOpacity(blend), IChannelBlend::ToBlendWord(blend));
}

bool IGraphics::DrawBitmap(const IBitmap* bitmap, const IRECT* dest, int srcX, int srcY,
                           const IChannelBlend* blend)
{
  int word = IChannelBlend::ToBlendWord(blend);
  // Over an opaque image the source's alpha weighs nothing: a plain copy
  // paints the same pixels.
  if (bitmap->mOpaque && (word & LICE_BLIT_MODE_MASK) == LICE_BLIT_MODE_COPY)
    word &= ~LICE_BLIT_USE_ALPHA;
  return BlitClipped(bitmap->mData, dest, srcX, srcY, IChannelBlend::ToOpacity(blend), word);
}

bool IGraphics::DrawBitmapState(const IBitmap* bitmap, const IRECT* dest, int state,
                                const IChannelBlend* blend)
{
  if (bitmap->N < 2 || state < 2)
    return DrawBitmap(bitmap, dest, 0, 0, blend);
  const double frame = state - 1;
  if (bitmap->mFramesAreHorizontal)
    return DrawBitmap(bitmap, dest, static_cast<int>(frame * bitmap->W / bitmap->N + 0.5), 0, blend);
  return DrawBitmap(bitmap, dest, 0, static_cast<int>(frame * bitmap->H / bitmap->N + 0.5), blend);
}

bool IGraphics::DrawRotatedBitmap(const IBitmap* bitmap, int cx, int cy, double angle, int yOffsetZeroDeg,
                                  const IChannelBlend* blend)
{
  const int w = bitmap->W;
  const int h = bitmap->H;
  LICE_RotatedBlit(mDrawBitmap.get(), bitmap->mData, cx - w / 2, cy - h / 2, w, h, 0.0f, 0.0f,
                   static_cast<float>(w), static_cast<float>(h), static_cast<float>(angle),
                   IChannelBlend::ToOpacity(blend), IChannelBlend::ToBlendWord(blend) | LICE_BLIT_FILTER_BILINEAR,
                   0.0f, static_cast<float>(yOffsetZeroDeg));
  return true;
}

bool IGraphics::DrawRotatedMask(const IBitmap* base, const IBitmap* mask, const IBitmap* top, int x, int y,
                                double angleDegrees, const IChannelBlend* blend)
{
  if (!base->mData || !mTmpBitmap)
    return true;
  // The scratch bitmap is reused from frame to frame.
  LICE_Copy(mTmpBitmap.get(), base->mData);
  LICE_ClearChannels(mTmpBitmap.get(), kClearAlphaMask);
  const double angle = angleDegrees * kPi / 180.0;
  // An odd width has no middle line between pixels: turn about the middle
  // pixel's centre.
  const float rotxcent = (base->W % 2) ? -0.5f : 0.0f;
  RotateOnto(mTmpBitmap.get(), mask->mData, angle, kMaskBlendWord, rotxcent);
  RotateOnto(mTmpBitmap.get(), top->mData, angle, kTopBlendWord, rotxcent);
  const IRECT dest(x, y, x + base->W, y + base->H);
  return DrawKitBitmap(mTmpBitmap.get(), &dest, 0, 0, blend);
}

bool IGraphics::BlitRegion(const LICE_IBitmap* bitmap, int x, int y, const IRECT* dest, const IRECT* clip,
                           const IChannelBlend* blend)
{
  const IRECT r = dest->Intersect(*clip);
  if (r.Empty())
    return true;
  LICE_Blit(mDrawBitmap.get(), bitmap, r.L + x, r.T + y, r.L, r.T, r.W(), r.H(), IChannelBlend::ToOpacity(blend),
            IChannelBlend::ToBlendWord(blend));
  return true;
}

bool IGraphics::ShiftBitmapPixels(LICE_IBitmap* bitmap, int x, int y, const IChannelBlend* blend)
{
  if (!bitmap)
    return true;
  LICE_MemBitmap copy;
  CopyThenClearAlpha(bitmap, &copy);
  LICE_Blit(bitmap, &copy, x, y, 0, 0, copy.getWidth(), copy.getHeight(), IChannelBlend::ToOpacity(blend),
            IChannelBlend::ToBlendWord(blend));
  return true;
}

bool IGraphics::ZoomBitmapContents(LICE_IBitmap* bitmap, float sx, float sy, const IChannelBlend* blend)
{
  if (!bitmap)
    return true;
  LICE_MemBitmap copy;
  CopyThenClearAlpha(bitmap, &copy);
  LICE_ScaledBlit(bitmap, &copy, 0, 0, bitmap->getWidth(), bitmap->getHeight(), 0.0f, 0.0f,
                  static_cast<float>(copy.getWidth()) / sx, static_cast<float>(copy.getHeight()) / sy,
                  IChannelBlend::ToOpacity(blend), IChannelBlend::ToBlendWord(blend) | LICE_BLIT_FILTER_BILINEAR);
  return true;
}
