#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One rendered glyph: an 8-bit coverage mask placed relative to the pen on
// the baseline (y grows downwards), and the pen's advance along the baseline.
struct NativeGlyph
{
  int width = 0;
  int rows = 0;
  int left = 0;  // mask's left edge right of the pen
  int top = 0;   // mask's top edge above the baseline
  int advance = 0;
  std::vector<std::uint8_t> coverage;  // width x rows, 0..255
};

// A font of the glue: one face of one file at one pixel size, with its
// angle, slant and rendering mode fixed at creation. It rasterises glyphs on
// request and keeps nothing it renders.
class NativeFont
{
public:
  // height > 0: the line's cell height (ascent + descent) in pixels;
  // height < 0: the em size; 0: a cell height of 12. escapement: the
  // baseline's angle in tenths of a degree, counter-clockwise. Null when no
  // face can be loaded.
  static std::unique_ptr<NativeFont> Create(int height, int escapement, int weight, bool italic, bool antialiased,
                                            const char* face);
  ~NativeFont();
  NativeFont(const NativeFont&) = delete;
  NativeFont& operator=(const NativeFont&) = delete;

  // Pixels above and below the baseline; their sum is the line height.
  int Ascent() const { return mAscent; }
  int Descent() const { return mDescent; }
  int Escapement() const { return mEscapement; }
  bool Antialiased() const { return mAntialiased; }

  // The glyph of a Unicode code point (the face's missing-glyph box when it
  // has none); false when the face cannot render it.
  bool RenderGlyph(char32_t codepoint, NativeGlyph& out);

private:
  struct FreeType;
  NativeFont(std::unique_ptr<FreeType> ft, int escapement, bool antialiased);

  std::unique_ptr<FreeType> mFT;
  int mEscapement;
  bool mAntialiased;
  int mAscent = 0;
  int mDescent = 0;
};
