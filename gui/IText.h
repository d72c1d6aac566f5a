#pragma once

#include "gui/IColor.h"

#include <cstdint>

class LICE_IFont;

// A text style: face, size, colours, weight, alignment, angle and quality.
// The glyph font made for it is remembered in mCached (owned by the font
// cache); whoever changes the font fields of a used style clears it.
struct IText
{
  enum EStyle
  {
    kStyleNormal = 0,
    kStyleBold = 1,
    kStyleItalic = 2
  };
  // Any other value aligns right.
  enum EAlign
  {
    kAlignNear = 0,
    kAlignCenter = 1,
    kAlignFar = 2
  };
  // Any other value aligns to the top.
  enum EVAlign
  {
    kVAlignTop = 0,
    kVAlignBottom = 2,
    kVAlignMiddle = 3
  };
  // Other values render without antialiasing.
  enum EQuality
  {
    kQualityDefault = 0,
    kQualityNonAntiAliased = 1,
    kQualityAntiAliased = 2,
    kQualityClearType = 3
  };

  static constexpr int kFontLen = 32;  // face bytes, terminator included

  char mFont[kFontLen] = "Verdana";
  int32_t mSize = 12;
  IColor mColor = kColorBlack;
  IColor mTextEntryBGColor = kColorWhite;
  IColor mTextEntryFGColor = kColorBlack;
  int32_t mStyle = kStyleNormal;
  int32_t mAlign = kAlignCenter;
  int32_t mVAlign = kVAlignTop;
  int32_t mOrientation = 0;  // degrees
  int32_t mQuality = kQualityDefault;
  LICE_IFont* mCached = nullptr;

  IText() = default;
  // A longer face name is cut to kFontLen - 1 bytes; null keeps "Verdana".
  explicit IText(int size, const IColor& color = kColorBlack, const char* font = nullptr,
                 int style = kStyleNormal, int align = kAlignCenter, int orientation = 0,
                 int quality = kQualityDefault, const IColor& textEntryBG = kColorWhite,
                 const IColor& textEntryFG = kColorBlack);

  void SetFont(const char* font);
};
