// How a text field draws itself: the line's geometry from advances given by
// hand, then the pixels it puts in a window's backing store against pictures
// made with the imaging kit's own text at positions worked out here, and the
// areas its changes have the window draw.
#include "CocoaTestKit.h"

#include "platform/cocoa/NSTextField.h"
#include "platform/imaging/GDIFont.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_CachedFont.h"
#include "platform/imaging/LICE_Fill.h"
#include "platform/imaging/LICE_MemBitmap.h"

#include <array>
#include <cmath>
#include <functional>
#include <sstream>

namespace
{
TEST(TextFieldLine, LaysOutAlignmentTruncationSelectionAndScroll)
{
  // Advances {5, 6, 7} (18 wide) or five of 10 (50 wide) in a field 40 wide
  // with an inset of 2: 36 of room, from 2 to 38.
  const std::vector<int> shortText{5, 6, 7}, longText{10, 10, 10, 10, 10};
  struct Case
  {
    const char* what;
    std::vector<int> advances;
    NSTextAlignment alignment;
    bool truncate, editing;
    std::size_t selStart, selEnd;
    int scroll;
    // Expected.
    int textX;
    std::size_t shown;
    bool ellipsis;
    int newScroll;
    int caretX;  // -1: none
    int selLeft, selRight;
  };
  const Case cases[] = {
      {"left", shortText, NSLeftTextAlignment, true, false, 0, 0, 0, 2, 3, false, 0, -1, 0, 0},
      {"natural is left", shortText, NSNaturalTextAlignment, true, false, 0, 0, 0, 2, 3, false, 0, -1, 0, 0},
      {"justified is left", shortText, NSJustifiedTextAlignment, true, false, 0, 0, 0, 2, 3, false, 0, -1, 0, 0},
      {"right: ends at 38", shortText, NSRightTextAlignment, true, false, 0, 0, 0, 20, 3, false, 0, -1, 0, 0},
      {"centre: 18 to spare, 9 a side", shortText, NSCenterTextAlignment, true, false, 0, 0, 0, 11, 3, false, 0, -1,
       0, 0},
      {"centre: 19 to spare, the odd one right", {5, 6, 6}, NSCenterTextAlignment, true, false, 0, 0, 0, 11, 3, false,
       0, -1, 0, 0},
      // 10 k + 8 <= 36 for k up to 2; the line, 28 wide, then aligns.
      {"too long: two characters and the ellipsis", longText, NSRightTextAlignment, true, false, 0, 0, 0, 10, 2, true,
       0, -1, 0, 0},
      {"too long, cut: starts at the inset", longText, NSRightTextAlignment, false, false, 0, 0, 0, 2, 5, false, 0,
       -1, 0, 0},
      {"not even one character fits: the ellipsis alone", {40, 40}, NSRightTextAlignment, true, false, 0, 0, 0, 30, 0,
       true, 0, -1, 0, 0},
      {"editing: caret at the end of a right-aligned line", shortText, NSRightTextAlignment, true, true, 3, 3, 0, 20,
       3, false, 0, 38, 0, 0},
      {"editing: caret between characters", shortText, NSLeftTextAlignment, true, true, 1, 1, 0, 2, 3, false, 0, 7, 0,
       0},
      {"editing: all selected", shortText, NSLeftTextAlignment, true, true, 0, 3, 0, 2, 3, false, 0, -1, 2, 20},
      {"editing: the middle character selected, backwards", shortText, NSCenterTextAlignment, true, true, 2, 1, 0, 11,
       3, false, 0, -1, 16, 22},
      // The caret at 50 must come to 36 at most: 14 of scroll.
      {"editing a long line: never truncated, scrolled to the caret", longText, NSRightTextAlignment, true, true, 5, 5,
       0, -12, 5, false, 14, 38, 0, 0},
      {"editing a long line: the caret back at 10 pulls the scroll to it", longText, NSLeftTextAlignment, true, true,
       1, 1, 14, -8, 5, false, 10, 2, 0, 0},
      {"editing a long line: a caret in view leaves the scroll", longText, NSLeftTextAlignment, true, true, 3, 3, 14,
       -12, 5, false, 14, 18, 0, 0},
      {"editing a long line: a scroll past the end comes back", longText, NSLeftTextAlignment, true, true, 5, 5, 40,
       -12, 5, false, 14, 38, 0, 0},
      {"editing a long line: all selected shows its end", longText, NSLeftTextAlignment, true, true, 0, 5, 0, -12, 5,
       false, 14, -1, -12, 38},
      {"editing a line that fits is never scrolled", shortText, NSLeftTextAlignment, true, true, 3, 3, 9, 2, 3, false,
       0, 20, 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    NSTextFieldLine::Input in;
    in.advances = c.advances;
    in.ellipsisAdvance = 8;
    in.width = 40;
    in.inset = 2;
    in.alignment = c.alignment;
    in.truncateTail = c.truncate;
    in.editing = c.editing;
    in.selectionStart = c.selStart;
    in.selectionEnd = c.selEnd;
    in.scroll = c.scroll;
    const NSTextFieldLine line = NSTextFieldLine::LayOut(in);
    EXPECT_EQ(line.textX, c.textX);
    EXPECT_EQ(line.shown, c.shown);
    EXPECT_EQ(line.ellipsis, c.ellipsis);
    EXPECT_EQ(line.scroll, c.newScroll);
    EXPECT_EQ(line.caret, c.caretX >= 0);
    if (c.caretX >= 0)
    {
      EXPECT_EQ(line.caretX, c.caretX);
    }
    EXPECT_EQ(line.selectionLeft, c.selLeft);
    EXPECT_EQ(line.selectionRight, c.selRight);
  }
}

using Rgb = std::array<int, 3>;

constexpr Rgb kBackground{51, 102, 153};  // 0.2, 0.4, 0.6
constexpr Rgb kInk{255, 0, 0};
constexpr Rgb kHighlight{179, 215, 255};
constexpr LICE_pixel Pixel(const Rgb& c) { return LICE_RGBA(unsigned(c[0]), unsigned(c[1]), unsigned(c[2]), 255); }

// The kit's font of a field's default face at an em size of pixels, and
// what the kit reports as a text's advance in it.
std::unique_ptr<LICE_CachedFont> KitFont(int pixels)
{
  auto font = std::make_unique<LICE_CachedFont>();
  font->SetFromHFont(CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "System"),
                     LICE_FONT_FLAG_OWNS_HFONT);
  return font;
}

int Advance(LICE_CachedFont& font, const std::string& text)
{
  RECT r{0, 0, 0, 0};
  font.DrawText(nullptr, text.c_str(), -1, &r, DT_CALCRECT);
  return r.right;
}

// The picture a field of w x h pixels should show: the background, text in
// the ink with its pen at x on a line vertically centred, clipped to the
// field less inset at either end, and a caret w pixels wide at caretX (-1:
// none) over the line's height.
struct Expected
{
  Expected(int width, int height) : w(width), h(height) {}

  int w, h, inset = 2;
  int pixels = 13;  // the font's em
  std::string text;
  int x = 2;
  int caretX = -1, caretW = 1;

  LICE_MemBitmap Draw() const
  {
    LICE_MemBitmap bitmap(w, h);
    LICE_FillRect(&bitmap, 0, 0, w, h, Pixel(kBackground), 1.0f, LICE_BLIT_MODE_COPY);
    const auto font = KitFont(pixels);
    const int top = int(std::floor((h - font->GetLineHeight()) / 2.0));
    bitmap.setClip(LICE_Box{inset, 0, w - inset, h});
    font->SetTextColor(Pixel(kInk));
    RECT r{x, top, x, top + font->GetLineHeight()};
    font->DrawText(&bitmap, text.c_str(), -1, &r, DT_NOCLIP);
    bitmap.clearClip();
    if (caretX >= 0)
      LICE_FillRect(&bitmap, caretX, top, caretW, font->GetLineHeight(), Pixel(kInk), 1.0f, LICE_BLIT_MODE_COPY);
    return bitmap;
  }
};

Rgb At(const NubrikFrame& f, int x, int y)
{
  const std::uint8_t* p = f.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// "" when the store shows the picture at (x, y), opaque; else the first
// difference.
std::string Difference(const NubrikFrame& store, int x0, int y0, const LICE_IBitmap& picture)
{
  for (int y = 0; y < picture.getHeight(); ++y)
    for (int x = 0; x < picture.getWidth(); ++x)
    {
      const LICE_pixel want = picture.getBits()[y * picture.getRowSpan() + x];
      const std::uint8_t* p = store.Pixel(x0 + x, y0 + y);
      if (!p || p[0] != LICE_GETR(want) || p[1] != LICE_GETG(want) || p[2] != LICE_GETB(want) || p[3] != 255)
      {
        std::ostringstream out;
        out << "at field pixel " << x << "," << y << ": " << (p ? int(p[0]) : -1) << "," << (p ? int(p[1]) : -1)
            << "," << (p ? int(p[2]) : -1) << " for " << LICE_GETR(want) << "," << LICE_GETG(want) << ","
            << LICE_GETB(want);
        return out.str();
      }
    }
  return "";
}

// A one-colour view.
class SolidView : public NSView
{
public:
  SolidView(NSRect r, const Rgb& colour) : NSView(r), mBytes{std::uint8_t(colour[0]), std::uint8_t(colour[1]),
                                                             std::uint8_t(colour[2]), 0} {}
  void drawRect(NSRect) override
  {
    ++draws;
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, mBytes.data(), mBytes.size(), nullptr);
    CGImageRef image = CGImageCreate(1, 1, 8, 32, 4, nullptr, kCGImageAlphaNoneSkipLast, provider, nullptr, false, 0);
    CGDataProviderRelease(provider);
    CGContextDrawImage(NSGraphicsContext::currentContext()->graphicsPort(), bounds(), image);
    CGImageRelease(image);
  }
  int draws = 0;

private:
  std::array<std::uint8_t, 4> mBytes;
};

NSColor ToColor(const Rgb& c, CGFloat alpha = 1)
{
  return NSColor::colorWithCalibratedRed(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, alpha);
}

class TextFieldDrawing : public CocoaTest
{
public:
  // A field of the test's colours, unbordered, at frame in a window of
  // w x h points at scale; displayed, its drawn areas taken.
  NSTextField& Open(CGFloat w, CGFloat h, NSRect frame, const NSString& text = "", CGFloat scale = 1)
  {
    NSScreen::mainScreen()->setBackingScaleFactor(scale);
    mWindow = MakeWindow(w, h);
    mField = std::make_shared<NSTextField>(frame);
    mField->setBordered(false);
    mField->setBackgroundColor(ToColor(kBackground));
    mField->setTextColor(ToColor(kInk));
    mField->setStringValue(text);
    mWindow->contentView()->addSubview(mField);
    Run(0);
    mWindow->takeDrawnRects();
    return *mField;
  }
  void Keys(const std::u16string& keys) const
  {
    for (const char16_t k : keys)
      mWindow->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, unichar(k)));
  }
  const NubrikFrame& Store() const { return mWindow->backingStore(); }

  std::unique_ptr<NSWindow> mWindow;
  std::shared_ptr<NSTextField> mField;
};

TEST_F(TextFieldDrawing, TheBackgroundFillsExactlyTheFieldsDevicePixels)
{
  struct Case
  {
    CGFloat scale;
    NSRect frame;
    NubrikPixelRect pixels;
  };
  // A window 60 x 26 points; device row = (26 - top in points) x scale.
  const Case cases[] = {
      {1, NSMakeRect(10, 5, 40, 16), {10, 5, 40, 16}},
      // Columns whose centres lie in [10.6, 50.6), rows in [4.7, 20.7).
      {1, NSMakeRect(10.6, 5.3, 40, 16), {11, 5, 40, 16}},
      {2, NSMakeRect(10, 5, 40, 16), {20, 10, 80, 32}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    Open(60, 26, c.frame, "", c.scale);
    const NubrikFrame& store = Store();
    int wrong = 0;
    for (int y = 0; y < store.height; ++y)
      for (int x = 0; x < store.width; ++x)
      {
        const bool inside = x >= c.pixels.x && x < c.pixels.Right() && y >= c.pixels.y && y < c.pixels.Bottom();
        const std::uint8_t* p = store.Pixel(x, y);
        const std::array<int, 4> got{p[0], p[1], p[2], p[3]};
        const std::array<int, 4> want = inside ? std::array<int, 4>{kBackground[0], kBackground[1], kBackground[2], 255}
                                               : std::array<int, 4>{0, 0, 0, 0};
        if (got != want && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel " << x << "," << y << (inside ? " inside" : " outside");
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(TextFieldDrawing, TextSitsByTheAlignmentCentredVertically)
{
  // 60 x 18 pixels at (5, 4): 56 of room from 2 to 58.
  const std::string text = "42 Hz";
  const int advance = Advance(*KitFont(13), text);
  ASSERT_GT(advance, 0);
  ASSERT_LT(advance, 56);
  const std::pair<NSTextAlignment, int> cases[] = {
      {NSLeftTextAlignment, 2},
      {NSNaturalTextAlignment, 2},
      {NSRightTextAlignment, 58 - advance},
      {NSCenterTextAlignment, 2 + (56 - advance) / 2},
  };
  for (const auto& [alignment, x] : cases)
  {
    SCOPED_TRACE(::testing::Message() << "alignment " << alignment);
    NSTextField& field = Open(70, 26, NSMakeRect(5, 4, 60, 18), text.c_str());
    field.setAlignment(alignment);
    Run(0);
    Expected e{60, 18};
    e.text = text;
    e.x = x;
    EXPECT_EQ(Difference(Store(), 5, 4, e.Draw()), "");
  }
}

TEST_F(TextFieldDrawing, ALineTooLongEndsInAnEllipsisButScrollsToTheCaretWhileEditing)
{
  // Digits share one advance; 56 pixels of room.
  const std::string text = "12345678901234567890";
  const auto font = KitFont(13);
  const int digit = Advance(*font, "1");
  const int ellipsis = Advance(*font, "\xE2\x80\xA6");
  ASSERT_EQ(Advance(*font, text), 20 * digit);
  const int kept = (56 - ellipsis) / digit;
  ASSERT_GT(kept, 0);
  ASSERT_LT(kept, 20);

  NSTextField& field = Open(70, 26, NSMakeRect(5, 4, 60, 18), text.c_str());
  field.setLineBreakMode(NSLineBreakByTruncatingTail);
  Run(0);
  Expected truncated{60, 18};
  truncated.text = text.substr(0, std::size_t(kept)) + "\xE2\x80\xA6";
  EXPECT_EQ(Difference(Store(), 5, 4, truncated.Draw()), "") << "truncated";

  // Editing, the caret at the end: the text's end and the caret at 58.
  mWindow->makeFirstResponder(&field);
  Keys(u"\uF701");
  Run(0);
  Expected scrolled{60, 18};
  scrolled.text = text;
  scrolled.x = 58 - 20 * digit;
  scrolled.caretX = 58;
  EXPECT_EQ(Difference(Store(), 5, 4, scrolled.Draw()), "") << "editing";

  // Cut, not truncated, in the default mode once the edit ends.
  field.setLineBreakMode(NSLineBreakByClipping);
  field.commitEditing();
  Run(0);
  Expected cut{60, 18};
  cut.text = text;
  EXPECT_EQ(Difference(Store(), 5, 4, cut.Draw()), "") << "cut";
}

TEST_F(TextFieldDrawing, TheCaretStandsAfterTheTypedText)
{
  struct Case
  {
    NSTextAlignment alignment;
    std::u16string keys;
    std::string text;  // then shown
    std::string before;  // the text before the caret
  };
  const Case cases[] = {
      {NSLeftTextAlignment, u"1k", "1k", "1k"},
      {NSLeftTextAlignment, u"250\uF702\uF702", "250", "2"},
      {NSRightTextAlignment, u"1k", "1k", "1k"},
      {NSCenterTextAlignment, u"12\b", "1", "1"},
  };
  const auto font = KitFont(13);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(::testing::Message() << "alignment " << c.alignment << ", text " << c.text);
    NSTextField& field = Open(70, 26, NSMakeRect(5, 4, 60, 18), "880");
    field.setAlignment(c.alignment);
    mWindow->makeFirstResponder(&field);
    Keys(c.keys);
    Run(0);
    const int advance = Advance(*font, c.text);
    const int x = c.alignment == NSRightTextAlignment    ? 58 - advance
                  : c.alignment == NSCenterTextAlignment ? 2 + (56 - advance) / 2
                                                         : 2;
    Expected e{60, 18};
    e.text = c.text;
    e.x = x;
    e.caretX = x + Advance(*font, c.before);
    EXPECT_EQ(Difference(Store(), 5, 4, e.Draw()), "");
  }
}

TEST_F(TextFieldDrawing, TheSelectionIsHighlightedBehindExactlyItsCharacters)
{
  NSTextField& field = Open(70, 26, NSMakeRect(5, 4, 60, 18), "250");
  field.setAlignment(NSCenterTextAlignment);
  // Becoming first responder selects it all.
  mWindow->makeFirstResponder(&field);
  Run(0);
  const auto font = KitFont(13);
  const int advance = Advance(*font, "250");
  const int x = 2 + (56 - advance) / 2;
  const int top = (18 - font->GetLineHeight()) / 2;
  // The line's top row is above the digits' ink: highlight exactly over the
  // characters' advances, the background elsewhere.
  for (int col = 0; col < 60; ++col)
    EXPECT_EQ(At(Store(), 5 + col, 4 + top), col >= x && col < x + advance ? kHighlight : kBackground)
        << "column " << col;
  // The line's rows above and below keep the background.
  for (const int row : {top - 1, top + font->GetLineHeight()})
    EXPECT_EQ(At(Store(), 5 + x, 4 + row), kBackground) << "row " << row;
  // The text is drawn over the highlight.
  int ink = 0;
  for (int row = top; row < top + font->GetLineHeight(); ++row)
    for (int col = x; col < x + advance; ++col)
      ink += At(Store(), 5 + col, 4 + row) == kInk;
  EXPECT_GT(ink, 10);

  // Not editing: neither highlight nor caret.
  field.commitEditing();
  Run(0);
  Expected e{60, 18};
  e.text = "250";
  e.x = x;
  EXPECT_EQ(Difference(Store(), 5, 4, e.Draw()), "");
}

TEST_F(TextFieldDrawing, EveryChangeTheFieldShowsRedrawsItsRectangleAlone)
{
  struct Case
  {
    const char* what;
    std::function<void(TextFieldDrawing&, NSTextField&)> change;
  };
  const Case cases[] = {
      {"beginning an edit", [](TextFieldDrawing& t, NSTextField& f) { t.mWindow->makeFirstResponder(&f); }},
      {"typing", [](TextFieldDrawing& t, NSTextField&) { t.Keys(u"78"); }},
      {"moving the caret", [](TextFieldDrawing& t, NSTextField&) { t.Keys(u"\uF702"); }},
      {"deleting", [](TextFieldDrawing& t, NSTextField&) { t.Keys(u"\b"); }},
      {"selecting", [](TextFieldDrawing&, NSTextField& f) { f.selectText(); }},
      {"ending the edit", [](TextFieldDrawing& t, NSTextField&) { t.Keys(u"\r"); }},
      {"a new text", [](TextFieldDrawing&, NSTextField& f) { f.setStringValue("3"); }},
      {"a text colour", [](TextFieldDrawing&, NSTextField& f) { f.setTextColor(ToColor(kInk)); }},
      {"a background", [](TextFieldDrawing&, NSTextField& f) { f.setBackgroundColor(ToColor(kBackground)); }},
      {"a font", [](TextFieldDrawing&, NSTextField& f) { f.setFont(NSFont::fontWithName("Verdana", 10)); }},
      {"an alignment", [](TextFieldDrawing&, NSTextField& f) { f.setAlignment(NSRightTextAlignment); }},
      {"no border", [](TextFieldDrawing&, NSTextField& f) { f.setBordered(false); }},
  };
  // A field at (10, 5) points of 40 x 16 in a view over the whole window,
  // 60 x 26: device pixels x 10 to 50, rows 5 to 21. The cases run in order
  // on one field.
  NSScreen::mainScreen()->setBackingScaleFactor(1);
  mWindow = MakeWindow(60, 26);
  auto under = AddView(mWindow->contentView(), NSMakeRect(0, 0, 60, 26));
  mField = std::make_shared<NSTextField>(NSMakeRect(10, 5, 40, 16));
  mField->setStringValue("12");
  under->addSubview(mField);
  Run(0);
  mWindow->takeDrawnRects();
  under->drawn.clear();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    const NubrikFrame before = Store();
    c.change(*this, *mField);
    Run(0);
    const std::vector<NubrikPixelRect> drawn = mWindow->takeDrawnRects();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0] == (NubrikPixelRect{10, 5, 40, 16}));
    EXPECT_TRUE(under->drawn.empty());
    EXPECT_NE(Store().rgba, before.rgba) << "the change shows";
  }
}

TEST_F(TextFieldDrawing, ATranslucentBackgroundCoversWhatLiesBeneathOnceHoweverOftenItIsDrawn)
{
  const Rgb beneath{40, 80, 120};
  const Rgb paint{200, 160, 20};
  NSScreen::mainScreen()->setBackingScaleFactor(1);
  mWindow = MakeWindow(60, 26);
  auto under = std::make_shared<SolidView>(NSMakeRect(0, 0, 60, 26), beneath);
  mWindow->contentView()->addSubview(under);
  mField = std::make_shared<NSTextField>(NSMakeRect(10, 5, 40, 16));
  mField->setBordered(false);
  mField->setBackgroundColor(ToColor(paint, 0.5));
  under->addSubview(mField);
  Run(0);
  mWindow->takeDrawnRects();
  for (int round = 0; round < 3; ++round)
  {
    mField->setStringValue("");
    Run(0);
    // Half of each, give or take the rounding of a half.
    const Rgb got = At(Store(), 12, 10);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(got[std::size_t(k)], (beneath[std::size_t(k)] + paint[std::size_t(k)]) / 2, 1) << "round " << round;
    const std::vector<NubrikPixelRect> drawn = mWindow->takeDrawnRects();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0] == (NubrikPixelRect{10, 5, 40, 16}));
  }
  EXPECT_FALSE(mField->isOpaque());
}

TEST_F(TextFieldDrawing, RemovingTheFieldShowsWhatLayBeneathIt)
{
  const Rgb beneath{40, 80, 120};
  NSScreen::mainScreen()->setBackingScaleFactor(1);
  mWindow = MakeWindow(60, 26);
  auto under = std::make_shared<SolidView>(NSMakeRect(0, 0, 60, 26), beneath);
  mWindow->contentView()->addSubview(under);
  mField = std::make_shared<NSTextField>(NSMakeRect(10, 5, 40, 16));
  mField->setStringValue("9");
  under->addSubview(mField);
  mWindow->makeFirstResponder(mField.get());
  Run(0);
  ASSERT_NE(At(Store(), 20, 12), beneath);
  mWindow->takeDrawnRects();
  mField->removeFromSuperview();
  Run(0);
  EXPECT_TRUE(mWindow->takeDrawnRects() == (std::vector<NubrikPixelRect>{{10, 5, 40, 16}}));
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(At(Store(), x, y), beneath) << x << "," << y;
}

TEST_F(TextFieldDrawing, AtDoubleScaleTheFieldDrawsAtDevicePixels)
{
  // 40 x 16 points at (10, 5) in 60 x 26: 80 x 32 pixels at (20, 10); a
  // 26-pixel font, an inset of 4, a caret 2 wide.
  NSTextField& field = Open(60, 26, NSMakeRect(10, 5, 40, 16), "", 2);
  mWindow->makeFirstResponder(&field);
  Keys(u"7");
  Run(0);
  Expected e{80, 32};
  e.inset = 4;
  e.pixels = 26;
  e.text = "7";
  e.x = 4;
  e.caretX = 4 + Advance(*KitFont(26), "7");
  e.caretW = 2;
  EXPECT_EQ(Difference(Store(), 20, 10, e.Draw()), "");
  EXPECT_TRUE(mWindow->takeDrawnRects() == (std::vector<NubrikPixelRect>{{20, 10, 80, 32}}));
}
}  // namespace
