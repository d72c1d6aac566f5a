#pragma once

#include <cstdint>

class LICE_IBitmap;

// A handle of a cached bitmap: the pixels belong to the editor's cache.
struct IBitmap
{
  int32_t W = 0;  // whole image, in its own pixels
  int32_t H = 0;
  LICE_IBitmap* mData = nullptr;
  int32_t N = 1;  // frames
  bool mFramesAreHorizontal = false;
  int32_t mResourceID = -1;  // the caches' key; -1 when not loaded from a resource
  double mScaleX = 1.0;      // image pixels per GUI pixel
  double mScaleY = 1.0;
  // Every pixel's alpha is 255 (found when the editor made the handle), so
  // that a blit may copy it without weighing each pixel by its alpha.
  bool mOpaque = false;

  constexpr IBitmap() = default;
  constexpr IBitmap(int32_t w, int32_t h, LICE_IBitmap* data, int32_t n = 1,
                    bool framesAreHorizontal = false, int32_t resourceID = -1, double scaleX = 1.0,
                    double scaleY = 1.0)
    : W(w), H(h), mData(data), N(n), mFramesAreHorizontal(framesAreHorizontal),
      mResourceID(resourceID), mScaleX(scaleX), mScaleY(scaleY)
  {
  }

  // One frame's size in GUI pixels at scale 1.0. A frame count below 1
  // counts as one frame.
  constexpr int FrameWidth() const
  {
    const int w = static_cast<int>(W / mScaleX);
    return mFramesAreHorizontal ? w / Frames() : w;
  }
  constexpr int FrameHeight() const
  {
    const int h = static_cast<int>(H / mScaleY);
    return mFramesAreHorizontal ? h : h / Frames();
  }

private:
  constexpr int Frames() const { return N < 1 ? 1 : N; }
};
