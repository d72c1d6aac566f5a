#pragma once

// An editable one-line text field. Becoming first responder starts an edit
// with the whole text selected, so that typing replaces it; every change
// typed is first judged by the formatter (when one is set); the
// return key, or losing first responder (removal from the window included),
// ends the edit: the formatter must accept the text as an object, then the
// delegate hears controlTextDidEndEditing.
//
// The field draws itself as the platform's does, at the window's device
// pixels, with the imaging kit's text: its background, then one line of text
// in its font, colour and alignment, centred vertically and clipped to the
// field less a two-point inset at either end. A line too long ends in an
// ellipsis under NSLineBreakByTruncatingTail and is cut off under any other
// mode, except while editing: then it scrolls to keep the insertion point in
// view, the selection is a light blue highlight behind its characters and an
// empty selection a one-point insertion point in the text colour (steady: the
// display is deterministic). A bordered field has a one-point grey border;
// no focus ring is drawn. Whatever changes what it shows marks it for
// display, and leaving its superview marks the place it covered there. Main
// thread only.

#include "platform/cocoa/NSColor.h"
#include "platform/cocoa/NSFont.h"
#include "platform/cocoa/NSFormatter.h"
#include "platform/cocoa/NSView.h"

#include <cstddef>
#include <memory>
#include <vector>

class LICE_CachedFont;
class NSTextField;

typedef NSUInteger NSTextAlignment;
enum : NSTextAlignment
{
  NSLeftTextAlignment = 0,
  NSRightTextAlignment = 1,
  NSCenterTextAlignment = 2,
  NSJustifiedTextAlignment = 3,
  NSNaturalTextAlignment = 4,
};

typedef NSUInteger NSLineBreakMode;
enum : NSLineBreakMode
{
  NSLineBreakByWordWrapping = 0,
  NSLineBreakByCharWrapping,
  NSLineBreakByClipping,
  NSLineBreakByTruncatingHead,
  NSLineBreakByTruncatingTail,
  NSLineBreakByTruncatingMiddle,
};

typedef NSUInteger NSFocusRingType;
enum : NSFocusRingType
{
  NSFocusRingTypeDefault = 0,
  NSFocusRingTypeNone = 1,
  NSFocusRingTypeExterior = 2,
};

class NSTextFieldDelegate
{
public:
  virtual ~NSTextFieldDelegate() = default;
  virtual void controlTextDidEndEditing(NSTextField* field) = 0;
};

// One line of a field's text laid out across the field, in device pixels
// from its left edge, from the glyphs' advances: the geometry its drawing
// only reads.
struct NSTextFieldLine
{
  struct Input
  {
    std::vector<int> advances;  // one per character (code point)
    int ellipsisAdvance = 0;
    int width = 0;  // the field's
    int inset = 0;  // kept clear of text at either end
    NSTextAlignment alignment = NSNaturalTextAlignment;
    // Not editing, a line too long ends in an ellipsis rather than being cut.
    bool truncateTail = false;
    bool editing = false;
    // In characters; an empty one is the insertion point.
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;
    // How far the line was scrolled when last laid out.
    int scroll = 0;
  };

  // Left, natural and justified lines start at the inset, right ones end
  // width - inset from the left, centred ones share the room left over
  // (rounded down); a line too long starts at the inset whatever the
  // alignment. While editing, such a line scrolls as little as keeps the
  // insertion point (the selection's end) between the inset and
  // width - inset, and never past either end of the text.
  static NSTextFieldLine LayOut(const Input& in);

  int textX = 0;  // where the pen starts
  std::size_t shown = 0;  // characters drawn
  bool ellipsis = false;  // drawn after them
  int scroll = 0;
  bool caret = false;  // only while editing with an empty selection
  int caretX = 0;
  int selectionLeft = 0;  // selectionLeft == selectionRight: none
  int selectionRight = 0;
};

class NSTextField : public NSView
{
public:
  explicit NSTextField(NSRect frame);
  ~NSTextField() override;

  const NSString& stringValue() const { return mText; }
  // The insertion point goes to the end of text.
  void setStringValue(const NSString& text);
  // Selects the whole text.
  void selectText();
  const NSFont& font() const { return mFont; }
  void setFont(const NSFont& font);
  NSTextAlignment alignment() const { return mAlignment; }
  void setAlignment(NSTextAlignment alignment);
  NSFormatter* formatter() const { return mFormatter.get(); }
  void setFormatter(std::shared_ptr<NSFormatter> formatter) { mFormatter = std::move(formatter); }
  NSLineBreakMode lineBreakMode() const { return mLineBreakMode; }
  void setLineBreakMode(NSLineBreakMode mode);
  bool allowsEditingTextAttributes() const { return mAllowsAttributes; }
  void setAllowsEditingTextAttributes(bool allows) { mAllowsAttributes = allows; }
  const NSColor& textColor() const { return mTextColor; }
  void setTextColor(const NSColor& color);
  const NSColor& backgroundColor() const { return mBackgroundColor; }
  void setBackgroundColor(const NSColor& color);
  bool isBordered() const { return mBordered; }
  void setBordered(bool bordered);
  NSFocusRingType focusRingType() const { return mFocusRing; }
  void setFocusRingType(NSFocusRingType type) { mFocusRing = type; }
  bool isEditable() const { return mEditable; }
  void setEditable(bool editable) { mEditable = editable; }
  // Not owned.
  NSTextFieldDelegate* delegate() const { return mDelegate; }
  void setDelegate(NSTextFieldDelegate* delegate) { mDelegate = delegate; }

  void drawRect(NSRect dirtyRect) override;
  // Where the background covers what lies beneath.
  bool isOpaque() override;
  // The superview shows again where the field was.
  void removeFromSuperview() override;

  bool acceptsFirstResponder() override { return mEditable; }
  bool becomeFirstResponder() override;
  // Ends an edit; refused when the formatter rejects the text.
  bool resignFirstResponder() override;
  // While editing: return or enter ends the edit; a printable character
  // replaces the selection or goes in at the insertion point; delete removes
  // the selection or the character before the insertion point; left and
  // right end the selection at its start or end or move the insertion point
  // by one character, up and down move it to the start or the end; other
  // function keys are taken and do nothing. Not editing: passed on.
  void keyDown(const NSEvent& event) override;

  // Stand-in hooks for the host and tests.
  bool isEditing() const { return mEditing; }
  // The selection in UTF-16 units; length 0 is the insertion point.
  NSRange selectedRange() const { return mSelection; }
  // Types text character by character as keys would; the number of
  // characters the formatter let in. Nothing while not editing.
  NSUInteger typeText(const NSString& text);
  // Ends the edit as the return key does; false when not editing or when the
  // formatter rejects the text (the edit goes on).
  bool commitEditing();

private:
  // Marks what shows the field for display: the field, or the place it
  // covers in its superview when its background lets that show through (the
  // field alone would blend over its own last picture).
  void Redisplay();
  // The glyph font for the font at scale device pixels per point.
  LICE_CachedFont* GlyphFont(CGFloat scale);
  // Takes units as the new text, the insertion point at caret, when the
  // formatter lets it; false when refused.
  bool TryEdit(const std::u16string& units, NSUInteger caret);
  // False when the character is not typed or the formatter refuses it.
  bool Type(unichar c);
  void DeleteBackward();
  void MoveInsertionPoint(unichar key);

  NSString mText;
  NSRange mSelection{0, 0};
  NSFont mFont = NSFont::systemFontOfSize(13);
  NSTextAlignment mAlignment = NSNaturalTextAlignment;
  std::shared_ptr<NSFormatter> mFormatter;
  NSLineBreakMode mLineBreakMode = NSLineBreakByClipping;
  bool mAllowsAttributes = false;
  NSColor mTextColor = NSColor::blackColor();
  NSColor mBackgroundColor = NSColor::whiteColor();
  bool mBordered = true;
  NSFocusRingType mFocusRing = NSFocusRingTypeDefault;
  bool mEditable = true;
  NSTextFieldDelegate* mDelegate = nullptr;
  bool mEditing = false;
  int mScroll = 0;  // device pixels, as last drawn
  std::unique_ptr<LICE_CachedFont> mGlyphFont;
  NSString mGlyphFace;
  int mGlyphPixels = 0;
};
