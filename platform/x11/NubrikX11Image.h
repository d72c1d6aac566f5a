#pragma once

// A window's pixels in the server's own format (a 24-bit TrueColor visual),
// in a segment the server maps when the display takes MIT-SHM, else in this
// process's memory, for putting areas of a backing store on the screen.
// Main thread only.

#include "platform/cocoa/NubrikFrame.h"
#include "platform/cocoa/NubrikPixelRect.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>
#include <vector>

class NubrikX11Image
{
public:
  // Null when the visual's channels are not 8 bits each or no memory is to
  // be had. shared asks for MIT-SHM; without a segment the image is plain.
  static std::unique_ptr<NubrikX11Image> Create(Display* display, Visual* visual, bool shared, int width, int height);
  ~NubrikX11Image();
  NubrikX11Image(const NubrikX11Image&) = delete;
  NubrikX11Image& operator=(const NubrikX11Image&) = delete;

  int Width() const { return mImage->width; }
  int Height() const { return mImage->height; }
  bool Shared() const { return mShared; }

  // Converts rect of frame, which has the image's size, into the image:
  // red, green and blue; alpha has no place on the screen.
  void Fill(const NubrikFrame& frame, const NubrikPixelRect& rect);
  // Puts rect of the image at the same place of drawable.
  void Put(Drawable drawable, GC gc, const NubrikPixelRect& rect);

private:
  NubrikX11Image(Display* display, XImage* image, bool shared);
  // A shared image: the server may still be reading the segment.
  void WaitForServer();

  struct ImageDeleter
  {
    void operator()(XImage* image) const;
  };

  Display* mDisplay;
  std::unique_ptr<XImage, ImageDeleter> mImage;
  bool mShared;
  XShmSegmentInfo mSegment{};
  std::vector<char> mPlain;
  bool mPutPending = false;
  // Where each channel's byte goes in a pixel value.
  int mRedShift = 0;
  int mGreenShift = 0;
  int mBlueShift = 0;
  bool mSwapBytes = false;
};
