#pragma once

#include <cstdint>

// One pixel word: the bytes A, R, G, B in memory order (A in the low byte on
// a little-endian machine), straight alpha.
using LICE_pixel = std::uint32_t;

inline constexpr LICE_pixel LICE_RGBA(unsigned r, unsigned g, unsigned b, unsigned a)
{
  return (a & 0xFFu) | ((r & 0xFFu) << 8) | ((g & 0xFFu) << 16) | ((b & 0xFFu) << 24);
}
inline constexpr unsigned LICE_GETA(LICE_pixel p) { return p & 0xFFu; }
inline constexpr unsigned LICE_GETR(LICE_pixel p) { return (p >> 8) & 0xFFu; }
inline constexpr unsigned LICE_GETG(LICE_pixel p) { return (p >> 16) & 0xFFu; }
inline constexpr unsigned LICE_GETB(LICE_pixel p) { return (p >> 24) & 0xFFu; }

// An area of a bitmap in pixels: [left, right) x [top, bottom).
struct LICE_Box
{
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
};

// A bitmap of the imaging kit: rows top-down, getRowSpan() pixels apart.
// Drawing into it touches only its clip, the whole bitmap until one is set;
// a pixel inside the clip comes out as it would without one. Reading it as a
// source is never clipped.
class LICE_IBitmap
{
public:
  virtual ~LICE_IBitmap() = default;
  virtual LICE_pixel* getBits() = 0;
  virtual const LICE_pixel* getBits() const = 0;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  // Distance between two rows, in pixels.
  virtual int getRowSpan() const = 0;
  // New size; the contents are undefined afterwards. False when the storage
  // could not be had (the bitmap is then 0 x 0).
  virtual bool resize(int w, int h) = 0;

  void setClip(const LICE_Box& clip)
  {
    mClip = clip;
    mClipped = true;
  }
  void clearClip() { mClipped = false; }
  // Where drawing may write: the clip within the bitmap.
  LICE_Box drawBox() const
  {
    LICE_Box box{0, 0, getWidth(), getHeight()};
    if (mClipped)
    {
      box.left = mClip.left > box.left ? mClip.left : box.left;
      box.top = mClip.top > box.top ? mClip.top : box.top;
      box.right = mClip.right < box.right ? mClip.right : box.right;
      box.bottom = mClip.bottom < box.bottom ? mClip.bottom : box.bottom;
    }
    return box;
  }

private:
  LICE_Box mClip;
  bool mClipped = false;
};
