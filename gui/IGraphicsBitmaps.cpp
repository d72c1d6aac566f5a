// Bitmaps: the loaded images and their resampled copies, cached by resource
// id, and the handles given to controls.
#include "gui/IGraphics.h"

#include "gui/IBitmapControl.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Blit.h"
#include "platform/imaging/LICE_MemBitmap.h"
#include "platform/imaging/LICE_ScaledBlit.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr int kMemRowAlign = 4;
constexpr int kScaleBlendWord = LICE_BLIT_MODE_COPY | LICE_BLIT_FILTER_BILINEAR;

// A memory bitmap of w x h holding the whole of src resampled onto it.
std::unique_ptr<LICE_IBitmap> Resampled(const LICE_IBitmap& src, int w, int h)
{
  // Negative sizes become zero, so a zero-sized bitmap is made rather than a negative one; the
  // blit then covers the full output, stretching all of src onto it.
  auto out = std::make_unique<LICE_MemBitmap>(std::max(0, w), std::max(0, h), kMemRowAlign);
  LICE_ScaledBlit(out.get(), &src, 0, 0, out->getWidth(), out->getHeight(), 0.0f, 0.0f,
                  static_cast<float>(src.getWidth()), static_cast<float>(src.getHeight()), 1.0f,
                  kScaleBlendWord);
  return out;
}
}  // namespace

IBitmap IGraphics::LoadIBitmap(int id, const char* name, int nStates, bool framesAreHorizontal)
{
  // Loaded bitmaps are cached by resource id, so a second load of the same id reuses the first
  // image and does not call the platform again.
  LICE_IBitmap* bitmap = mBitmapStorage.Find(id);
  if (!bitmap)
  {
    // The storage's lock is not held while the platform loads.
    std::unique_ptr<LICE_IBitmap> loaded(OSLoadBitmap(id, name));
    bitmap = loaded.get();
    // The result is stored even when the load returned null, and the handle below then points at
    // nothing.
    mBitmapStorage.Add(std::move(loaded), id);
  }
  // A failed load leaves a handle of no size and no pixels.
  const int w = bitmap ? bitmap->getWidth() : 0;
  const int h = bitmap ? bitmap->getHeight() : 0;
  return IBitmap(w, h, bitmap, nStates, framesAreHorizontal, id, mBitmapScaleX, mBitmapScaleY);
}

IBitmap IGraphics::ScaleBitmap(const IBitmap* src, int destW, int destH)
{
  // The scaled cache is keyed by resource id alone, so once a copy exists for an id it is returned
  // whatever destW and destH are asked for later.
  LICE_IBitmap* scaled = mScaledBitmapStorage.Find(src->mResourceID);
  if (!scaled && src->mData)
  {
    std::unique_ptr<LICE_IBitmap> made = Resampled(*src->mData, destW, destH);
    scaled = made.get();
    mScaledBitmapStorage.Add(std::move(made), src->mResourceID);
  }
  const int w = scaled ? scaled->getWidth() : 0;
  const int h = scaled ? scaled->getHeight() : 0;
  IBitmap out(w, h, scaled, src->N, src->mFramesAreHorizontal, src->mResourceID, mBitmapScaleX, mBitmapScaleY);
  // The opacity is recorded so that DrawBitmap can drop alpha blending when copying this image.
  out.mOpaque = LICE_IsOpaque(scaled);
  return out;
}

void IGraphics::ReleaseScaledBitmaps()
{
  mScaledBitmapStorage.Clear();
}

void IGraphics::ReleaseLoadedBitmaps()
{
  mBitmapStorage.Clear();
}

IBitmap IGraphics::ScaleBitmapCopy(const IBitmap* src, int destW, int destH)
{
  if (!src->mData)
    return IBitmap(0, 0, nullptr, src->N, src->mFramesAreHorizontal);
  // This copy is not put in any storage: the returned handle's holder owns the pixels.
  LICE_IBitmap* copy = Resampled(*src->mData, destW, destH).release();
  return IBitmap(copy->getWidth(), copy->getHeight(), copy, src->N, src->mFramesAreHorizontal);
}

void IGraphics::RetainBitmap(const IBitmap* bitmap)
{
  // Stored under id -1, so Find by a resource id never returns it; ReleaseBitmap or
  // ReleaseLoadedBitmaps drops it.
  mBitmapStorage.Add(bitmap->mData, -1);
}

void IGraphics::ReleaseBitmap(const IBitmap* bitmap)
{
  mBitmapStorage.Remove(bitmap->mData);
}

IBitmap IGraphics::CropBitmap(const IBitmap* bitmap, const IRECT* rect)
{
  if (!bitmap->mData)
    return IBitmap(0, 0, nullptr, bitmap->N, false);
  auto crop = std::make_unique<LICE_MemBitmap>(std::max(0, rect->W()), std::max(0, rect->H()),
                                               kMemRowAlign);
  // The crop starts at the rectangle's left and top in the source; for example, a rect from
  // (10,20) to (40,50) copies a 30 by 30 block starting at source pixel (10,20).
  LICE_Blit(crop.get(), bitmap->mData, 0, 0, rect->L, rect->T, crop->getWidth(), crop->getHeight(),
            1.0f, LICE_BLIT_MODE_COPY);
  IBitmap out(crop->getWidth(), crop->getHeight(), crop.get(), bitmap->N, false);
  mBitmapStorage.Add(std::move(crop), -1);
  return out;
}

void IGraphics::AttachBackground(int id, const char* name)
{
  const IBitmap bitmap = LoadIBitmap(id, name, 1);
  auto* background = new IBitmapControl(mPlug, 0, 0, -1, bitmap, IChannelBlend::kBlendClobber);
  // Index 0 is drawn first, so the background lies under every other control, and the input code
  // treats index 0 as the background.
  if (!mControls.Insert(0, background))
  {
    delete background;
    return;
  }
  background->SetAttachedGraphics(this);
  ReindexParamControls();
}
