/*
 * Wraps an Xlib connection for the windows registered with it. Construction reads which X modifier
 * bits carry the editor's modifier flags, probes MIT-SHM with a real round trip and opens an input
 * method. Windows register through AddWindow and RemoveWindow, and Pump routes each queued event
 * to the registered window whose XID it names. An owned connection is drained completely and
 * closed on destruction; a wrapped one only loses its own windows' events and stays open.
 */
#include "platform/x11/NubrikX11Display.h"

#include "platform/x11/NubrikX11InputMap.h"
#include "platform/x11/NubrikX11QuietErrors.h"
#include "platform/x11/NubrikX11Window.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

NubrikX11Display::NubrikX11Display(Display* display, bool owned) : mDisplay(display), mOwned(owned)
{
  ReadModifierMasks();
  mHasShm = ProbeShm();
  // No input method (no locale support, no server) leaves plain key lookup.
  mInputMethod = XOpenIM(mDisplay, nullptr, nullptr, nullptr);
}

std::unique_ptr<NubrikX11Display> NubrikX11Display::Open(const std::string& name)
{
  // An empty name passes null, which Xlib resolves from $DISPLAY.
  Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (!display)
    return nullptr;
  NubrikX11QuietErrors::DropWindowGoneErrors(display);
  return std::unique_ptr<NubrikX11Display>(new NubrikX11Display(display, true));
}

std::unique_ptr<NubrikX11Display> NubrikX11Display::Wrap(Display* display)
{
  if (!display)
    return nullptr;
  return std::unique_ptr<NubrikX11Display>(new NubrikX11Display(display, false));
}

NubrikX11Display::~NubrikX11Display()
{
  if (mInputMethod)
    XCloseIM(mInputMethod);
  if (mOwned)
    XCloseDisplay(mDisplay);
}

int NubrikX11Display::Fd() const { return ConnectionNumber(mDisplay); }

void NubrikX11Display::ReadModifierMasks()
{
  mCarriers.clear();
  XModifierKeymap* map = XGetModifierMapping(mDisplay);
  if (!map)
    return;
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(mDisplay, &minCode, &maxCode);
  // X has eight modifier bits: Shift, Lock, Control and Mod1 to Mod5. Each bit's flags are the
  // union of FlagOfKeysym over every keysym of every keycode bound to it, and zero entries are
  // unused slots. Several bits may carry one flag.
  for (int index = 0; index < 8; ++index)
  {
    NSEventModifierFlags flags = 0;
    for (int k = 0; k < map->max_keypermod; ++k)
    {
      const KeyCode code = map->modifiermap[index * map->max_keypermod + k];
      if (code == 0 || code < minCode || code > maxCode)
        continue;
      int perCode = 0;
      KeySym* syms = XGetKeyboardMapping(mDisplay, code, 1, &perCode);
      if (!syms)
        continue;
      for (int s = 0; s < perCode; ++s)
        flags |= NubrikX11InputMap::FlagOfKeysym(syms[s]);
      XFree(syms);
    }
    if (flags)
      mCarriers.push_back(Carrier{1u << index, flags});
  }
  XFreeModifiermap(map);
}

NSEventModifierFlags NubrikX11Display::FlagsOfState(unsigned int state) const
{
  NSEventModifierFlags flags = 0;
  for (const Carrier& c : mCarriers)
    if (state & c.mask)
      flags |= c.flag;
  return flags;
}

unsigned int NubrikX11Display::CarrierMask(NSEventModifierFlags flags) const
{
  unsigned int mask = 0;
  for (const Carrier& c : mCarriers)
    if (c.flag & flags)
      mask |= c.mask;
  return mask;
}

bool NubrikX11Display::ProbeShm()
{
  if (!XShmQueryExtension(mDisplay))
    return false;
  const int screen = DefaultScreen(mDisplay);
  XVisualInfo visual{};
  if (!XMatchVisualInfo(mDisplay, screen, 24, TrueColor, &visual))
    return false;
  XShmSegmentInfo segment{};
  // A 1x1 image needs a segment of just one row, bytes_per_line long.
  XImage* image = XShmCreateImage(mDisplay, visual.visual, 24, ZPixmap, nullptr, &segment, 1, 1);
  if (!image)
    return false;
  bool works = false;
  segment.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line), IPC_CREAT | 0600);
  if (segment.shmid >= 0)
  {
    void* memory = shmat(segment.shmid, nullptr, 0);
    if (memory != reinterpret_cast<void*>(-1))
    {
      segment.shmaddr = image->data = static_cast<char*>(memory);
      segment.readOnly = False;
      // The segment is zeroed so the read-back shows only what the server wrote; the colour is
      // masked to the visual's bits so it can come back unchanged.
      std::memset(image->data, 0, std::size_t(image->bytes_per_line));
      // The server paints a pixel into the segment: only a server that
      // attached it can.
      const unsigned long painted = (visual.red_mask | visual.green_mask | visual.blue_mask) & 0x5AA55Aul;
      const Pixmap pixmap = XCreatePixmap(mDisplay, RootWindow(mDisplay, screen), 1, 1, 24);
      const GC gc = XCreateGC(mDisplay, pixmap, 0, nullptr);
      XSetForeground(mDisplay, gc, painted);
      XFillRectangle(mDisplay, pixmap, gc, 0, 0, 1, 1);
      {
        const NubrikX11QuietErrors quiet(mDisplay);
        if (XShmAttach(mDisplay, &segment))
        {
          works = XShmGetImage(mDisplay, pixmap, image, 0, 0, AllPlanes) && XGetPixel(image, 0, 0) == painted;
          XShmDetach(mDisplay, &segment);
        }
      }
      XFreeGC(mDisplay, gc);
      XFreePixmap(mDisplay, pixmap);
      shmdt(memory);
    }
    // Marking the segment for removal after detaching frees it once no process is attached.
    shmctl(segment.shmid, IPC_RMID, nullptr);
  }
  // Cleared so XDestroyImage does not try to free the shared segment as if it were heap memory.
  image->data = nullptr;
  XDestroyImage(image);
  return works;
}

void NubrikX11Display::AddWindow(NubrikX11Window* window) { mWindows.push_back(window); }

void NubrikX11Display::RemoveWindow(NubrikX11Window* window)
{
  mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), window), mWindows.end());
}

NubrikX11Window* NubrikX11Display::WindowOf(Window window) const
{
  for (NubrikX11Window* w : mWindows)
    if (w->XWindow() == window)
      return w;
  return nullptr;
}

Bool NubrikX11Display::IsOurs(Display*, XEvent* event, XPointer self)
{
  return reinterpret_cast<const NubrikX11Display*>(self)->WindowOf(event->xany.window) != nullptr;
}

int NubrikX11Display::Pump()
{
  int handed = 0;
  XEvent event;
  for (;;)
  {
    // An owned connection takes every event, reading from the server as needed; a wrapped one
    // takes only queued events for registered windows and leaves the rest in order for its owner.
    if (mOwned)
    {
      if (XPending(mDisplay) == 0)
        break;
      XNextEvent(mDisplay, &event);
    }
    else if (!XCheckIfEvent(mDisplay, &event, &IsOurs, reinterpret_cast<XPointer>(this)))
      break;
    if (event.type == MappingNotify)
    {
      XRefreshKeyboardMapping(&event.xmapping);
      // Keyboard mapping changes can move modifiers, so the carriers are read again; pointer
      // mapping changes cannot.
      if (event.xmapping.request != MappingPointer)
        ReadModifierMasks();
      continue;
    }
    // The input method takes the keys of a compose sequence.
    if (XFilterEvent(&event, None))
      continue;
    // A run of moves in one window is its last one: a drag's steps add up
    // to the same.
    if (mOwned && event.type == MotionNotify)
    {
      XEvent next;
      // Only events already queued are peeked, so the server is not read here. The run stops at
      // the first event that is not a motion in the same window with the same button and modifier
      // state, which keeps event order.
      while (XEventsQueued(mDisplay, QueuedAlready) > 0)
      {
        XPeekEvent(mDisplay, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window ||
            next.xmotion.state != event.xmotion.state)
          break;
        XNextEvent(mDisplay, &event);
      }
    }
    // On an owned connection, events for unknown windows are dropped here; only handed events are
    // counted.
    if (NubrikX11Window* window = WindowOf(event.xany.window))
    {
      window->HandleEvent(event);
      ++handed;
    }
  }
  return handed;
}
