/*
 * Builds events through one private constructor, which stamps each event with the current time.
 * Each factory then fills only the fields its kind uses and leaves the rest at their zero
 * defaults. keyEventForCharacter turns one character into a key event: that character is both its
 * text with modifiers and its text without, and its code comes from keyCodeForCharacter.
 * mouseLocation turns the cursor position into screen coordinates with the origin at the bottom
 * left.
 */
#include "platform/cocoa/NSEvent.h"

#include "platform/cocoa/CGDisplay.h"
#include "platform/cocoa/NSDate.h"
#include "platform/cocoa/NSScreen.h"

NSEvent::NSEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, NSInteger windowNumber) :
    mType(type),
    mLocation(location),
    mFlags(flags),
    mWindowNumber(windowNumber),
    mTimestamp(NSDate::date().timeIntervalSinceReferenceDate())
{
}

NSEvent NSEvent::mouseEventWithType(NSEventType type, NSPoint location, NSEventModifierFlags flags,
                                    NSInteger windowNumber, NSInteger clickCount)
{
  NSEvent e(type, location, flags, windowNumber);
  e.mClickCount = clickCount;
  return e;
}

NSEvent NSEvent::keyEventWithType(NSEventType type, NSPoint location, NSEventModifierFlags flags,
                                  NSInteger windowNumber, const NSString& characters,
                                  const NSString& charactersIgnoringModifiers, unsigned short keyCode)
{
  NSEvent e(type, location, flags, windowNumber);
  e.mCharacters = characters;
  e.mCharactersIgnoringModifiers = charactersIgnoringModifiers;
  e.mKeyCode = keyCode;
  return e;
}

NSEvent NSEvent::scrollWheelEvent(NSPoint location, NSEventModifierFlags flags, NSInteger windowNumber,
                                  CGFloat deltaX, CGFloat deltaY)
{
  // The type is always NSScrollWheel, and the deltas are stored as given with no change of sign.
  NSEvent e(NSScrollWheel, location, flags, windowNumber);
  e.mDeltaX = deltaX;
  e.mDeltaY = deltaY;
  return e;
}

NSEvent NSEvent::otherEventWithType(NSEventType type, NSPoint location, NSEventModifierFlags flags,
                                    NSInteger windowNumber)
{
  // Only the common fields are set; click count, deltas, key code and both texts keep their
  // defaults.
  return NSEvent(type, location, flags, windowNumber);
}

unsigned short NSEvent::keyCodeForCharacter(unichar character)
{
  // Letters, digits and any other character not listed all map to kNubrikOtherKeyCode.
  switch (character)
  {
    case NSUpArrowFunctionKey:
      return kVK_UpArrow;
    case NSDownArrowFunctionKey:
      return kVK_DownArrow;
    case NSLeftArrowFunctionKey:
      return kVK_LeftArrow;
    case NSRightArrowFunctionKey:
      return kVK_RightArrow;
    case ' ':
      return kVK_Space;
    case '\r':
      return kVK_Return;
    case '\t':
      return kVK_Tab;
    case 0x7F:
      return kVK_Delete;
    case 0x1B:
      return kVK_Escape;
    default:
      return kNubrikOtherKeyCode;
  }
}

NSEvent NSEvent::keyEventForCharacter(NSEventType type, unichar character, NSEventModifierFlags flags,
                                      NSInteger windowNumber)
{
  const NSString text = NSString::stringWithCharacters(&character, 1);
  // The location is the zero point. Both texts are the same one-character string, so modifiers
  // never change charactersIgnoringModifiers here.
  return keyEventWithType(type, NSPoint{}, flags, windowNumber, text, text, keyCodeForCharacter(character));
}

NSPoint NSEvent::mouseLocation()
{
  const CGPoint p = NubrikCursorPosition();
  // Flips y against the main display's pixel height: a cursor at y 100 on a display 900 pixels
  // high becomes y 800.
  return NSMakePoint(p.x, CGFloat(CGDisplayPixelsHigh(CGMainDisplayID())) - p.y);
}
