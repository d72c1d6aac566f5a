#pragma once

// How a PC keyboard and mouse reach the editor, which knows the keys and the
// one-button habits of another platform: which PC key holds which of its
// modifiers (Command, Shift, Option, Control), and what each mouse button
// does. One table, so that every gesture the editor has stays reachable.

#include "platform/cocoa/NSEvent.h"

#include <X11/X.h>

#include <string>

class NubrikX11InputMap
{
public:
  // What an X pointer button does.
  struct Button
  {
    enum Kind
    {
      kNone,
      kLeft,   // left-button events, with `adds` held too
      kRight,  // right-button events
      kWheel,  // one wheel step of (deltaX, deltaY) on the press
    };
    Kind kind = kNone;
    NSEventModifierFlags adds = 0;
    int deltaX = 0;
    int deltaY = 0;
  };

  // The flag a key held down gives (0 for a key that is no modifier of the
  // editor's).
  static NSEventModifierFlags FlagOfKeysym(KeySym keysym);
  static Button ButtonOf(unsigned int button);

  // The table as Markdown rows, for the user's documentation.
  static std::string Describe();
};
