#pragma once

// How the X side's own windows look: their colours, one font, and the few
// shapes menus, dialogs and alerts are drawn from, into a bitmap of the
// imaging kit. Main thread only (the font caches glyphs).

#include "platform/cocoa/NubrikPixelRect.h"
#include "platform/imaging/LICE_CachedFont.h"

#include <string>

class LICE_IBitmap;

class NubrikX11Painter
{
public:
  static constexpr LICE_pixel kBackground = LICE_RGBA(242, 242, 242, 255);
  static constexpr LICE_pixel kBorder = LICE_RGBA(128, 128, 128, 255);
  static constexpr LICE_pixel kText = LICE_RGBA(20, 20, 20, 255);
  static constexpr LICE_pixel kGrayText = LICE_RGBA(160, 160, 160, 255);
  static constexpr LICE_pixel kHighlight = LICE_RGBA(52, 110, 210, 255);
  static constexpr LICE_pixel kHighlightText = LICE_RGBA(255, 255, 255, 255);
  static constexpr LICE_pixel kSeparator = LICE_RGBA(205, 205, 205, 255);
  static constexpr LICE_pixel kField = LICE_RGBA(255, 255, 255, 255);
  static constexpr LICE_pixel kButton = LICE_RGBA(225, 225, 225, 255);
  static constexpr LICE_pixel kButtonPressed = LICE_RGBA(190, 190, 190, 255);

  // Cell height of the font, pixels.
  static constexpr int kTextHeight = 15;

  enum class Align
  {
    kLeft,
    kCentre,
  };

  NubrikX11Painter();

  int TextWidth(const std::string& text);
  static void Fill(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour);
  // A one-pixel outline just inside box.
  static void Frame(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour);
  // One line of text, centred vertically in box and clipped to it.
  void Text(LICE_IBitmap& bitmap, const std::string& text, const NubrikPixelRect& box, LICE_pixel colour, Align align);
  // A check mark and a right-pointing arrow, centred in box.
  static void CheckMark(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour);
  static void Dash(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour);
  static void Arrow(LICE_IBitmap& bitmap, const NubrikPixelRect& box, LICE_pixel colour);

private:
  LICE_CachedFont mFont;
};
