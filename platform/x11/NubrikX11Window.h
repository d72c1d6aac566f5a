#pragma once

// A stand-in window shown in a real X window: a child of a window someone
// else made (a host's), the size of the NSWindow's backing store in device
// pixels. Present() copies what the NSWindow drew since the last one; the
// server's events become the NSEvents NSWindow::sendEvent takes, in window
// coordinates, with the keys and buttons of NubrikX11InputMap. The display
// and the NSWindow must outlive it. Main thread only.

#include "platform/cocoa/NSEvent.h"
#include "platform/cocoa/NSGeometry.h"
#include "platform/x11/NubrikX11ClickCounter.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <vector>

class NSWindow;
class NubrikX11Cursor;
class NubrikX11Display;
class NubrikX11Image;
class NubrikX11Tooltip;
struct NubrikPixelRect;

class NubrikX11Window
{
public:
  // Made at (0, 0) of parent and mapped; null when parent is no window of
  // the display or its screen has no 24-bit TrueColor visual.
  static std::unique_ptr<NubrikX11Window> Create(NubrikX11Display& display, ::Window parent, NSWindow& window);
  // Destroys the X window unless the server already did (with its parent).
  ~NubrikX11Window();
  NubrikX11Window(const NubrikX11Window&) = delete;
  NubrikX11Window& operator=(const NubrikX11Window&) = delete;

  // None once the server destroyed it.
  ::Window XWindow() const { return mWindow; }
  NSWindow& StandInWindow() const { return mNSWindow; }
  // Device pixels.
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  bool UsesShm() const;

  // Points added to every pointer position before it reaches the window. A
  // view that reports a point 2 to the left of and 3 above where it lands
  // (the editor's) is met with (2, -3): then it reports the pixel under the
  // pointer.
  void SetPointerOffset(NSPoint offset) { mPointerOffset = offset; }
  // Called with the new size (device pixels) when Present() follows the
  // backing store to another size, so that the parent can follow too.
  void SetResizeHandler(std::function<void(int width, int height)> handler) { mOnResize = std::move(handler); }

  // Copies to the screen exactly what the NSWindow drew since the last call;
  // when its backing store has another size, resizes first and copies all.
  // Shows the tooltip of the area the pointer rests on once its time came.
  void Present();

  // The next press is a first click: clicks elsewhere (a menu's, a
  // dialog's) came between it and the last one here.
  void ForgetClicks() { mClicks.Forget(); }

  // A press of the button pressed last, this soon after it and this near,
  // counts one click more.
  static constexpr unsigned long kDoubleClickMs = NubrikX11ClickCounter::kDoubleClickMs;
  static constexpr int kDoubleClickDistance = NubrikX11ClickCounter::kDoubleClickDistance;  // points, each way

private:
  friend class NubrikX11Display;

  NubrikX11Window(NubrikX11Display& display, NSWindow& window);
  bool Make(::Window parent);
  // A new image and window size for the backing store; false when there is
  // nothing to show.
  bool Resize();
  void Show(const NubrikPixelRect& rect);
  void HandleEvent(XEvent& event);
  void OnButton(const XButtonEvent& event, bool press);
  void OnMotion(const XMotionEvent& event);
  void OnKey(XKeyEvent& event, bool press);
  // Window coordinates (points, origin bottom left) of device pixel (x, y).
  NSPoint Location(int x, int y) const;
  NSEventModifierFlags Flags(unsigned int state) const;
  // Hides the pointer or puts it back as the editor asked while handling an
  // event (a knob drag hides it and returns it to where the press was).
  void FollowCursor();

  NubrikX11Display& mDisplay;
  NSWindow& mNSWindow;
  ::Window mWindow = None;
  Colormap mColormap = None;
  GC mGC = nullptr;
  XIC mInputContext = nullptr;
  Visual* mVisual = nullptr;
  std::unique_ptr<NubrikX11Image> mImage;
  std::unique_ptr<NubrikX11Cursor> mCursor;
  // Fed with the pointer and key events; its popup goes with this window.
  std::unique_ptr<NubrikX11Tooltip> mTooltip;
  int mWidth = 0;
  int mHeight = 0;
  NSPoint mPointerOffset{};
  std::function<void(int, int)> mOnResize;
  NSPoint mLastLocation{};

  // The button whose press holds the pointer (0: none) and the flags it adds.
  unsigned int mHeldButton = 0;
  NSEventModifierFlags mHeldAdds = 0;
  NSInteger mHeldClicks = 0;
  // The last press, for the click count.
  NubrikX11ClickCounter mClicks;
  // The characters of the keys held down, by key code: a release says
  // what its press said.
  struct Typed
  {
    unsigned int keycode;
    NSString characters;
    NSString ignoring;
  };
  std::vector<Typed> mHeldKeys;
};
