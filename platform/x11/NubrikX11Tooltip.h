#pragma once

// The tooltip of an editor's X window: the tooltip area under the pointer
// found in the stand-in window's views, NubrikX11TooltipState fed with the
// window's pointer and key events on a steady clock, and, when it says so, a
// small popup below the pointer with the area's text in the X side's own
// look. The popup is override-redirect, takes no input and is marked as a
// tooltip (NubrikX11TooltipMark) so that it is told from a menu. The display
// and the stand-in window must outlive it. Main thread only.

#include "platform/cocoa/NSGeometry.h"
#include "platform/x11/NubrikX11TooltipState.h"

#include <X11/Xlib.h>

#include <memory>

class NSWindow;
class NubrikX11Display;
class NubrikX11Painter;
class NubrikX11Surface;
class NubrikX11TooltipMark;

class NubrikX11Tooltip
{
public:
  // owner: the editor's X window, whose screen the popup shows on.
  NubrikX11Tooltip(NubrikX11Display& display, NSWindow& window, ::Window owner);
  ~NubrikX11Tooltip();
  NubrikX11Tooltip(const NubrikX11Tooltip&) = delete;
  NubrikX11Tooltip& operator=(const NubrikX11Tooltip&) = delete;

  // The pointer, no button held, at location (window coordinates, after
  // the window sent the move on: the editor's view names its text after
  // the control the move reached) and at (rootX, rootY) on the screen.
  void Moved(NSPoint location, int rootX, int rootY);
  // A button or key press; the pointer leaving the window; the window
  // going or a menu or dialog taking the pointer.
  void Pressed();
  void Left();
  void Hide();
  // Shows a tooltip whose time has come. Does nothing but a test when none
  // waits: it runs on every present.
  void Service();

  // The popup's window; None while none shows.
  ::Window XWindow() const;

  // The tooltip area under location (window coordinates): the latest area
  // holding it of the deepest view there that has one, with the text its
  // owner gives now; tag 0 when none does.
  static NubrikX11TooltipArea AreaAt(NSWindow& window, NSPoint location);

private:
  // The popup follows the state: made when it shows, gone when it hides.
  void Follow();
  void Show();

  NubrikX11Display& mDisplay;
  NSWindow& mWindow;
  ::Window mOwner;
  NubrikX11TooltipState mState;
  std::unique_ptr<NubrikX11Painter> mPainter;
  std::unique_ptr<NubrikX11Surface> mSurface;
  std::unique_ptr<NubrikX11TooltipMark> mMark;
};
