/*
 * Implements a window of the headless display: it owns the content view, routes events to views
 * and to the first responder, and paints pending invalid areas into a backing store of device
 * pixels. sendEvent hit-tests the content view and remembers, in mTracking, the view that took a
 * mouse-down until the matching mouse-up. displayIfNeeded first matches the backing store to the
 * frame size and screen scale. DisplayPending then walks the tree, taking each view's collected
 * rectangles, and Draw paints that view and the overlapping parts of its subviews. The top of each
 * pass records the pixel areas it may change in mDrawn, which takeDrawnRects hands out and clears.
 */
#include "platform/cocoa/NSWindow.h"

#include "platform/cocoa/CGContext.h"
#include "platform/cocoa/CGDisplay.h"
#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSGraphicsContext.h"
#include "platform/cocoa/NSScreen.h"

#include <algorithm>
#include <cmath>

namespace
{
// Flips the Carbon bounds, measured down from the top of the main screen, into bottom-left-origin
// coordinates; e.g. screen height 800 with top 100 and bottom 400 gives y 400 and height 300. A
// failed bounds query yields the empty rectangle.
NSRect FrameOfCarbonWindow(WindowRef window)
{
  Rect b{};
  if (!NubrikGetWindowBounds(window, &b))
    return NSRect{};
  const CGFloat screenHeight = NSHeight(NSScreen::mainScreen()->frame());
  return NSMakeRect(b.left, screenHeight - b.bottom, b.right - b.left, b.bottom - b.top);
}

// Whether responder is view or one of its descendants.
bool InSubtree(const NSResponder* responder, const NSView* view)
{
  if (responder == view)
    return true;
  // Compares pointers only, so a responder that is not a view simply matches nothing and the whole
  // subtree is visited.
  for (const auto& sub : view->subviews())
    if (InSubtree(responder, sub.get()))
      return true;
  return false;
}

// The event types that move the cursor in sendEvent; key events and all others are left out.
bool IsMouseEvent(NSEventType type)
{
  switch (type)
  {
    case NSLeftMouseDown:
    case NSLeftMouseUp:
    case NSRightMouseDown:
    case NSRightMouseUp:
    case NSMouseMoved:
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSScrollWheel:
      return true;
    default:
      return false;
  }
}
}  // namespace

// Registration with the application comes first, since mNumber is the first member. The window is
// its own first responder until told otherwise. It starts with a blank content view that fills the
// content rectangle at origin zero. The backing type and defer flag are ignored.
NSWindow::NSWindow(NSRect contentRect, NSWindowStyleMask style, NSBackingStoreType, bool) :
    mNumber(NSApplication::sharedApplication()->AddWindow(this)),
    mStyle(style),
    mFrame(contentRect),
    mFirstResponder(this)
{
  setContentView(std::make_shared<NSView>(NSMakeRect(0, 0, NSWidth(contentRect), NSHeight(contentRect))));
}

// Delegates with the titled style, so the wrapper can become key; the Carbon handle is stored
// afterwards.
NSWindow::NSWindow(WindowRef carbonWindow) :
    NSWindow(FrameOfCarbonWindow(carbonWindow), NSTitledWindowMask, NSBackingStoreBuffered, false)
{
  mWindowRef = carbonWindow;
}

// Children are detached first so none keeps pointing here. The window then leaves its parent. The
// first responder is reset to the window without asking the old one to resign, and the content
// view is unhooked from the chain and the window before unregistering.
NSWindow::~NSWindow()
{
  for (NSWindow* child : mChildren)
    child->mParent = nullptr;
  if (mParent)
    mParent->removeChildWindow(this);
  mFirstResponder = this;
  if (mContentView)
  {
    mContentView->setNextResponder(nullptr);
    mContentView->SetWindow(nullptr);
  }
  NSApplication::sharedApplication()->RemoveWindow(this);
}

// The content view always matches the frame's size at origin zero. A new size marks it for
// display, so a later displayIfNeeded repaints it even when displayNow is false.
void NSWindow::setFrame(NSRect frame, bool displayNow)
{
  mFrame = frame;
  if (mContentView)
    mContentView->setFrame(NSMakeRect(0, 0, NSWidth(frame), NSHeight(frame)));
  if (displayNow)
    display();
}

// Keeps the origin; the frame and the content rectangle are the same here.
void NSWindow::setContentSize(NSSize size) { setFrame(NSRect{mFrame.origin, size}, false); }

// Setting the same view again does nothing. The old view first loses any first responder or
// tracking view inside it, then leaves the chain and the window. Null leaves the window with no
// content view. The new view is taken from any superview, sized to the frame, chained to the
// window and marked for display.
void NSWindow::setContentView(std::shared_ptr<NSView> view)
{
  if (view == mContentView)
    return;
  if (mContentView)
  {
    ViewLeaving(mContentView.get());
    mContentView->setNextResponder(nullptr);
    mContentView->SetWindow(nullptr);
  }
  mContentView = std::move(view);
  if (!mContentView)
    return;
  if (mContentView->superview())
    mContentView->removeFromSuperview();
  mContentView->setFrame(NSMakeRect(0, 0, NSWidth(mFrame), NSHeight(mFrame)));
  mContentView->setNextResponder(this);
  mContentView->SetWindow(this);
  mContentView->setNeedsDisplay(true);
}

// Example: A is first and B refuses becomeFirstResponder. A resigns, the window stands in, and the
// answer is false. If A refuses to resign, A stays first.
bool NSWindow::makeFirstResponder(NSResponder* responder)
{
  if (responder == mFirstResponder)
    return true;
  NSResponder* old = mFirstResponder;
  if (old != this && !old->resignFirstResponder())
    return false;
  // The window stands in between, so any failure past this point leaves the window as first
  // responder.
  mFirstResponder = this;
  if (!responder || responder == this)
    return true;
  if (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder())
    return false;
  mFirstResponder = responder;
  return true;
}

void NSWindow::ViewLeaving(NSView* view)
{
  // Leaving the window ends a first responder's turn even when it refuses.
  if (mFirstResponder != this && InSubtree(mFirstResponder, view) && !makeFirstResponder(nullptr))
    mFirstResponder = this;
  // mTracking is weak, so a freed view also reads as gone. A tracking view inside the leaving
  // subtree is forgotten, so later drags and mouse-ups go to the view under the pointer.
  if (const auto tracking = mTracking.lock(); tracking && tracking->isDescendantOf(view))
    mTracking.reset();
}

// Only the titled bit counts; closable, resizable and the other bits have no effect here.
bool NSWindow::canBecomeKeyWindow() { return (mStyle & NSTitledWindowMask) != 0; }

bool NSWindow::isKeyWindow() const { return NSApplication::sharedApplication()->keyWindow() == this; }

void NSWindow::makeKeyWindow()
{
  if (canBecomeKeyWindow())
    NSApplication::sharedApplication()->SetKeyWindow(this);
}

void NSWindow::makeKeyAndOrderFront()
{
  orderFront();
  makeKeyWindow();
}

void NSWindow::orderFront() { mVisible = true; }

// Hiding the key window leaves the application with no key window; hiding another window leaves
// the key window as it is.
void NSWindow::orderOut()
{
  mVisible = false;
  if (isKeyWindow())
    NSApplication::sharedApplication()->SetKeyWindow(nullptr);
}

// Only hides the window; nothing is freed here.
void NSWindow::close() { orderOut(); }

NSScreen* NSWindow::screen() const { return NSScreen::mainScreen(); }

CGFloat NSWindow::backingScaleFactor() const { return screen()->backingScaleFactor(); }

// Null and the window itself are ignored, and the ordering mode is unused. A child of another
// parent is moved here, and re-adding an existing child moves it to the end of the list. A child
// added to a visible parent is ordered in too.
void NSWindow::addChildWindow(NSWindow* child, NSWindowOrderingMode)
{
  if (!child || child == this)
    return;
  if (child->mParent)
    child->mParent->removeChildWindow(child);
  mChildren.push_back(child);
  child->mParent = this;
  if (mVisible)
    child->orderFront();
}

// A window not in the list is left untouched, parent pointer included.
void NSWindow::removeChildWindow(NSWindow* child)
{
  const auto it = std::find(mChildren.begin(), mChildren.end(), child);
  if (it == mChildren.end())
    return;
  mChildren.erase(it);
  child->mParent = nullptr;
}

// The base coordinates share the frame's orientation, so the conversion is just an offset by the
// frame origin.
NSPoint NSWindow::convertBaseToScreen(NSPoint point) const
{
  return NSMakePoint(mFrame.origin.x + point.x, mFrame.origin.y + point.y);
}

// Flips y against the main display's pixel height to get a top-left origin; e.g. height 900 and
// screen y 200 place the cursor at y 700.
void NSWindow::SetCursorAt(NSPoint location) const
{
  const NSPoint s = convertBaseToScreen(location);
  NubrikPlaceCursor(CGPointMake(s.x, CGFloat(CGDisplayPixelsHigh(CGMainDisplayID())) - s.y));
}

void NSWindow::sendEvent(const NSEvent& event)
{
  const NSEventType type = event.type();
  if (IsMouseEvent(type))
    SetCursorAt(event.locationInWindow());
  // Events reach views that a handler may remove; keep them alive meanwhile.
  auto under = [&]() -> std::shared_ptr<NSView> {
    // The content view sits at the origin, so window coordinates serve as its superview
    // coordinates. A hit view not held by a shared pointer locks to null and counts as no view.
    NSView* hit = mContentView ? mContentView->hitTest(event.locationInWindow()) : nullptr;
    return hit ? hit->weak_from_this().lock() : nullptr;
  };
  switch (type)
  {
    case NSLeftMouseDown:
    case NSRightMouseDown:
    {
      const auto view = under();
      // A click that makes the window key is consumed unless the view accepts the first mouse;
      // mTracking and the first responder then stay as they were.
      if (!isKeyWindow() && canBecomeKeyWindow())
      {
        makeKeyWindow();
        if (!view || !view->acceptsFirstMouse(&event))
          return;
      }
      // Set even to null, so an earlier press's tracking view does not take this press's drags.
      mTracking = view;
      if (!view)
        return;
      if (view->acceptsFirstResponder())
        makeFirstResponder(view.get());
      if (type == NSLeftMouseDown)
        view->mouseDown(event);
      else
        view->rightMouseDown(event);
      return;
    }
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSLeftMouseUp:
    case NSRightMouseUp:
    {
      // Without a tracking view, the view under the pointer gets the event. A release ends
      // tracking before it is delivered.
      auto view = mTracking.lock();
      if (!view)
        view = under();
      if (type == NSLeftMouseUp || type == NSRightMouseUp)
        mTracking.reset();
      if (!view)
        return;
      if (type == NSLeftMouseDragged)
        view->mouseDragged(event);
      else if (type == NSRightMouseDragged)
        view->rightMouseDragged(event);
      else if (type == NSLeftMouseUp)
        view->mouseUp(event);
      else
        view->rightMouseUp(event);
      return;
    }
    case NSMouseMoved:
      // Skipped while the window itself is first responder, so the window's own handler never
      // receives mouse-moved events.
      if (mAcceptsMouseMoved && mFirstResponder != this)
        mFirstResponder->mouseMoved(event);
      return;
    case NSScrollWheel:
      if (const auto view = under())
        view->scrollWheel(event);
      return;
    // The first responder may be the window itself, whose keyDown records the event as unhandled.
    case NSKeyDown:
      mFirstResponder->keyDown(event);
      return;
    case NSKeyUp:
      mFirstResponder->keyUp(event);
      return;
    default:
      return;
  }
}

// Unhandled keys pile up without limit until read.
void NSWindow::keyDown(const NSEvent& event) { mUnhandledKeys.push_back(event); }

// Pixel sizes are rounded: a 100.4 x 50.6 point frame at scale 2 gives 201 x 101. Any change of
// scale or pixel size replaces the store, drops earlier drawn rectangles and lists the whole store
// as drawn; a zero-size store lists nothing. mBackingScale starts at 0, so the first call always
// builds a store.
void NSWindow::UpdateBacking()
{
  const CGFloat scale = backingScaleFactor();
  const int w = int(std::lround(NSWidth(mFrame) * scale));
  const int h = int(std::lround(NSHeight(mFrame) * scale));
  if (scale == mBackingScale && w == mBacking.width && h == mBacking.height)
    return;
  mBackingScale = scale;
  mBacking.Reset(w, h);
  mDrawn.clear();
  if (w > 0 && h > 0)
    mDrawn.push_back(NubrikPixelRect{0, 0, w, h});
  if (mContentView)
    mContentView->setNeedsDisplay(true);
}

// Each rect is intersected with a subview's frame and shifted into its coordinates; e.g. a subview
// at (10,10) sized 50x50 and a rect (0,0) 30x30 give the part (0,0) 20x20.
void NSWindow::Draw(NSView* view, const std::vector<NSRect>& rects, bool top)
{
  // Holds the view alive while drawRect: or a subview's drawing might remove it.
  const auto keep = view->weak_from_this().lock();
  NSRect bounds{};
  for (const NSRect& r : rects)
    bounds = NSUnionRect(bounds, r);
  CGContextRef port = NubrikCGContextCreateClipped(&mBacking, mBackingScale, NSHeight(mFrame), view->OriginInRoot(),
                                                   rects.data(), rects.size());
  if (top)
  {
    // The subviews draw inside these same rectangles.
    std::vector<NubrikPixelRect> pixels;
    NubrikCGContextClipPixels(port, &pixels);
    for (const NubrikPixelRect& r : pixels)
      AddDrawnRect(r);
  }
  NSGraphicsContext context(port);
  NSGraphicsContext* previous = NSGraphicsContext::currentContext();
  NSGraphicsContext::setCurrentContext(&context);
  // Set only for the duration of drawRect:, so getRectsBeingDrawn has nothing at other times; the
  // previous current context is restored afterwards.
  view->mRectsBeingDrawn = rects;
  view->drawRect(bounds);
  view->mRectsBeingDrawn.clear();
  NSGraphicsContext::setCurrentContext(previous);
  NubrikCGContextRelease(port);

  // Iterates a copy, so a drawRect: that changes the subviews does not disturb the loop; entries
  // that left this view are skipped.
  const auto subviews = view->subviews();
  for (const auto& sub : subviews)
  {
    if (sub->superview() != view)
      continue;
    std::vector<NSRect> parts;
    for (const NSRect& r : rects)
    {
      const NSRect part = NSIntersectionRect(sub->frame(), r);
      if (!NSIsEmptyRect(part))
        parts.push_back(NSOffsetRect(part, -sub->frame().origin.x, -sub->frame().origin.y));
    }
    if (!parts.empty())
      Draw(sub.get(), parts, false);
  }
}

// Taking the rectangles empties them, and each view with some starts its own pass as top. A
// subview painted in its superview's pass keeps its own pending rectangles, so it is drawn again
// in its own pass.
void NSWindow::DisplayPending(NSView* view)
{
  const auto keep = view->weak_from_this().lock();
  const std::vector<NSRect> rects = view->TakeInvalidRects();
  if (!rects.empty())
    Draw(view, rects, true);
  const auto subviews = view->subviews();
  for (const auto& sub : subviews)
    if (sub->window() == this && sub->superview() == view)
      DisplayPending(sub.get());
}

// A rectangle inside one already listed is dropped, but earlier smaller ones stay when a larger
// one arrives. Past kMaxDrawnRects, the list collapses to one box spanning every listed rectangle
// and the new one.
void NSWindow::AddDrawnRect(const NubrikPixelRect& rect)
{
  for (const NubrikPixelRect& r : mDrawn)
    if (r.Contains(rect))
      return;
  if (mDrawn.size() < kMaxDrawnRects)
  {
    mDrawn.push_back(rect);
    return;
  }
  NubrikPixelRect box = rect;
  for (const NubrikPixelRect& r : mDrawn)
  {
    const int right = std::max(box.Right(), r.Right());
    const int bottom = std::max(box.Bottom(), r.Bottom());
    box.x = std::min(box.x, r.x);
    box.y = std::min(box.y, r.y);
    box.width = right - box.x;
    box.height = bottom - box.y;
  }
  mDrawn.assign(1, box);
}

// The swap hands out the list and leaves it empty for the next passes.
std::vector<NubrikPixelRect> NSWindow::takeDrawnRects()
{
  std::vector<NubrikPixelRect> drawn;
  drawn.swap(mDrawn);
  return drawn;
}

// The backing store is matched first, so a size or scale change marks the content view before the
// pending areas are taken.
void NSWindow::displayIfNeeded()
{
  UpdateBacking();
  if (mContentView)
    DisplayPending(mContentView.get());
}

void NSWindow::display()
{
  if (mContentView)
    mContentView->setNeedsDisplay(true);
  displayIfNeeded();
}
