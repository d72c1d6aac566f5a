/*
 * Implements a single-line text field that edits its UTF-16 text and paints itself into the
 * frame's pixels. Becoming first responder starts editing when the field is editable. keyDown then
 * routes each unit to Type, DeleteBackward, MoveInsertionPoint or commitEditing, and every text
 * change goes through TryEdit so the formatter may reject or replace it. Setters and edits call
 * Redisplay. drawRect measures each character, lets NSTextFieldLine::LayOut place the text,
 * selection and caret, and composites the result over the pixels beneath through the context's
 * clip rectangles.
 */
#include "platform/cocoa/NSTextField.h"

#include "platform/cocoa/CGContext.h"
#include "platform/cocoa/NSEvent.h"
#include "platform/cocoa/NSGraphicsContext.h"
#include "platform/cocoa/NubrikFrame.h"
#include "platform/cocoa/NubrikPixelRect.h"
#include "platform/imaging/GDIFont.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_CachedFont.h"
#include "platform/imaging/LICE_Fill.h"
#include "platform/imaging/LICE_MemBitmap.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr unichar kEnter = 0x03;
constexpr unichar kBackspace = 0x08;
constexpr unichar kDelete = 0x7F;

// Type refuses units in this range as well as control units.
bool IsFunctionKey(unichar c) { return c >= 0xF700 && c <= 0xF8FF; }
bool IsControl(unichar c) { return c < 0x20 || c == kDelete; }

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

NSTextField::NSTextField(NSRect frame) : NSView(frame) {}

NSTextField::~NSTextField() = default;

void NSTextField::setStringValue(const NSString& text)
{
  mText = text;
  // The caret moves to the end of the new text and the scroll resets, so a shorter text cannot
  // leave the selection past its end.
  mSelection = NSRange{mText.length(), 0};
  mScroll = 0;
  Redisplay();
}

void NSTextField::selectText()
{
  mSelection = NSRange{0, mText.length()};
  Redisplay();
}

void NSTextField::setFont(const NSFont& font)
{
  mFont = font;
  Redisplay();
}

void NSTextField::setAlignment(NSTextAlignment alignment)
{
  mAlignment = alignment;
  Redisplay();
}

void NSTextField::setLineBreakMode(NSLineBreakMode mode)
{
  mLineBreakMode = mode;
  Redisplay();
}

void NSTextField::setTextColor(const NSColor& color)
{
  mTextColor = color;
  Redisplay();
}

void NSTextField::setBackgroundColor(const NSColor& color)
{
  mBackgroundColor = color;
  Redisplay();
}

void NSTextField::setBordered(bool bordered)
{
  mBordered = bordered;
  Redisplay();
}

// Only a background with full alpha hides what lies behind the field.
bool NSTextField::isOpaque() { return mBackgroundColor.alphaComponent() >= 1; }

void NSTextField::Redisplay()
{
  // A translucent field shows its superview through it, so the superview must redraw that area as
  // well, not just the field.
  if (superview() && !isOpaque())
    superview()->setNeedsDisplayInRect(frame());
  else
    setNeedsDisplay(true);
}

void NSTextField::removeFromSuperview()
{
  // self keeps the field alive through the base removal. The parent is watched through a weak
  // pointer, so a parent destroyed in the meantime is never touched.
  const auto self = weak_from_this().lock();
  NSView* parent = superview();
  const std::weak_ptr<NSView> watch = parent ? parent->weak_from_this() : std::weak_ptr<NSView>();
  const NSRect place = frame();
  NSView::removeFromSuperview();
  // Ending the edit on the way may have removed the field already.
  if (const auto shown = watch.lock(); shown && !superview())
    shown->setNeedsDisplayInRect(place);
}

bool NSTextField::becomeFirstResponder()
{
  // A non-editable field refuses focus and does not start editing. An editable one selects all of
  // its text.
  mEditing = mEditable;
  mScroll = 0;
  if (mEditing)
    selectText();
  return mEditable;
}

bool NSTextField::resignFirstResponder()
{
  // The delegate may remove this field; it must outlive the call.
  const auto self = weak_from_this().lock();
  // A field that is not editing resigns freely. One that is editing resigns only if its text
  // commits, so a formatter that rejects the text keeps the focus here.
  return !mEditing || commitEditing();
}

bool NSTextField::commitEditing()
{
  const auto self = weak_from_this().lock();
  if (!mEditing)
    return false;
  if (mFormatter)
  {
    std::shared_ptr<NSObject> object;
    NSString error;
    // Text the formatter cannot parse keeps editing on, and the delegate is not told.
    if (!mFormatter->getObjectValue(&object, mText, &error))
      return false;
    // The text is replaced by the formatter's own rendering of the parsed value.
    if (const NSString* shown = mFormatter->stringForObjectValue(object.get()))
      mText = *shown;
  }
  // Editing ends and the field redraws before the delegate is told, so a delegate that moves focus
  // or removes the field finds it settled; self keeps it alive meanwhile.
  mEditing = false;
  mScroll = 0;
  Redisplay();
  if (mDelegate)
    mDelegate->controlTextDidEndEditing(this);
  return true;
}

bool NSTextField::TryEdit(const std::u16string& units, NSUInteger caret)
{
  const NSString candidate =
      NSString::stringWithCharacters(reinterpret_cast<const unichar*>(units.data()), units.size());
  if (mFormatter)
  {
    NSString offered;
    NSString error;
    // A rejected edit may come with a replacement. A non-empty offered string becomes the whole
    // text, with the caret at its end. An empty one refuses the key and leaves text and selection
    // unchanged.
    if (!mFormatter->isPartialStringValid(candidate, &offered, &error))
    {
      if (offered.length() == 0)
        return false;
      setStringValue(offered);
      return true;
    }
  }
  mText = candidate;
  mSelection = NSRange{caret, 0};
  Redisplay();
  return true;
}

bool NSTextField::Type(unichar c)
{
  if (IsControl(c) || IsFunctionKey(c))
    return false;
  std::u16string units = mText.characters();
  // Example: text "ab" with selection {1, 1} and 'x' typed gives "ax" with the caret at 2.
  units.replace(mSelection.location, mSelection.length, 1, char16_t(c));
  return TryEdit(units, mSelection.location + 1);
}

void NSTextField::DeleteBackward()
{
  std::u16string units = mText.characters();
  NSRange gone = mSelection;
  if (gone.length == 0)
  {
    if (gone.location == 0)
      return;
    // The character before the insertion point, both halves of a pair.
    gone = NSRange{gone.location - 1, 1};
    // Example: "a" followed by a surrogate pair, caret at 3. gone starts as {2, 1}; units[2] is
    // the low half and units[1] the high half, so {1, 2} erases the whole pair.
    if (gone.location > 0 && IsLowSurrogate(units[gone.location]) && IsHighSurrogate(units[gone.location - 1]))
      gone = NSRange{gone.location - 1, 2};
  }
  units.erase(gone.location, gone.length);
  TryEdit(units, gone.location);
}

void NSTextField::MoveInsertionPoint(unichar key)
{
  const std::u16string units = mText.characters();
  const NSUInteger start = mSelection.location;
  const NSUInteger end = mSelection.location + mSelection.length;
  // With a selection, Left and Right collapse it to its start or end without moving further. Up
  // and Down go to the start and end of the text.
  const bool caret = mSelection.length == 0;
  NSUInteger at = 0;
  switch (key)
  {
    case NSUpArrowFunctionKey: at = 0; break;
    case NSDownArrowFunctionKey: at = units.size(); break;
    case NSLeftArrowFunctionKey:
      at = start;
      if (caret && at > 0)
        at -= at > 1 && IsLowSurrogate(units[at - 1]) && IsHighSurrogate(units[at - 2]) ? 2 : 1;
      break;
    case NSRightArrowFunctionKey:
      at = end;
      if (caret && at < units.size())
        at += at + 1 < units.size() && IsHighSurrogate(units[at]) && IsLowSurrogate(units[at + 1]) ? 2 : 1;
      break;
    default: return;
  }
  mSelection = NSRange{at, 0};
  Redisplay();
}

NSUInteger NSTextField::typeText(const NSString& text)
{
  NSUInteger taken = 0;
  if (!mEditing)
    return taken;
  // Returns how many units Type accepted, and 0 when the field is not editing. A formatter
  // replacement counts as accepted.
  for (const char16_t c : text.characters())
    if (Type(c))
      ++taken;
  return taken;
}

void NSTextField::keyDown(const NSEvent& event)
{
  if (!mEditing)
  {
    NSView::keyDown(event);
    return;
  }
  // commitEditing may let the delegate remove the field partway through the loop. The check below
  // stops at the first unit after editing ends, so the rest of the key string is dropped.
  const auto self = weak_from_this().lock();
  for (const char16_t c : event.characters().characters())
  {
    if (!mEditing)
      return;
    if (c == '\r' || c == kEnter)
      commitEditing();
    else if (c == kDelete || c == kBackspace)
      DeleteBackward();
    else if (c >= NSUpArrowFunctionKey && c <= NSRightArrowFunctionKey)
      MoveInsertionPoint(c);
    else
      Type(c);
  }
}

// Lays out one line in device pixels. From per-character advances it works out how many characters
// show, where the text starts, and the caret position or selection span.
NSTextFieldLine NSTextFieldLine::LayOut(const Input& in)
{
  const std::size_t n = in.advances.size();
  // The pen before each character, and after the last.
  std::vector<int> stops(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i)
    stops[i + 1] = stops[i] + in.advances[i];
  const int textWidth = stops[n];
  const int left = in.inset;
  // The room is the width left inside the inset on both sides, never negative.
  const int room = std::max(0, in.width - 2 * in.inset);

  NSTextFieldLine line;
  line.shown = n;
  int lineWidth = textWidth;
  if (!in.editing && in.truncateTail && textWidth > room)
  {
    // As many characters as leave room for the ellipsis; none when even it
    // does not fit.
    std::size_t k = n;
    // Example: stops {0, 5, 12, 18}, ellipsisAdvance 4 and room 14. k=3 needs 22, k=2 needs 16 and
    // k=1 needs 9, so one character shows.
    while (k > 0 && stops[k] + in.ellipsisAdvance > room)
      --k;
    line.shown = k;
    line.ellipsis = true;
    lineWidth = stops[k] + in.ellipsisAdvance;
  }

  // Selection bounds are clamped to n, so a selection past the text cannot index stops out of
  // range.
  const std::size_t start = std::min({in.selectionStart, in.selectionEnd, n});
  const std::size_t end = std::min(std::max(in.selectionStart, in.selectionEnd), n);
  if (in.editing && textWidth > room)
  {
    const int caret = stops[end];
    // Example: room 50, textWidth 120, caret at 80 and scroll 0. The first clamp to [30, 80] gives
    // 30 and the second to [0, 70] keeps it, so textX is left - 30 and the caret sits at the right
    // edge of the room.
    line.scroll = std::clamp(in.scroll, caret - room, caret);
    line.scroll = std::clamp(line.scroll, 0, textWidth - room);
    line.textX = left - line.scroll;
  }
  else if (lineWidth > room)
  {
    // Text wider than the room, when not editing and not truncated, starts at the inset and
    // overflows to the right whatever the alignment.
    line.textX = left;
  }
  else
  {
    switch (in.alignment)
    {
      case NSRightTextAlignment: line.textX = left + room - lineWidth; break;
      // Integer division puts an odd leftover pixel on the right.
      case NSCenterTextAlignment: line.textX = left + (room - lineWidth) / 2; break;
      default: line.textX = left; break;
    }
  }

  if (in.editing)
  {
    // Caret and selection are placed only while editing.
    if (start == end)
    {
      line.caret = true;
      line.caretX = line.textX + stops[start];
    }
    else
    {
      line.selectionLeft = line.textX + stops[start];
      line.selectionRight = line.textX + stops[end];
    }
  }
  return line;
}

namespace
{
// The platform's highlight behind selected text, and its border grey.
constexpr LICE_pixel kSelection = LICE_RGBA(179, 215, 255, 255);
constexpr LICE_pixel kBorder = LICE_RGBA(128, 128, 128, 255);
// The inset in points, scaled when drawing: 2 at scale 2 gives 4 pixels.
constexpr CGFloat kInsetPoints = 2;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

LICE_pixel ToPixel(const NSColor& c)
{
  // Components are clamped to 0..1 before scaling, and 0.5 rounds to 128.
  auto byte = [](CGFloat v) { return unsigned(std::lround(std::clamp(v, CGFloat(0), CGFloat(1)) * 255)); };
  return LICE_RGBA(byte(c.redComponent()), byte(c.greenComponent()), byte(c.blueComponent()),
                   byte(c.alphaComponent()));
}

// The characters of UTF-8 text: where each starts in the bytes and in UTF-16
// units, one more entry for the end.
struct Characters
{
  std::vector<std::size_t> bytes{0};
  std::vector<std::size_t> units{0};

  explicit Characters(const std::string& utf8)
  {
    for (std::size_t i = 0; i < utf8.size();)
    {
      const unsigned char lead = static_cast<unsigned char>(utf8[i]);
      // The length of a sequence comes from the lead byte alone, and a sequence cut short is
      // capped at the string's end. Only a four-byte sequence counts two UTF-16 units, matching
      // characters() for valid UTF-8.
      const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      i = std::min(utf8.size(), i + size);
      bytes.push_back(i);
      units.push_back(units.back() + (size == 4 ? 2 : 1));
    }
  }
  std::size_t Count() const { return bytes.size() - 1; }
  // The character a UTF-16 index falls at (the second half of a pair
  // belongs to the character after it).
  std::size_t AtUnit(std::size_t unit) const
  {
    // Example: units {0, 1, 3, 4} for "a", a pair, "b". Unit 2, inside the pair, gives index 2,
    // which is "b".
    return std::size_t(std::lower_bound(units.begin(), units.end(), unit) - units.begin());
  }
};

int Advance(LICE_CachedFont& font, const char* text, int bytes)
{
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT measures without drawing, and the width of the resulting rectangle is the advance.
  font.DrawText(nullptr, text, bytes, &r, DT_CALCRECT);
  return r.right - r.left;
}

// The device pixels whose centres lie in [lo, hi).
void CentresIn(CGFloat lo, CGFloat hi, int* first, int* end)
{
  *first = int(std::ceil(lo - 0.5));
  *end = int(std::ceil(hi - 0.5));
}

NubrikPixelRect Intersection(const NubrikPixelRect& a, const NubrikPixelRect& b)
{
  const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
  // An empty overlap gets a zero width or height, never a negative one.
  return NubrikPixelRect{x, y, std::max(0, right - x), std::max(0, bottom - y)};
}
}  // namespace

LICE_CachedFont* NSTextField::GlyphFont(CGFloat scale)
{
  // The pixel height is the point size times the scale, at least 1: 13 pt at scale 2 gives 26.
  const int pixels = std::max(1, int(std::lround(mFont.pointSize() * scale)));
  // The font is cached by face name and pixel size, so repeated draws at one scale reuse the same
  // glyph cache.
  if (mGlyphFont && pixels == mGlyphPixels && mFont.fontName() == mGlyphFace)
    return mGlyphFont.get();
  mGlyphFont.reset();
  // A negative height asks for the em size, as a font's point size is.
  HFONT native = CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            mFont.fontName().UTF8String());
  // When the font cannot be made nothing is cached, and drawRect skips the text but still paints
  // the background and border.
  if (!native)
    return nullptr;
  mGlyphFont = std::make_unique<LICE_CachedFont>();
  // LICE_FONT_FLAG_OWNS_HFONT makes the cached font responsible for deleting native.
  mGlyphFont->SetFromHFont(native, LICE_FONT_FLAG_OWNS_HFONT);
  mGlyphFace = mFont.fontName();
  mGlyphPixels = pixels;
  return mGlyphFont.get();
}

void NSTextField::drawRect(NSRect)
{
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  CGContextRef port = context ? context->graphicsPort() : nullptr;
  const NubrikCGTarget target = NubrikCGContextGetTarget(port);
  // Draws nothing without a frame-backed context or with a scale that is not positive.
  if (!target.frame || !(target.scale > 0))
    return;
  NubrikFrame& frame = *target.frame;

  // The field's device pixels, and those of them this pass may change.
  int x0, x1, y0, y1;
  // Example: origin.x 10.3 and width 20 at scale 2. The centres in [10.3, 50.3) give pixels 10 to
  // 49.
  CentresIn(target.origin.x, target.origin.x + NSWidth(bounds()) * target.scale, &x0, &x1);
  // The rows run from origin.y minus the scaled height up to origin.y.
  CentresIn(target.origin.y - NSHeight(bounds()) * target.scale, target.origin.y, &y0, &y1);
  const NubrikPixelRect field{x0, y0, x1 - x0, y1 - y0};
  if (field.width <= 0 || field.height <= 0)
    return;
  std::vector<NubrikPixelRect> clips;
  NubrikCGContextClipPixels(port, &clips);
  // Each clip is cut to the field, so writing back never touches pixels outside the field.
  for (NubrikPixelRect& c : clips)
    c = Intersection(c, field);
  clips.erase(std::remove_if(clips.begin(), clips.end(), [](const auto& c) { return c.IsEmpty(); }),
              clips.end());
  if (clips.empty())
    return;

  // The field drawn in a bitmap of its own over what lies beneath it.
  LICE_MemBitmap bitmap(field.width, field.height);
  LICE_pixel* bits = bitmap.getBits();
  if (!bits)
    return;
  const int span = bitmap.getRowSpan();
  // Copies the frame pixels beneath as opaque, so a translucent background blends over them. A
  // pixel the frame does not have reads as black.
  for (int y = 0; y < field.height; ++y)
    for (int x = 0; x < field.width; ++x)
    {
      const std::uint8_t* p = frame.Pixel(field.x + x, field.y + y);
      bits[y * span + x] = p ? LICE_RGBA(p[0], p[1], p[2], 255) : LICE_RGBA(0, 0, 0, 255);
    }
  const int mode = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA;
  LICE_FillRect(&bitmap, 0, 0, field.width, field.height, ToPixel(mBackgroundColor), 1.0f, mode);

  const int onePoint = std::max(1, int(std::lround(target.scale)));
  if (LICE_CachedFont* font = GlyphFont(target.scale))
  {
    const std::string& utf8 = mText.utf8();
    const Characters chars(utf8);
    NSTextFieldLine::Input in;
    for (std::size_t i = 0; i < chars.Count(); ++i)
      in.advances.push_back(Advance(*font, utf8.data() + chars.bytes[i], int(chars.bytes[i + 1] - chars.bytes[i])));
    in.ellipsisAdvance = Advance(*font, kEllipsis, -1);
    in.width = field.width;
    in.inset = int(std::lround(kInsetPoints * target.scale));
    in.alignment = mAlignment;
    in.truncateTail = mLineBreakMode == NSLineBreakByTruncatingTail;
    in.editing = mEditing;
    // The UTF-16 selection is mapped to character indices, which is what the stops are indexed by.
    in.selectionStart = chars.AtUnit(mSelection.location);
    in.selectionEnd = chars.AtUnit(mSelection.location + mSelection.length);
    in.scroll = mScroll;
    const NSTextFieldLine line = NSTextFieldLine::LayOut(in);
    // The clamped scroll is kept, so the next draw starts from it and the text scrolls only as far
    // as the caret needs.
    mScroll = line.scroll;

    const int lineHeight = font->GetLineHeight();
    // Centred vertically, with an odd leftover row placed below the text.
    const int top = int(std::floor((field.height - lineHeight) / 2.0));
    // Text and selection are clipped to the inset. The caret is drawn after clearClip, so it stays
    // visible at the very edge.
    bitmap.setClip(LICE_Box{in.inset, 0, field.width - in.inset, field.height});
    if (line.selectionRight > line.selectionLeft)
      LICE_FillRect(&bitmap, line.selectionLeft, top, line.selectionRight - line.selectionLeft, lineHeight,
                    kSelection, 1.0f, mode);
    const LICE_pixel ink = ToPixel(mTextColor);
    // chars.bytes turns the shown character count into a byte length, so the text is cut at a
    // character boundary.
    std::string shown = utf8.substr(0, chars.bytes[line.shown]);
    if (line.ellipsis)
      shown += kEllipsis;
    if (!shown.empty())
    {
      font->SetTextColor(ink);
      RECT r{line.textX, top, line.textX, top + lineHeight};
      font->DrawText(&bitmap, shown.c_str(), int(shown.size()), &r,
                     DT_LEFT | DT_TOP | DT_NOCLIP | (LICE_GETA(ink) < 255 ? LICE_DT_USEFGALPHA : 0));
    }
    bitmap.clearClip();
    if (line.caret)
      LICE_FillRect(&bitmap, line.caretX, top, onePoint, lineHeight, ink, 1.0f, mode);
  }
  if (mBordered)
  {
    const int w = field.width, h = field.height;
    // The border is one point thick and drawn inside the field's own pixels.
    LICE_FillRect(&bitmap, 0, 0, w, onePoint, kBorder, 1.0f, mode);
    LICE_FillRect(&bitmap, 0, h - onePoint, w, onePoint, kBorder, 1.0f, mode);
    LICE_FillRect(&bitmap, 0, 0, onePoint, h, kBorder, 1.0f, mode);
    LICE_FillRect(&bitmap, w - onePoint, 0, onePoint, h, kBorder, 1.0f, mode);
  }

  // Only the clipped pixels are copied back, with alpha set to 255, since the bitmap already holds
  // what lay beneath.
  for (const NubrikPixelRect& c : clips)
    for (int y = c.y; y < c.Bottom(); ++y)
      for (int x = c.x; x < c.Right(); ++x)
      {
        std::uint8_t* p = frame.Pixel(x, y);
        if (!p)
          continue;
        // The bitmap is indexed relative to the field's origin, using the bitmap's row span.
        const LICE_pixel v = bits[(y - field.y) * span + (x - field.x)];
        p[0] = std::uint8_t(LICE_GETR(v));
        p[1] = std::uint8_t(LICE_GETG(v));
        p[2] = std::uint8_t(LICE_GETB(v));
        p[3] = 255;
      }
}
