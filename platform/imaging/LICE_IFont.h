#pragma once

#include "platform/imaging/GDIFont.h"
#include "platform/imaging/GDIText.h"
#include "platform/imaging/LICE_IBitmap.h"

// SetFromHFont flags: the glyph font deletes the native font when it is done
// with it; glyphs come from the native font's own rasteriser (the only way
// this kit draws text, so the flag is accepted and changes nothing).
constexpr int LICE_FONT_FLAG_FORCE_NATIVE = 0x200;
constexpr int LICE_FONT_FLAG_OWNS_HFONT = 0x400;

// A font the kit draws text with.
class LICE_IFont
{
public:
  virtual ~LICE_IFont() = default;

  virtual void SetFromHFont(HFONT font, int flags = 0) = 0;
  // Returns the colour it replaces.
  virtual LICE_pixel SetTextColor(LICE_pixel color) = 0;
  virtual LICE_pixel GetTextColor() const = 0;
  virtual int GetLineHeight() const = 0;
  // Draws str (strcnt bytes of UTF-8, or up to its terminator when
  // negative) aligned in rect by the DT_ flags, or with DT_CALCRECT only
  // sets rect's right and bottom to left + width and top + height of the
  // text. Returns the text's height, 0 without a font.
  virtual int DrawText(LICE_IBitmap* bm, const char* str, int strcnt, RECT* rect, unsigned int dtFlags) = 0;
};
