/*
 * Builds one FreeType face at a pixel size, optionally rotated and slanted, and rasterises its
 * glyphs into 8-bit coverage masks. Create finds the face file by name, boldness and slant, and
 * opens it in a FreeType library owned by the font. It then requests the size, installs a
 * rotation-and-shear transform on the face and derives ascent and descent from the scaled metrics.
 * RenderGlyph loads and renders through that transform, so glyphs come out already turned. It
 * unpacks one-bit bitmaps to 0 or 255, giving callers one byte per pixel either way.
 */
#include "platform/imaging/NativeFont.h"

#include "platform/imaging/FontFaceLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace
{
constexpr int kDefaultCellHeight = 12;
constexpr int kBoldWeight = 600;  // from semi-bold on
constexpr double kShear = 0.2;    // slant of a synthetic italic
constexpr double kPi = 3.141592653589793;

// Converts to FreeType's 16.16 fixed point, so 1.0 becomes 65536 and 0.5 becomes 32768.
FT_Fixed ToFixed(double v)
{
  return static_cast<FT_Fixed>(std::lround(v * 65536.0));
}
}  // namespace

// The face is released before the library it was opened in.
struct NativeFont::FreeType
{
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeType()
  {
    if (face)
      FT_Done_Face(face);
    if (library)
      FT_Done_FreeType(library);
  }
};

NativeFont::NativeFont(std::unique_ptr<FreeType> ft, int escapement, bool antialiased)
  : mFT(std::move(ft)), mEscapement(escapement), mAntialiased(antialiased)
{
}

NativeFont::~NativeFont() = default;

std::unique_ptr<NativeFont> NativeFont::Create(int height, int escapement, int weight, bool italic, bool antialiased,
                                               const char* face)
{
  // A weight of 600 or more asks the lookup for a bold file.
  const bool bold = weight >= kBoldWeight;
  const FontFaceFile file = LookupFontFace(face, bold, italic);
  if (file.path.empty())
    return nullptr;

  // Each font has a library of its own, so fonts never share FreeType state.
  auto ft = std::make_unique<FreeType>();
  if (FT_Init_FreeType(&ft->library) != 0)
    return nullptr;
  // Fixed-size bitmap faces are refused.
  if (FT_New_Face(ft->library, file.path.c_str(), 0, &ft->face) != 0 || !FT_IS_SCALABLE(ft->face))
    return nullptr;
  FT_Face f = ft->face;

  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_CELL;
  // A positive height requests the cell height and a negative one the nominal em size. The value
  // is passed in 26.6 units, so 16 pixels becomes 1024.
  if (height < 0)
  {
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    height = -height;
  }
  else if (height == 0)
  {
    height = kDefaultCellHeight;
  }
  request.height = static_cast<FT_Long>(height) * 64;
  if (FT_Request_Size(f, &request) != 0)
    return nullptr;

  // The baseline turned counter-clockwise, the glyphs slanted when the face
  // has no italic of its own.
  const double angle = escapement / 10.0 * kPi / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  const double shear = italic && !file.slanted ? kShear : 0.0;
  FT_Matrix matrix;
  // The matrix is rotation times shear: the slant is applied first, then the whole glyph is
  // turned, so the slant follows the rotated baseline.
  matrix.xx = ToFixed(c);
  matrix.xy = ToFixed(c * shear - s);
  matrix.yx = ToFixed(s);
  matrix.yy = ToFixed(s * shear + c);
  FT_Set_Transform(f, &matrix, nullptr);

  std::unique_ptr<NativeFont> font(new NativeFont(std::move(ft), escapement, antialiased));
  // Ascent and descent from the unrounded scaled metrics, so that a cell
  // height request gets exactly that line height.
  const double yScale = f->size->metrics.y_scale / 65536.0 / 64.0;
  const double ascent = f->ascender * yScale;
  const double lineHeight = (f->ascender - f->descender) * yScale;
  font->mAscent = static_cast<int>(std::lround(ascent));
  font->mDescent = static_cast<int>(std::lround(lineHeight)) - font->mAscent;
  return font;
}

bool NativeFont::RenderGlyph(char32_t codepoint, NativeGlyph& out)
{
  FT_Face f = mFT->face;
  // A code point the face lacks maps to glyph index 0.
  const FT_UInt index = FT_Get_Char_Index(f, codepoint);
  const FT_Int32 target = mAntialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | target) != 0)
    return false;
  if (FT_Render_Glyph(f->glyph, mAntialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
    return false;

  const FT_GlyphSlot slot = f->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  out.width = static_cast<int>(bm.width);
  out.rows = static_cast<int>(bm.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // The transform turned the advance too; its length is the step along the baseline.
  out.advance = static_cast<int>(std::lround(std::hypot(slot->advance.x, slot->advance.y) / 64.0));
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.rows), 0);
  for (int y = 0; y < out.rows; ++y)
  {
    // Rows are stepped by the bitmap's pitch, which can be wider than its width.
    const unsigned char* src = bm.buffer + static_cast<long>(y) * bm.pitch;
    std::uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
    for (int x = 0; x < out.width; ++x)
    {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        dst[x] = src[x];
    }
  }
  return true;
}
