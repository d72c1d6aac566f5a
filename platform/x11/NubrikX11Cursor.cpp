/*
 * Switches the editor window's pointer to a blank cursor while a press is held and
 * CGCursorIsVisible reports the cursor hidden, and back to the usual pointer otherwise. It also
 * reports cursor moves by comparing the NubrikCursorMoves counter with the last value seen.
 */
#include "platform/x11/NubrikX11Cursor.h"

#include "platform/cocoa/CGDisplay.h"

NubrikX11Cursor::NubrikX11Cursor(Display* display, ::Window window)
  : mDisplay(display), mWindow(window), mSeenMoves(NubrikCursorMoves())
{
}

NubrikX11Cursor::~NubrikX11Cursor()
{
  if (mBlank != None)
    XFreeCursor(mDisplay, mBlank);
}

void NubrikX11Cursor::Follow(bool pressed)
{
  const bool blank = pressed && !CGCursorIsVisible();
  if (blank == mShowsBlank)
    return;
  if (blank && mBlank == None)
  {
    // One transparent pixel: a pixmap cursor whose mask shows nothing.
    static const char kNothing[1] = {0};
    const Pixmap empty = XCreateBitmapFromData(mDisplay, mWindow, kNothing, 1, 1);
    XColor black{};
    // The blank cursor is made once, on first need, and freed by the destructor; the pixmap can be
    // freed right after the cursor is made.
    mBlank = XCreatePixmapCursor(mDisplay, empty, empty, &black, &black, 0, 0);
    XFreePixmap(mDisplay, empty);
  }
  if (blank)
    XDefineCursor(mDisplay, mWindow, mBlank);
  else
    XUndefineCursor(mDisplay, mWindow);
  mShowsBlank = blank;
}

bool NubrikX11Cursor::TakeMove()
{
  const std::uint64_t moves = NubrikCursorMoves();
  if (moves == mSeenMoves)
    return false;
  mSeenMoves = moves;
  return true;
}
