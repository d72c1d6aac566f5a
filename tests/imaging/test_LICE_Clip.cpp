// A bitmap's clip: every drawing operation leaves the pixels outside it as
// they were, and paints those inside exactly as it would with no clip.
#include "platform/imaging/GDIFont.h"
#include "platform/imaging/LICE_Arc.h"
#include "platform/imaging/LICE_Bezier.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Blit.h"
#include "platform/imaging/LICE_CachedFont.h"
#include "platform/imaging/LICE_Fill.h"
#include "platform/imaging/LICE_GradRect.h"
#include "platform/imaging/LICE_Line.h"
#include "platform/imaging/LICE_Polygon.h"
#include "platform/imaging/LICE_RotatedBlit.h"
#include "platform/imaging/LICE_ScaledBlit.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// The operations below are placed against this 48 x 40 size so that several of them start or end
// past the bitmap's edges. For example, the first slanted line runs from x = -3.5 to 51.0.
constexpr int kW = 48, kH = 40;
// Any pixel still equal to this ground colour counts as untouched. Every clip check compares
// against it.
constexpr LICE_pixel kGround = LICE_RGBA(20, 40, 60, 255);
constexpr LICE_pixel kInk = LICE_RGBA(250, 200, 100, 255);
// The same ink at alpha 128, so that modes using the colour's alpha blend it half over the ground
// instead of replacing it.
constexpr LICE_pixel kHalfInk = LICE_RGBA(250, 200, 100, 128);
constexpr int kAlphaCopy = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA;

// A source image: a gradient with an alpha ramp, so that blends and filters
// show.
LICE_MemBitmap Source()
{
  // Red rises 16 per column and green 20 per row, so pixel (15, 11) is red 240, green 220, blue
  // 255 - 150 = 105 and alpha 40 + 187 = 227. Every channel stays within 0..255. Rows are
  // addressed through getRowSpan, not the width.
  LICE_MemBitmap bm(16, 12);
  for (int y = 0; y < bm.getHeight(); ++y)
    for (int x = 0; x < bm.getWidth(); ++x)
      bm.getBits()[y * bm.getRowSpan() + x] = LICE_RGBA(16u * x, 20u * y, 255u - 10u * x, 40u + 17u * y);
  return bm;
}

// The font is returned in a unique_ptr so that the static in Operations keeps it alive for the
// rest of the program.
std::unique_ptr<LICE_CachedFont> Font()
{
  HFONT native = CreateFont(18, 0, 0, 0, FW_BOLD, false, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Verdana");
  auto font = std::make_unique<LICE_CachedFont>();
  font->SetFromHFont(native, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  font->SetTextColor(kInk);
  return font;
}

// A named drawing step. It runs once on an unclipped bitmap and again under each clip, and the
// name only labels failures.
struct Operation
{
  const char* name;
  std::function<void(LICE_IBitmap*)> draw;
};

// The source bitmap, font and list are function-local statics, built on the first call and shared
// by later calls. The lambdas capture nothing because they can reach these statics directly.
const std::vector<Operation>& Operations()
{
  static const LICE_MemBitmap src = Source();
  static const std::unique_ptr<LICE_CachedFont> font = Font();
  static const std::vector<Operation> ops = {
      {"fill", [](LICE_IBitmap* b) { LICE_FillRect(b, 3, 4, 40, 30, kHalfInk, 0.7f, kAlphaCopy); }},
      {"pixels",
       [](LICE_IBitmap* b) {
         // Forty diagonal pixels, (0, 0) to (39, 39), are added at half opacity, so each one
         // brightens the ground rather than replacing it.
         for (int k = 0; k < 40; ++k)
           LICE_PutPixel(b, k, k, kInk, 0.5f, LICE_BLIT_MODE_ADD);
       }},
      {"row and column", [](LICE_IBitmap* b) {
         // A full-width row at y = 20, drawn plain, followed by an antialiased column at x = 24,
         // so both paths are checked against the clip.
         LICE_Line(b, 0, 20, 47, 20, kInk, 1.0f, LICE_BLIT_MODE_COPY, false);
         LICE_Line(b, 24, 0, 24, 39, kInk, 0.6f, LICE_BLIT_MODE_COPY, true);
       }},
      {"slanted lines",
       [](LICE_IBitmap* b) {
         // Both ends lie off the bitmap, so clipping the line to the bitmap and to the clip happen
         // together.
         LICE_FLine(b, -3.5f, 2.25f, 51.0f, 37.5f, kInk, 1.0f, LICE_BLIT_MODE_COPY, true);
         // The y range runs from 45 to -6, beyond the top and the bottom.
         LICE_FLine(b, 10.3f, 45.0f, 30.7f, -6.0f, kInk, 0.5f, LICE_BLIT_MODE_ADD, true);
         LICE_Line(b, 2, 38, 45, 3, kInk, 1.0f, LICE_BLIT_MODE_COPY, false);
       }},
      {"polyline",
       [](LICE_IBitmap* b) {
         const double x[] = {1.5, 20.25, 33.0, 46.5};
         const double y[] = {30.0, 2.5, 37.75, 10.0};
         // Fractional vertices and antialiasing give each joint partial-coverage pixels that the
         // clip can cut.
         LICE_Polyline(b, x, y, 4, kInk, 0.8f, LICE_BLIT_MODE_COPY, true);
       }},
      {"arc and circles",
       [](LICE_IBitmap* b) {
         LICE_Arc(b, 20.5f, 18.0f, 14.0f, 0.5f, 4.0f, kInk, 1.0f, LICE_BLIT_MODE_COPY, true);
         LICE_Circle(b, 30.0f, 22.0f, 9.5f, kInk, 0.5f, LICE_BLIT_MODE_ADD, false);
         LICE_FillCircle(b, 14.0f, 26.0f, 8.25f, kInk, 0.9f, LICE_BLIT_MODE_COPY, true);
       }},
      {"curves",
       [](LICE_IBitmap* b) {
         // Control points at y = -10 and y = 60 bend the curves past the bitmap even though the
         // end points are inside it.
         LICE_DrawBezier(b, 0, 35, 10, -10, 30, 60, 47, 5, kInk, 1.0f, LICE_BLIT_MODE_COPY, true, 0.25f);
         LICE_DrawThickBezier(b, 2, 5, 20, 40, 30, -5, 46, 30, kInk, 0.7f, LICE_BLIT_MODE_COPY, 3, 0.25f);
       }},
      {"polygons",
       [](LICE_IBitmap* b) {
         // Two of the triangle's vertices, (-5, 3) and (10, 45), lie outside the bitmap.
         LICE_FillTriangle(b, -5, 3, 40, 12, 10, 45, kInk, 0.6f, LICE_BLIT_MODE_COPY);
         const int x[] = {20, 46, 44, 25};
         const int y[] = {2, 8, 30, 36};
         LICE_FillConvexPolygon(b, x, y, 4, kInk, 1.0f, LICE_BLIT_MODE_ADD);
       }},
      {"gradient",
       [](LICE_IBitmap* b) {
         LICE_GradRect(b, 2, 3, 44, 34, 0.2f, 0.5f, 0.9f, 1.0f, 0.01f, -0.005f, 0.0f, 0.0f, 0.0f, 0.01f, -0.01f,
                       -0.02f, kAlphaCopy);
       }},
      {"blits",
       [](LICE_IBitmap* b) {
         // A plain copy, then an offset sub-rectangle using the source's alpha, then a
         // half-opacity add that ends at x = 46 and y = 37, inside the bitmap.
         LICE_Blit(b, &src, 5, 6, 0, 0, 16, 12, 1.0f, LICE_BLIT_MODE_COPY);
         LICE_Blit(b, &src, 18, 14, 2, 1, 14, 11, 1.0f, kAlphaCopy);
         LICE_Blit(b, &src, 30, 25, 0, 0, 16, 12, 0.5f, LICE_BLIT_MODE_ADD);
       }},
      {"scaled blit",
       [](LICE_IBitmap* b) {
         // The destination starts at x = -4, past the left edge, and the source rectangle has
         // fractional corners, so bilinear sampling straddles source pixels.
         LICE_ScaledBlit(b, &src, -4, 3, 50, 33, 0.5f, 0.25f, 15.0f, 11.5f, 1.0f,
                         kAlphaCopy | LICE_BLIT_FILTER_BILINEAR);
       }},
      {"rotated blit",
       [](LICE_IBitmap* b) {
         LICE_RotatedBlit(b, &src, 4, 2, 40, 36, 0.0f, 0.0f, 16.0f, 12.0f, 0.6f, 1.0f,
                          kAlphaCopy | LICE_BLIT_FILTER_BILINEAR, 0.5f, -1.0f);
       }},
      {"text",
       [](LICE_IBitmap* b) {
         // The rectangle is wider than the bitmap, -6 to 54, and DT_NOCLIP lets the glyphs run
         // past it.
         RECT r{-6, 8, 54, 30};
         font->DrawText(b, "W10 -113.1", -1, &r, DT_CENTER | DT_VCENTER | DT_NOCLIP);
       }},
      {"alpha cleared", [](LICE_IBitmap* b) { LICE_ClearChannels(b, 0xFFFFFF00u); }},
  };
  return ops;
}

// Clips that cut through every operation's drawing, one over the whole
// bitmap and one outside it.
const LICE_Box kClips[] = {
    {7, 5, 29, 23}, {0, 0, 13, 40}, {30, 17, 48, 40}, {11, 11, 12, 12}, {-10, -10, 100, 100}, {60, 0, 70, 40},
};

// For each operation, a clip-free drawing is the reference. Under each clip, pixels inside must
// match that reference exactly and pixels outside must still hold the ground.
TEST(LICE_Clip, EveryOperationPaintsInsideTheClipAsWithoutOneAndNothingOutside)
{
  for (const Operation& op : Operations())
  {
    LICE_MemBitmap free = FilledBitmap(kW, kH, kGround);
    op.draw(&free);
    int drawn = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        drawn += PixelOf(free, x, y) != kGround;
    // Fewer than 20 changed pixels would let a clip that drops drawing pass unnoticed. ASSERT
    // stops the whole test at that operation.
    ASSERT_GE(drawn, 20) << op.name << " draws too little to tell";

    for (const LICE_Box& clip : kClips)
    {
      // A fresh bitmap for every clip, so that no earlier drawing leaks into the comparison.
      LICE_MemBitmap clipped = FilledBitmap(kW, kH, kGround);
      clipped.setClip(clip);
      op.draw(&clipped);
      int wrong = 0;
      std::string first;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
          // Boxes are half-open, with right and bottom excluded. {11, 11, 12, 12} covers only
          // pixel (11, 11), {-10, -10, 100, 100} covers every pixel and {60, 0, 70, 40} covers
          // none.
          const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
          const LICE_pixel want = inside ? PixelOf(free, x, y) : kGround;
          // Only the first mismatch's coordinates are kept for the message, but every mismatch is
          // counted.
          if (PixelOf(clipped, x, y) != want && wrong++ == 0)
            first = std::to_string(x) + "," + std::to_string(y);
        }
      EXPECT_EQ(wrong, 0) << op.name << " in clip " << clip.left << "," << clip.top << "-" << clip.right << ","
                          << clip.bottom << ", first at " << first;
    }
  }
}

TEST(LICE_Clip, ClearedClipDrawsEverywhereAndReadingIsNeverClipped)
{
  LICE_MemBitmap bm = FilledBitmap(8, 8, kGround);
  bm.setClip(LICE_Box{2, 2, 4, 4});
  // Reading through LICE_PixelAt reaches (6, 6) outside the clip, while LICE_DrawPixelAt refuses
  // it with null.
  EXPECT_EQ(LICE_PixelAt(&bm, 6, 6), bm.getBits() + 6 * bm.getRowSpan() + 6);
  EXPECT_EQ(LICE_DrawPixelAt(&bm, 6, 6), nullptr);
  // A blit from the clipped bitmap reads all of it.
  LICE_MemBitmap copy = FilledBitmap(8, 8, 0);
  LICE_Blit(&copy, &bm, 0, 0, 0, 0, 8, 8, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(PixelOf(copy, 7, 7), kGround);
  // After clearClip a full fill reaches both corners, so no part of the old 2..4 box remains in
  // force.
  bm.clearClip();
  LICE_FillRect(&bm, 0, 0, 8, 8, kInk, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(PixelOf(bm, 0, 0), kInk);
  EXPECT_EQ(PixelOf(bm, 7, 7), kInk);
}

// The text's ink box: what drawing it touches, measured without drawing.
TEST(LICE_Clip, TextInkBoxIsTheBoxOfThePixelsTheTextTouches)
{
  const std::unique_ptr<LICE_CachedFont> font = Font();
  // Three alignments times three strings gives nine cases, each drawn and then measured from the
  // same rectangle.
  for (const unsigned align : {0u, unsigned(DT_CENTER), unsigned(DT_RIGHT)})
    for (const char* text : {"-113.1", "W", "10"})
    {
      // Wide enough for the whole text, which overflows its rectangle.
      constexpr int w = 160;
      LICE_MemBitmap bm = FilledBitmap(w, kH, kGround);
      // The rectangle is only 16 pixels wide at x = 70..86, and the texts overflow it on either
      // side depending on alignment.
      RECT r{70, 10, 86, 24};
      font->DrawText(&bm, text, -1, &r, align | DT_VCENTER | DT_NOCLIP);
      // The bounds start inverted so that the first changed pixel sets them. Right and bottom are
      // stored one past the last ink pixel to match RECT's exclusive edges.
      int l = w, t = kH, rr = 0, b = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < w; ++x)
          if (PixelOf(bm, x, y) != kGround)
          {
            l = std::min(l, x);
            t = std::min(t, y);
            rr = std::max(rr, x + 1);
            b = std::max(b, y + 1);
          }
      RECT ink{70, 10, 86, 24};
      // A null bitmap with LICE_DT_INKRECT writes the measured box back into ink instead of
      // drawing.
      font->DrawText(nullptr, text, -1, &ink, align | DT_VCENTER | DT_NOCLIP | LICE_DT_INKRECT);
      // The glyphs' boxes may hold blank edges; the ink lies inside them.
      EXPECT_LE(ink.left, l) << text;
      EXPECT_LE(ink.top, t) << text;
      EXPECT_GE(ink.right, rr) << text;
      EXPECT_GE(ink.bottom, b) << text;
      // The blank margin summed over the left and right sides may not exceed 4 pixels, so a box
      // that is merely large still fails.
      EXPECT_LE(l - ink.left + ink.right - rr, 4) << text;
    }
}
}  // namespace
