#pragma once

// An editable one-line text field. Becoming first responder starts an edit
// with the whole text selected, so that typing replaces it; every change
// typed is first judged by the formatter (when one is set); the
// return key, or losing first responder (removal from the window included),
// ends the edit: the formatter must accept the text as an object, then the
// delegate hears controlTextDidEndEditing. The headless display draws no
// text, so a field shows nothing.

#include "platform/cocoa/NSColor.h"
#include "platform/cocoa/NSFont.h"
#include "platform/cocoa/NSFormatter.h"
#include "platform/cocoa/NSView.h"

#include <memory>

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

class NSTextField : public NSView
{
public:
  explicit NSTextField(NSRect frame);

  const NSString& stringValue() const { return mText; }
  // The insertion point goes to the end of text.
  void setStringValue(const NSString& text);
  // Selects the whole text.
  void selectText();
  const NSFont& font() const { return mFont; }
  void setFont(const NSFont& font) { mFont = font; }
  NSTextAlignment alignment() const { return mAlignment; }
  void setAlignment(NSTextAlignment alignment) { mAlignment = alignment; }
  NSFormatter* formatter() const { return mFormatter.get(); }
  void setFormatter(std::shared_ptr<NSFormatter> formatter) { mFormatter = std::move(formatter); }
  NSLineBreakMode lineBreakMode() const { return mLineBreakMode; }
  void setLineBreakMode(NSLineBreakMode mode) { mLineBreakMode = mode; }
  bool allowsEditingTextAttributes() const { return mAllowsAttributes; }
  void setAllowsEditingTextAttributes(bool allows) { mAllowsAttributes = allows; }
  const NSColor& textColor() const { return mTextColor; }
  void setTextColor(const NSColor& color) { mTextColor = color; }
  const NSColor& backgroundColor() const { return mBackgroundColor; }
  void setBackgroundColor(const NSColor& color) { mBackgroundColor = color; }
  bool isBordered() const { return mBordered; }
  void setBordered(bool bordered) { mBordered = bordered; }
  NSFocusRingType focusRingType() const { return mFocusRing; }
  void setFocusRingType(NSFocusRingType type) { mFocusRing = type; }
  bool isEditable() const { return mEditable; }
  void setEditable(bool editable) { mEditable = editable; }
  // Not owned.
  NSTextFieldDelegate* delegate() const { return mDelegate; }
  void setDelegate(NSTextFieldDelegate* delegate) { mDelegate = delegate; }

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
};
