#pragma once

// A window of the headless display: a content view, a first responder, and a
// backing store of device pixels (points x the screen's backing scale) that
// is the presented frame. Windows register with the application while they
// exist; whoever makes one owns it. Main thread only.

#include "platform/cocoa/MacWindows.h"
#include "platform/cocoa/NSEvent.h"
#include "platform/cocoa/NSResponder.h"
#include "platform/cocoa/NSView.h"
#include "platform/cocoa/NubrikFrame.h"
#include "platform/cocoa/NubrikPixelRect.h"

#include <memory>
#include <vector>

class NSScreen;

typedef NSUInteger NSWindowStyleMask;
enum : NSWindowStyleMask
{
  NSBorderlessWindowMask = 0,
  NSTitledWindowMask = 1u << 0,
  NSClosableWindowMask = 1u << 1,
  NSMiniaturizableWindowMask = 1u << 2,
  NSResizableWindowMask = 1u << 3,
};

typedef NSUInteger NSBackingStoreType;
enum : NSBackingStoreType
{
  NSBackingStoreRetained = 0,
  NSBackingStoreNonretained = 1,
  NSBackingStoreBuffered = 2,
};

typedef NSInteger NSWindowOrderingMode;
enum : NSWindowOrderingMode
{
  NSWindowBelow = -1,
  NSWindowOut = 0,
  NSWindowAbove = 1,
};

class NSWindow : public NSResponder
{
public:
  // contentRect in screen coordinates; the frame is the content rectangle
  // (the headless display draws no title bar). Not visible until ordered in.
  NSWindow(NSRect contentRect, NSWindowStyleMask style, NSBackingStoreType backing, bool defer);
  // Wraps a Carbon window: same place and size.
  explicit NSWindow(WindowRef carbonWindow);
  ~NSWindow() override;
  NSWindow(const NSWindow&) = delete;
  NSWindow& operator=(const NSWindow&) = delete;

  NSInteger windowNumber() const { return mNumber; }
  NSWindowStyleMask styleMask() const { return mStyle; }
  WindowRef windowRef() const { return mWindowRef; }
  NSRect frame() const { return mFrame; }
  void setFrame(NSRect frame, bool display);
  void setContentSize(NSSize size);

  NSView* contentView() const { return mContentView.get(); }
  void setContentView(std::shared_ptr<NSView> view);

  NSResponder* firstResponder() const { return mFirstResponder; }
  // Null makes the window itself first responder. The old responder resigns
  // first and may refuse; the new one must accept and agree, else the window
  // becomes first responder and the answer is false.
  bool makeFirstResponder(NSResponder* responder);

  // Titled windows can; borderless ones cannot unless a subclass says so.
  virtual bool canBecomeKeyWindow();
  bool isKeyWindow() const;
  void makeKeyWindow();
  void makeKeyAndOrderFront();
  void orderFront();
  void orderOut();
  bool isVisible() const { return mVisible; }
  // Orders out and lets go of the key status; the owner decides when to free it.
  void close();

  CGFloat alphaValue() const { return mAlpha; }
  void setAlphaValue(CGFloat alpha) { mAlpha = alpha; }
  bool isOpaque() const { return mOpaque; }
  void setOpaque(bool opaque) { mOpaque = opaque; }
  bool hasShadow() const { return mHasShadow; }
  void setHasShadow(bool shadow) { mHasShadow = shadow; }
  bool canHide() const { return mCanHide; }
  void setCanHide(bool canHide) { mCanHide = canHide; }
  bool isReleasedWhenClosed() const { return mReleasedWhenClosed; }
  void setReleasedWhenClosed(bool released) { mReleasedWhenClosed = released; }
  bool acceptsMouseMovedEvents() const { return mAcceptsMouseMoved; }
  void setAcceptsMouseMovedEvents(bool accepts) { mAcceptsMouseMoved = accepts; }

  NSScreen* screen() const;
  CGFloat backingScaleFactor() const;

  // Child windows move with their parent; not owned.
  void addChildWindow(NSWindow* child, NSWindowOrderingMode place);
  void removeChildWindow(NSWindow* child);
  const std::vector<NSWindow*>& childWindows() const { return mChildren; }
  NSWindow* parentWindow() const { return mParent; }

  NSPoint convertBaseToScreen(NSPoint point) const;

  // Delivers an event as the application does: a mouse-down goes to the view
  // under it (which becomes first responder when it accepts; in a window that
  // is not key but can become key, the click makes it key and reaches the
  // view only when the view accepts the first mouse); drags and the mouse-up go to the view that took
  // the mouse-down; mouse-moved events (when accepted) and keys go to the
  // first responder; the wheel to the view under the pointer. Mouse events
  // move the cursor there.
  void sendEvent(const NSEvent& event);

  // Draws every view that needs it; display() redraws the whole window.
  void displayIfNeeded();
  void display();

  // The end of the responder chain: a key nobody took (the system would beep).
  void keyDown(const NSEvent& event) override;
  // Stand-in: those keys, oldest first.
  const std::vector<NSEvent>& unhandledKeyEvents() const { return mUnhandledKeys; }

  // Stand-in: the presented frame, and the scale it was drawn at.
  const NubrikFrame& backingStore() const { return mBacking; }
  CGFloat backingStoreScale() const { return mBackingScale; }
  // Stand-in, for a real window that shows the backing store: the areas of
  // it each display pass could change since the last call, in its device
  // pixels, and forgets them. A new (blank) store is one rectangle over all
  // of it and replaces what came before. A rectangle inside one already
  // listed is left out; past kMaxDrawnRects the list becomes its bounding box.
  static constexpr std::size_t kMaxDrawnRects = 64;
  std::vector<NubrikPixelRect> takeDrawnRects();

private:
  friend class NSView;
  // view leaves this window: a first responder inside it resigns, a tracking
  // view inside it is forgotten.
  void ViewLeaving(NSView* view);
  // Matches the backing store to the size and the screen's scale; a new store
  // is blank and the whole window needs display.
  void UpdateBacking();
  // Draws view within rects (its own coordinates), then its subviews
  // within their parts of them; the top of a pass records what it may change.
  void Draw(NSView* view, const std::vector<NSRect>& rects, bool top);
  void AddDrawnRect(const NubrikPixelRect& rect);
  void DisplayPending(NSView* view);
  void SetCursorAt(NSPoint location) const;

  NSInteger mNumber;
  NSWindowStyleMask mStyle;
  WindowRef mWindowRef = nullptr;
  NSRect mFrame;
  std::shared_ptr<NSView> mContentView;
  NSResponder* mFirstResponder;
  std::weak_ptr<NSView> mTracking;
  bool mVisible = false;
  CGFloat mAlpha = 1.0;
  bool mOpaque = true;
  bool mHasShadow = true;
  bool mCanHide = true;
  bool mReleasedWhenClosed = true;
  bool mAcceptsMouseMoved = false;
  std::vector<NSWindow*> mChildren;
  NSWindow* mParent = nullptr;
  std::vector<NSEvent> mUnhandledKeys;
  NubrikFrame mBacking;
  CGFloat mBackingScale = 0;
  std::vector<NubrikPixelRect> mDrawn;
};
