/*
 * Reads key events and moves the keyboard focus for the X side's dialogs. Read turns a key event
 * into its keysym and UTF-8 text. The focus calls hold back X errors while the target window may
 * be gone.
 */
#include "platform/x11/NubrikX11TextInput.h"

#include "platform/x11/NubrikX11QuietErrors.h"

#include <X11/Xutil.h>

NubrikX11TextInput::Typed NubrikX11TextInput::Read(XKeyEvent& event)
{
  Typed typed;
  char latin1[32];
  const int n = XLookupString(&event, latin1, sizeof latin1, &typed.keysym, nullptr);
  for (int i = 0; i < n; ++i)
  {
    // XLookupString gives Latin-1 bytes, and each byte is its own code point. So a byte from 0x80
    // up becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
    const unsigned char c = static_cast<unsigned char>(latin1[i]);
    if (c < 0x80)
      typed.text += char(c);
    else
    {
      typed.text += char(0xC0 | (c >> 6));
      typed.text += char(0x80 | (c & 0x3F));
    }
  }
  return typed;
}

void NubrikX11TextInput::TakeFocus(Display* display, ::Window window)
{
  const NubrikX11QuietErrors quiet(display);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
}

void NubrikX11TextInput::ReturnFocus(Display* display, ::Window window)
{
  if (window == None)
    return;
  // The window may be gone with a host's, or not viewable.
  const NubrikX11QuietErrors quiet(display);
  XWindowAttributes a{};
  // Setting the focus on a window that is not viewable is an X error, so such a window is skipped.
  if (XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable)
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
}
