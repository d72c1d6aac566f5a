/*
 * Marks a window as a tooltip through _NET_WM_WINDOW_TYPE, WM_CLASS and WM_NAME, and tests any
 * window for that type. The constructor interns both atoms once, and Set writes them onto a
 * window. Is looks the atoms up afresh on the display it is given.
 */
#include "platform/x11/NubrikX11TooltipMark.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace
{
constexpr char kWindowType[] = "_NET_WM_WINDOW_TYPE";
constexpr char kTooltipType[] = "_NET_WM_WINDOW_TYPE_TOOLTIP";
}  // namespace

NubrikX11TooltipMark::NubrikX11TooltipMark(Display* display) : mDisplay(display), mWindowType(None), mTooltipType(None)
{
  char* names[] = {const_cast<char*>(kWindowType), const_cast<char*>(kTooltipType)};
  Atom atoms[2] = {None, None};
  // The atoms are interned with creation allowed. If the call fails, both stay None and Set writes
  // only the class and the name.
  if (XInternAtoms(mDisplay, names, 2, False, atoms))
  {
    mWindowType = atoms[0];
    mTooltipType = atoms[1];
  }
}

void NubrikX11TooltipMark::Set(::Window window) const
{
  if (mWindowType != None)
    XChangeProperty(mDisplay, window, mWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&mTooltipType), 1);
  // XClassHint takes non-const char pointers, so the constants are copied into writable arrays,
  // terminators included.
  char name[sizeof kName];
  char className[sizeof kClass];
  std::copy(kName, kName + sizeof kName, name);
  std::copy(kClass, kClass + sizeof kClass, className);
  XClassHint hint{name, className};
  XSetClassHint(mDisplay, window, &hint);
  XStoreName(mDisplay, window, kName);
}

bool NubrikX11TooltipMark::Is(Display* display, ::Window window)
{
  // The atoms are looked up without being created. If either one does not exist on the server yet,
  // no window can carry the type, so the answer is false without reading any property.
  const Atom type = XInternAtom(display, kWindowType, True);
  const Atom tooltip = XInternAtom(display, kTooltipType, True);
  if (type == None || tooltip == None)
    return false;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool is = false;
  // Reads up to 16 atoms of the type list without deleting it. data is set only when the property
  // exists.
  if (XGetWindowProperty(display, window, type, 0, 16, False, XA_ATOM, &actual, &format, &count, &after, &data) ==
          Success &&
      data)
  {
    // A property of any other type or format counts as not a tooltip.
    if (actual == XA_ATOM && format == 32)
    {
      // Format 32 arrives as longs, whatever their width.
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count && !is; ++i)
        is = atoms[i] == tooltip;
    }
    XFree(data);
  }
  return is;
}
