#pragma once

#include "platform/imaging/LICE_IBitmap.h"

#include <vector>

// A bitmap in plain memory whose row span is a multiple of the alignment
// (in pixels).
class LICE_MemBitmap : public LICE_IBitmap
{
public:
  explicit LICE_MemBitmap(int w = 0, int h = 0, int lineAlign = 4);

  LICE_pixel* getBits() override { return mPixels.empty() ? nullptr : mPixels.data(); }
  const LICE_pixel* getBits() const override { return mPixels.empty() ? nullptr : mPixels.data(); }
  int getWidth() const override { return mWidth; }
  int getHeight() const override { return mHeight; }
  int getRowSpan() const override { return mRowSpan; }
  bool resize(int w, int h) override;

private:
  int mLineAlign;
  int mWidth = 0;
  int mHeight = 0;
  int mRowSpan = 0;
  std::vector<LICE_pixel> mPixels;
};
