#pragma once

// The pointer over an editor's X window as the stand-in's cursor calls ask:
// blank while the editor hides it during a press (a knob drag), and moved
// where the editor puts it back. A hide is shown only while a button holds
// the pointer, so a hide that an editor closed mid-drag left behind never
// blanks the pointer for good. Main thread only.

#include <X11/Xlib.h>

#include <cstdint>

class NubrikX11Cursor
{
public:
  // window: the editor's; both must outlive this, or the window be gone
  // with its connection.
  NubrikX11Cursor(Display* display, ::Window window);
  ~NubrikX11Cursor();
  NubrikX11Cursor(const NubrikX11Cursor&) = delete;
  NubrikX11Cursor& operator=(const NubrikX11Cursor&) = delete;

  // Blank when pressed (a button holds the pointer in the window) and the
  // stand-in's cursor is hidden; the window's usual pointer otherwise.
  void Follow(bool pressed);
  // Whether a program moved the stand-in's cursor since the last call (the
  // moves before this object count as seen).
  bool TakeMove();

private:
  Display* mDisplay;
  ::Window mWindow;
  Cursor mBlank = None;
  bool mShowsBlank = false;
  std::uint64_t mSeenMoves;
};
