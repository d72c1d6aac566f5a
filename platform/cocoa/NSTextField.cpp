#include "platform/cocoa/NSTextField.h"

#include "platform/cocoa/NSEvent.h"

namespace
{
constexpr unichar kEnter = 0x03;
constexpr unichar kBackspace = 0x08;
constexpr unichar kDelete = 0x7F;

bool IsFunctionKey(unichar c) { return c >= 0xF700 && c <= 0xF8FF; }
bool IsControl(unichar c) { return c < 0x20 || c == kDelete; }
}  // namespace

NSTextField::NSTextField(NSRect frame) : NSView(frame) {}

bool NSTextField::becomeFirstResponder()
{
  mEditing = mEditable;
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

bool NSTextField::TryEdit(const NSString& candidate)
{
  if (mFormatter)
  {
    NSString offered;
    NSString error;
    if (!mFormatter->isPartialStringValid(candidate, &offered, &error))
    {
      if (offered.length() == 0)
        return false;
      mText = offered;
      return true;
    }
  }
  mText = candidate;
  return true;
}

void NSTextField::Type(unichar c)
{
  if (IsControl(c) || IsFunctionKey(c))
    return;
  TryEdit(mText.stringByAppendingString(NSString::stringWithCharacters(&c, 1)));
}

void NSTextField::DeleteBackward()
{
  std::u16string units = mText.characters();
  if (units.empty())
    return;
  units.pop_back();
  if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF)
    units.pop_back();
  TryEdit(NSString::stringWithCharacters(reinterpret_cast<const unichar*>(units.data()), units.size()));
}

NSUInteger NSTextField::typeText(const NSString& text)
{
  NSUInteger taken = 0;
  if (!mEditing)
    return taken;
  for (const char16_t c : text.characters())
  {
    const NSString before = mText;
    Type(c);
    if (mText != before)
      ++taken;
  }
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
    else
      Type(c);
  }
}
