#pragma once

// An input event as the window server hands it to a window: made by the host
// or a test and passed to NSWindow::sendEvent.

#include "platform/cocoa/NSGeometry.h"
#include "platform/cocoa/NSString.h"

typedef NSUInteger NSEventType;
enum : NSEventType
{
  NSLeftMouseDown = 1,
  NSLeftMouseUp = 2,
  NSRightMouseDown = 3,
  NSRightMouseUp = 4,
  NSMouseMoved = 5,
  NSLeftMouseDragged = 6,
  NSRightMouseDragged = 7,
  NSKeyDown = 10,
  NSKeyUp = 11,
  NSApplicationDefined = 15,
  NSScrollWheel = 22,
};

typedef NSUInteger NSEventModifierFlags;
enum : NSEventModifierFlags
{
  NSShiftKeyMask = 1u << 17,
  NSControlKeyMask = 1u << 18,
  NSAlternateKeyMask = 1u << 19,
  NSCommandKeyMask = 1u << 20,
};

// The characters of the function keys (private-use area).
enum : unichar
{
  NSUpArrowFunctionKey = 0xF700,
  NSDownArrowFunctionKey = 0xF701,
  NSLeftArrowFunctionKey = 0xF702,
  NSRightArrowFunctionKey = 0xF703,
};

// Virtual key codes of the keys the editor tells apart by code.
enum : unsigned short
{
  kVK_Return = 36,
  kVK_Tab = 48,
  kVK_Space = 49,
  kVK_Delete = 51,
  kVK_Escape = 53,
  kVK_LeftArrow = 123,
  kVK_RightArrow = 124,
  kVK_DownArrow = 125,
  kVK_UpArrow = 126,
};
// Stand-in: the code of a key nothing tells apart by code.
constexpr unsigned short kNubrikOtherKeyCode = 0xFFFF;

class NSEvent
{
public:
  // location in the window's coordinates (points, origin bottom left).
  static NSEvent mouseEventWithType(NSEventType type, NSPoint location, NSEventModifierFlags flags,
                                    NSInteger windowNumber, NSInteger clickCount);
  static NSEvent keyEventWithType(NSEventType type, NSPoint location, NSEventModifierFlags flags,
                                  NSInteger windowNumber, const NSString& characters,
                                  const NSString& charactersIgnoringModifiers, unsigned short keyCode);
  static NSEvent scrollWheelEvent(NSPoint location, NSEventModifierFlags flags, NSInteger windowNumber,
                                  CGFloat deltaX, CGFloat deltaY);
  static NSEvent otherEventWithType(NSEventType type, NSPoint location, NSEventModifierFlags flags,
                                    NSInteger windowNumber);

  // Stand-in: a key press as the keyboard makes it: the one character, with
  // and without modifiers, and the key code that goes with it
  // (keyCodeForCharacter).
  static NSEvent keyEventForCharacter(NSEventType type, unichar character, NSEventModifierFlags flags = 0,
                                      NSInteger windowNumber = 0);
  // The arrows' private-use characters 126 / 125 / 123 / 124, space 49,
  // return 36, tab 48, delete (0x7F) 51, escape 53; kNubrikOtherKeyCode else.
  static unsigned short keyCodeForCharacter(unichar character);

  // Where the cursor is, in screen coordinates (origin bottom left).
  static NSPoint mouseLocation();

  NSEventType type() const { return mType; }
  NSPoint locationInWindow() const { return mLocation; }
  NSEventModifierFlags modifierFlags() const { return mFlags; }
  NSInteger windowNumber() const { return mWindowNumber; }
  NSInteger clickCount() const { return mClickCount; }
  CGFloat deltaX() const { return mDeltaX; }
  CGFloat deltaY() const { return mDeltaY; }
  unsigned short keyCode() const { return mKeyCode; }
  const NSString& characters() const { return mCharacters; }
  const NSString& charactersIgnoringModifiers() const { return mCharactersIgnoringModifiers; }
  double timestamp() const { return mTimestamp; }

private:
  NSEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, NSInteger windowNumber);

  NSEventType mType;
  NSPoint mLocation;
  NSEventModifierFlags mFlags;
  NSInteger mWindowNumber;
  NSInteger mClickCount = 0;
  CGFloat mDeltaX = 0;
  CGFloat mDeltaY = 0;
  unsigned short mKeyCode = 0;
  NSString mCharacters;
  NSString mCharactersIgnoringModifiers;
  double mTimestamp;
};
