#include "platform/cocoa/NSTextField.h"

#include "platform/cocoa/NSEvent.h"

namespace
{
constexpr unichar kEnter = 0x03;
constexpr unichar kBackspace = 0x08;
constexpr unichar kDelete = 0x7F;

bool IsFunctionKey(unichar c) { return c >= 0xF700 && c <= 0xF8FF; }
bool IsControl(unichar c) { return c < 0x20 || c == kDelete; }

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

NSTextField::NSTextField(NSRect frame) : NSView(frame) {}

void NSTextField::setStringValue(const NSString& text)
{
  mText = text;
  mSelection = NSRange{mText.length(), 0};
}

void NSTextField::selectText()
{
  mSelection = NSRange{0, mText.length()};
}

bool NSTextField::becomeFirstResponder()
{
  mEditing = mEditable;
  if (mEditing)
    selectText();
  return mEditable;
}

bool NSTextField::resignFirstResponder()
{
  // The delegate may remove this field; it must outlive the call.
  const auto self = weak_from_this().lock();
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
    if (!mFormatter->getObjectValue(&object, mText, &error))
      return false;
    if (const NSString* shown = mFormatter->stringForObjectValue(object.get()))
      mText = *shown;
  }
  mEditing = false;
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
  return true;
}

bool NSTextField::Type(unichar c)
{
  if (IsControl(c) || IsFunctionKey(c))
    return false;
  std::u16string units = mText.characters();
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
}

NSUInteger NSTextField::typeText(const NSString& text)
{
  NSUInteger taken = 0;
  if (!mEditing)
    return taken;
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
