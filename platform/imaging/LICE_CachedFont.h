#pragma once

#include "platform/imaging/LICE_IFont.h"
#include "platform/imaging/NativeFont.h"

#include <unordered_map>

// A font that renders each glyph once through its native font and keeps it.
// Text is drawn in the text colour, each glyph's coverage weighting the
// colour over what is there (and, with LICE_DT_USEFGALPHA, the colour's own
// alpha too). An angled native font draws along its baseline; the
// rectangle then holds the turned line's bounding box.
class LICE_CachedFont : public LICE_IFont
{
public:
  LICE_CachedFont() = default;
  ~LICE_CachedFont() override;
  LICE_CachedFont(const LICE_CachedFont&) = delete;
  LICE_CachedFont& operator=(const LICE_CachedFont&) = delete;

  void SetFromHFont(HFONT font, int flags = 0) override;
  LICE_pixel SetTextColor(LICE_pixel color) override;
  LICE_pixel GetTextColor() const override { return mTextColor; }
  int GetLineHeight() const override;
  int DrawText(LICE_IBitmap* bm, const char* str, int strcnt, RECT* rect, unsigned int dtFlags) override;

private:
  const NativeGlyph& Glyph(char32_t codepoint);
  void ReleaseFont();

  HFONT mFont = nullptr;
  bool mOwnsFont = false;
  LICE_pixel mTextColor = LICE_RGBA(0, 0, 0, 255);
  std::unordered_map<char32_t, NativeGlyph> mGlyphs;
};
