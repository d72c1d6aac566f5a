#pragma once

#include "platform/imaging/LICE_IBitmap.h"

#include <cstdint>

// A colour with straight (not premultiplied) alpha, each channel 0 to 255.
struct IColor
{
  int32_t A = 255;
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;

  constexpr IColor() = default;
  constexpr IColor(int32_t a, int32_t r, int32_t g, int32_t b) : A(a), R(r), G(g), B(b) {}

  // The imaging kit's pixel word: bytes A, R, G, B in memory order. A, R and
  // G are masked to 8 bits; B is shifted in whole.
  constexpr LICE_pixel ToPixel() const
  {
    return (static_cast<uint32_t>(A) & 0xFFu) | ((static_cast<uint32_t>(R) & 0xFFu) << 8) |
           ((static_cast<uint32_t>(G) & 0xFFu) << 16) | (static_cast<uint32_t>(B) << 24);
  }

  constexpr bool operator==(const IColor& o) const
  {
    return A == o.A && R == o.R && G == o.G && B == o.B;
  }
  constexpr bool operator!=(const IColor& o) const { return !(*this == o); }
};

inline constexpr IColor kColorTransparent(0, 0, 0, 0);
inline constexpr IColor kColorBlack(255, 0, 0, 0);
inline constexpr IColor kColorGray(255, 127, 127, 127);
inline constexpr IColor kColorWhite(255, 255, 255, 255);
inline constexpr IColor kColorRed(255, 255, 0, 0);
inline constexpr IColor kColorGreen(255, 0, 255, 0);
inline constexpr IColor kColorBlue(255, 0, 0, 255);
inline constexpr IColor kColorYellow(255, 255, 255, 0);
inline constexpr IColor kColorOrange(255, 255, 127, 0);
