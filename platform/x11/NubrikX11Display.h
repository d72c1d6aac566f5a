#pragma once

// A connection to an X server for the stand-in's windows that show on it
// (NubrikX11Window): whether the server takes shared-memory images, the
// descriptor to poll, and the pump that hands each pending event to the
// window it belongs to. Several displays, and several windows on one, may
// live in one process; nothing is shared between them. Main thread only.

#include "platform/cocoa/NSEvent.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

class NubrikX11Window;

class NubrikX11Display
{
public:
  // A connection of its own to the named display ("" for $DISPLAY); null
  // when the server cannot be reached. Errors that only say that a window
  // went never reach the process's handler from it.
  static std::unique_ptr<NubrikX11Display> Open(const std::string& name);
  // A connection someone else owns and closes after this is gone. The pump
  // then takes only the events of this display's windows and leaves the
  // rest to the owner, whose error handler hears every error on it.
  static std::unique_ptr<NubrikX11Display> Wrap(Display* display);
  // Windows still on it must be gone first.
  ~NubrikX11Display();
  NubrikX11Display(const NubrikX11Display&) = delete;
  NubrikX11Display& operator=(const NubrikX11Display&) = delete;

  Display* XDisplay() const { return mDisplay; }
  // The descriptor that becomes readable when events arrive.
  int Fd() const;
  // Whether windows present through MIT-SHM: the server offers it and maps
  // a segment of this process (a remote or sandboxed server does not).
  bool HasShm() const { return mHasShm; }
  // Reads what the server sent and hands each event to its window; the
  // number handed on.
  int Pump();

  // The editor's modifier flags for a key and button state (X's state field).
  NSEventModifierFlags FlagsOfState(unsigned int state) const;
  // The X modifier bits that carry any of flags.
  unsigned int CarrierMask(NSEventModifierFlags flags) const;

private:
  friend class NubrikX11Window;

  NubrikX11Display(Display* display, bool owned);
  void ReadModifierMasks();
  // Whether the server fills a segment of ours; errors of the attempt go
  // nowhere else.
  bool ProbeShm();
  void AddWindow(NubrikX11Window* window);
  void RemoveWindow(NubrikX11Window* window);
  NubrikX11Window* WindowOf(Window window) const;
  XIM InputMethod() const { return mInputMethod; }
  static Bool IsOurs(Display* display, XEvent* event, XPointer self);

  Display* mDisplay;
  bool mOwned;
  bool mHasShm = false;
  XIM mInputMethod = nullptr;
  // X modifier bits that carry each of the editor's flags.
  struct Carrier
  {
    unsigned int mask;
    NSEventModifierFlags flag;
  };
  std::vector<Carrier> mCarriers;
  std::vector<NubrikX11Window*> mWindows;
};
