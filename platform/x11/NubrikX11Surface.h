#pragma once

// A window of the X side's own, drawn by this process into a bitmap of the
// imaging kit and put on the screen whole: a popup (override-redirect, no
// decoration, where it is asked to be) or a dialog (transient for a window,
// centred over it, closed through the window manager as a cancel). On a
// 24-bit TrueColor visual of the screen of the window it belongs to. The
// display must outlive it. Main thread only.

#include "platform/cocoa/NubrikFrame.h"
#include "platform/imaging/LICE_MemBitmap.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>

class NubrikX11Display;
class NubrikX11Image;

class NubrikX11Surface
{
public:
  enum class Kind
  {
    kPopup,
    kDialog,
  };

  // A popup at (x, y) of the root window of owner's screen; a dialog
  // centred over owner's top-level window and kept on the screen, titled
  // title. Mapped; null when owner is no window or the screen has no such
  // visual. beforeMap, when given, sees the window before it is mapped (to
  // mark what it is, so that no one sees it unmarked).
  static std::unique_ptr<NubrikX11Surface> Create(NubrikX11Display& display, Kind kind, ::Window owner, int x, int y,
                                                  int width, int height, const std::string& title,
                                                  const std::function<void(::Window)>& beforeMap = nullptr);
  ~NubrikX11Surface();
  NubrikX11Surface(const NubrikX11Surface&) = delete;
  NubrikX11Surface& operator=(const NubrikX11Surface&) = delete;

  ::Window XWindow() const { return mWindow; }
  int X() const { return mX; }
  int Y() const { return mY; }
  int Width() const { return mCanvas.getWidth(); }
  int Height() const { return mCanvas.getHeight(); }
  LICE_IBitmap& Canvas() { return mCanvas; }
  // Whether event is the window manager asking this dialog to close.
  bool IsCloseRequest(const XEvent& event) const;

  // Puts what the canvas holds on the screen.
  void Present();

private:
  NubrikX11Surface(NubrikX11Display& display, int width, int height);
  bool Make(Kind kind, ::Window owner, int x, int y, const std::string& title,
            const std::function<void(::Window)>& beforeMap);

  NubrikX11Display& mDisplay;
  ::Window mWindow = None;
  Colormap mColormap = None;
  GC mGC = nullptr;
  Atom mDeleteWindow = None;
  int mX = 0;
  int mY = 0;
  LICE_MemBitmap mCanvas;
  NubrikFrame mFrame;
  std::unique_ptr<NubrikX11Image> mImage;
};
