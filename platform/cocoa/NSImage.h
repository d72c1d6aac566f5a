/*
 * A bitmap representation owns a zeroed byte buffer of width × height × samples. A dimension of
 * zero or less is clamped to 0, which leaves the buffer empty rather than letting the size wrap.
 * An image holds a nominal size and a list of shared representations, and null ones are skipped.
 */
#pragma once

// Images in memory, enough to make a cursor: a bitmap representation holds
// 8-bit samples, interleaved, rows top-down; an image holds representations.

#include "platform/cocoa/NSGeometry.h"
#include "platform/cocoa/NSString.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr const char* NSCalibratedWhiteColorSpace = "NSCalibratedWhiteColorSpace";
constexpr const char* NSCalibratedRGBColorSpace = "NSCalibratedRGBColorSpace";

class NSBitmapImageRep
{
public:
  // 8 bits a sample, not planar; rows of pixelsWide x samplesPerPixel bytes, zeroed.
  NSBitmapImageRep(NSInteger pixelsWide, NSInteger pixelsHigh, NSInteger samplesPerPixel, bool hasAlpha,
                   const NSString& colorSpaceName) :
      mWide(pixelsWide > 0 ? pixelsWide : 0),
      mHigh(pixelsHigh > 0 ? pixelsHigh : 0),
      mSamples(samplesPerPixel > 0 ? samplesPerPixel : 0),
      mHasAlpha(hasAlpha),
      mColorSpace(colorSpaceName),
      mData(std::size_t(mWide * mHigh * mSamples), 0)
  {
  }

  NSInteger pixelsWide() const { return mWide; }
  NSInteger pixelsHigh() const { return mHigh; }
  NSInteger samplesPerPixel() const { return mSamples; }
  bool hasAlpha() const { return mHasAlpha; }
  const NSString& colorSpaceName() const { return mColorSpace; }
  NSInteger bytesPerRow() const { return mWide * mSamples; }
  std::uint8_t* bitmapData() { return mData.data(); }
  const std::uint8_t* bitmapData() const { return mData.data(); }

private:
  NSInteger mWide;
  NSInteger mHigh;
  NSInteger mSamples;
  bool mHasAlpha;
  NSString mColorSpace;
  std::vector<std::uint8_t> mData;
};

class NSImage
{
public:
  // The size is stored as given and is never checked against any representation's pixel count.
  explicit NSImage(NSSize size) : mSize(size) {}

  NSSize size() const { return mSize; }
  void addRepresentation(std::shared_ptr<NSBitmapImageRep> rep)
  {
    // Null representations are dropped, so every entry in representations is non-null.
    if (rep)
      mReps.push_back(std::move(rep));
  }
  const std::vector<std::shared_ptr<NSBitmapImageRep>>& representations() const { return mReps; }

private:
  NSSize mSize;
  std::vector<std::shared_ptr<NSBitmapImageRep>> mReps;
};
