#pragma once

// A popup menu on the X server: each open level in a popup window at the
// pointer, drawn from NubrikX11MenuTracker's levels, the pointer and the
// keyboard grabbed while it is up, and a modal loop that returns once the
// user chose an item or dismissed the menu. The editor's windows repaint
// meanwhile; a release of the press that opened the menu, which the grab
// took, is handed back to the editor's window afterwards. Main thread only.

#include "platform/cocoa/NubrikMenuScript.h"

#include <X11/Xlib.h>

#include <memory>
#include <vector>

class NSMenu;
class NubrikX11Display;
class NubrikX11MenuTracker;
class NubrikX11Painter;
class NubrikX11Surface;
class NubrikX11Window;

class NubrikX11Menu
{
public:
  // editor: the window the menu is for; editors: every window to keep
  // repainting. All must outlive it.
  NubrikX11Menu(NubrikX11Display& display, NubrikX11Painter& painter, NubrikX11Window& editor,
                std::vector<NubrikX11Window*> editors);
  ~NubrikX11Menu();
  NubrikX11Menu(const NubrikX11Menu&) = delete;
  NubrikX11Menu& operator=(const NubrikX11Menu&) = delete;

  // A cancel when the menu cannot be shown or grab the pointer.
  NubrikMenuAnswer Run(const NSMenu& menu);

  // How long to keep asking for the grab while another client holds it.
  static constexpr int kGrabAttempts = 100;
  static constexpr int kGrabRetryMs = 10;

private:
  bool Grab(::Window root);
  void Handle(XEvent& event);
  // Windows for the tracker's levels as they are now, each drawn.
  void Sync();
  void Draw(std::size_t level);
  // The press that opened the menu, released while the grab held the
  // pointer, goes back to the editor's window.
  void ReturnRelease();

  NubrikX11Display& mDisplay;
  NubrikX11Painter& mPainter;
  NubrikX11Window& mEditor;
  std::vector<NubrikX11Window*> mEditors;
  std::unique_ptr<NubrikX11MenuTracker> mTracker;
  struct Shown
  {
    std::unique_ptr<NubrikX11Surface> surface;
    const NSMenu* menu;
    int parentRow;
  };
  std::vector<Shown> mShown;
  ::Window mRoot = None;
  unsigned int mHeldButton = 0;
  bool mHeldReleased = false;
  XButtonEvent mRelease{};
};
