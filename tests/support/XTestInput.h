#pragma once

// A user at an X server's keyboard and mouse: input made through XTest on a
// connection of its own, as the server's devices would make it. Positions
// are on the root window. Each call is sent and processed by the server
// before it returns (its events may still be on their way to clients). No
// test framework.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>
#include <string>
#include <vector>

class XTestInput
{
public:
  explicit XTestInput(const std::string& displayName) : mDisplay(XOpenDisplay(displayName.c_str()))
  {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!mDisplay || !XTestQueryExtension(mDisplay, &event, &error, &major, &minor))
    {
      if (mDisplay)
        XCloseDisplay(mDisplay);
      throw std::runtime_error("no XTest on " + displayName);
    }
  }
  ~XTestInput()
  {
    // Nothing stays held for whoever comes next.
    for (const unsigned int button : std::vector<unsigned int>(mHeldButtons))
      Button(button, false);
    for (const KeySym key : std::vector<KeySym>(mHeldKeys))
      Key(key, false);
    XCloseDisplay(mDisplay);
  }
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  Display* XDisplay() const { return mDisplay; }

  void MoveTo(int x, int y, unsigned long delayMs = 0)
  {
    XTestFakeMotionEvent(mDisplay, -1, x, y, delayMs);
    XSync(mDisplay, False);
  }
  // delayMs: how long the server waits first, which its event times show.
  void Button(unsigned int button, bool press, unsigned long delayMs = 0)
  {
    XTestFakeButtonEvent(mDisplay, button, press ? True : False, delayMs);
    XSync(mDisplay, False);
    Track(mHeldButtons, button, press);
  }
  void Click(unsigned int button, unsigned long delayMs = 0)
  {
    Button(button, true, delayMs);
    Button(button, false);
  }
  void Key(KeySym keysym, bool press)
  {
    const KeyCode code = XKeysymToKeycode(mDisplay, keysym);
    if (code == 0)
      throw std::runtime_error("no key for keysym " + std::to_string(keysym));
    XTestFakeKeyEvent(mDisplay, code, press ? True : False, 0);
    XSync(mDisplay, False);
    Track(mHeldKeys, keysym, press);
  }
  void Tap(KeySym keysym)
  {
    Key(keysym, true);
    Key(keysym, false);
  }
  // Printable ASCII as a US keyboard types it, Shift held where it takes it.
  void Type(const std::string& text)
  {
    for (const char c : text)
    {
      const KeySym keysym = KeysymOf(c);
      const KeyCode code = XKeysymToKeycode(mDisplay, keysym);
      const bool shifted = code != 0 && FirstLevelKeysym(code) != keysym;
      if (shifted)
        Key(XK_Shift_L, true);
      Tap(keysym);
      if (shifted)
        Key(XK_Shift_L, false);
    }
  }

private:
  static KeySym KeysymOf(char c)
  {
    const char name[2] = {c, '\0'};
    static const struct
    {
      char c;
      KeySym keysym;
    } kPunctuation[] = {{' ', XK_space}, {'.', XK_period}, {',', XK_comma}, {'-', XK_minus},
                        {'+', XK_plus},  {'%', XK_percent}, {'/', XK_slash}};
    for (const auto& p : kPunctuation)
      if (p.c == c)
        return p.keysym;
    const KeySym keysym = XStringToKeysym(name);
    if (keysym == NoSymbol)
      throw std::runtime_error(std::string("no keysym for '") + c + "'");
    return keysym;
  }

  // The keysym of a key without Shift.
  KeySym FirstLevelKeysym(KeyCode code) const
  {
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(mDisplay, code, 1, &perCode);
    const KeySym k = syms && perCode > 0 ? syms[0] : NoSymbol;
    if (syms)
      XFree(syms);
    return k;
  }

  template <class T>
  static void Track(std::vector<T>& held, T what, bool press)
  {
    if (press)
      held.push_back(what);
    else
      for (auto it = held.begin(); it != held.end(); ++it)
        if (*it == what)
        {
          held.erase(it);
          break;
        }
  }

  Display* mDisplay;
  std::vector<unsigned int> mHeldButtons;
  std::vector<KeySym> mHeldKeys;
};
