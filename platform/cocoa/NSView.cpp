/*
 * Views form a tree. Each superview owns its subviews through shared pointers and is also their
 * next responder. A frame is in the superview's coordinates, so positions in the root come from
 * summing origins up the chain. The window pointer is pushed down the whole subtree whenever a
 * view is added or removed, and viewDidMoveToWindow follows each real change. Areas to redraw
 * gather as a union plus a short list of merged rectangles for the window to take. Tooltip areas
 * and drag defaults are kept per view.
 */
#include "platform/cocoa/NSView.h"

#include "platform/cocoa/NSWindow.h"

#include <algorithm>

NSView::NSView(NSRect frame) : mFrame(frame) {}

NSView::~NSView()
{
  // Subviews that outlive this view (other handles hold them) stand alone.
  for (auto& sub : mSubviews)
  {
    sub->mSuperview = nullptr;
    sub->setNextResponder(nullptr);
    sub->SetWindow(nullptr);
  }
}

void NSView::setFrame(NSRect frame)
{
  // Only a change of size marks the view for display; moving its origin alone marks nothing here.
  const bool resized = frame.size.width != mFrame.size.width || frame.size.height != mFrame.size.height;
  mFrame = frame;
  if (resized)
    setNeedsDisplay(true);
}

void NSView::setFrameOrigin(NSPoint origin) { setFrame(NSRect{origin, mFrame.size}); }

void NSView::setFrameSize(NSSize size) { setFrame(NSRect{mFrame.origin, size}); }

bool NSView::isDescendantOf(const NSView* view) const
{
  for (const NSView* v = this; v; v = v->mSuperview)
    if (v == view)
      return true;
  return false;
}

void NSView::addSubview(std::shared_ptr<NSView> view)
{
  // Refused are a null view, the view itself and any ancestor of this view, which would close a
  // loop in the tree.
  if (!view || view.get() == this || isDescendantOf(view.get()))
    return;
  // Detaching first keeps a view listed under one superview only.
  if (view->mSuperview)
    view->removeFromSuperview();
  view->mSuperview = this;
  view->setNextResponder(this);
  mSubviews.push_back(view);
  view->SetWindow(mWindow);
  view->setNeedsDisplay(true);
}

void NSView::removeFromSuperview()
{
  // Empty when the view is not held by a shared pointer; otherwise it keeps the view alive to the
  // end of this call.
  const std::shared_ptr<NSView> self = weak_from_this().lock();
  if (!mSuperview)
    return;
  // The window hears of the departure while the view is still linked into the tree.
  if (mWindow)
    mWindow->ViewLeaving(this);
  // The window's first responder may have removed this view already.
  if (!mSuperview)
    return;
  auto& siblings = mSuperview->mSubviews;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; });
  std::shared_ptr<NSView> keep;
  if (it != siblings.end())
  {
    // Moving the owning pointer out means the erase cannot destroy this view while its own method
    // runs.
    keep = std::move(*it);
    siblings.erase(it);
  }
  mSuperview = nullptr;
  setNextResponder(nullptr);
  SetWindow(nullptr);
}

void NSView::SetWindow(NSWindow* window)
{
  const bool moved = window != mWindow;
  mWindow = window;
  // The loop runs over a copy so that subviews changed from viewDidMoveToWindow overrides do not
  // break it.
  const auto subviews = mSubviews;
  for (auto& sub : subviews)
    sub->SetWindow(window);
  if (moved)
    viewDidMoveToWindow();
}

void NSView::drawRect(NSRect) {}

bool NSView::acceptsFirstMouse(const NSEvent*) { return false; }

NSView* NSView::hitTest(NSPoint point)
{
  // The point is in the superview's coordinates; subtracting the origin gives this view's
  // coordinates for its subviews. The last added subview is tried first.
  if (!NSPointInRect(point, mFrame))
    return nullptr;
  const NSPoint inside = NSMakePoint(point.x - mFrame.origin.x, point.y - mFrame.origin.y);
  for (auto it = mSubviews.rbegin(); it != mSubviews.rend(); ++it)
    if (NSView* hit = (*it)->hitTest(inside))
      return hit;
  return this;
}

void NSView::setNeedsDisplay(bool flag)
{
  if (flag)
  {
    setNeedsDisplayInRect(bounds());
  }
  else
  {
    // False forgets both the union and the list of rectangles.
    mInvalid = NSRect{};
    mInvalidRects.clear();
  }
}

void NSView::setNeedsDisplayInRect(NSRect rect)
{
  // A window's update region stays a few rectangles; beyond that it is one.
  if (NSIsEmptyRect(rect))
    return;
  // The union always covers every rectangle marked since the last take.
  mInvalid = NSUnionRect(mInvalid, rect);
  // The new rectangle swallows every one it overlaps, and grows with it.
  for (bool merged = true; merged;)
  {
    merged = false;
    for (auto it = mInvalidRects.begin(); it != mInvalidRects.end(); ++it)
    {
      if (!NSIsEmptyRect(NSIntersectionRect(*it, rect)))
      {
        rect = NSUnionRect(rect, *it);
        mInvalidRects.erase(it);
        merged = true;
        break;
      }
    }
  }
  // Once the list holds kMaxInvalidRects entries, it collapses to the single union rectangle.
  if (mInvalidRects.size() >= kMaxInvalidRects)
    mInvalidRects.assign(1, mInvalid);
  else
    mInvalidRects.push_back(rect);
}

std::vector<NSRect> NSView::TakeInvalidRects()
{
  std::vector<NSRect> rects;
  // The caller takes the rectangles, and the view starts clean.
  rects.swap(mInvalidRects);
  mInvalid = NSRect{};
  return rects;
}

void NSView::getRectsBeingDrawn(const NSRect** rects, NSInteger* count) const
{
  // The pointer stays good only until mRectsBeingDrawn changes.
  if (rects)
    *rects = mRectsBeingDrawn.empty() ? nullptr : mRectsBeingDrawn.data();
  if (count)
    *count = NSInteger(mRectsBeingDrawn.size());
}

const NSView* NSView::Root() const
{
  const NSView* v = this;
  while (v->mSuperview)
    v = v->mSuperview;
  return v;
}

NSPoint NSView::OriginInRoot() const
{
  // The root's own frame origin is included in the sum.
  NSPoint p{};
  for (const NSView* v = this; v; v = v->mSuperview)
  {
    p.x += v->mFrame.origin.x;
    p.y += v->mFrame.origin.y;
  }
  return p;
}

NSPoint NSView::convertPointFromView(NSPoint point, const NSView* view) const
{
  // A null view stands for root coordinates. Example: this view at (10,20) in the root and view at
  // (0,5); point (1,1) in view gives (1+0-10, 1+5-20) = (-9,-14).
  const NSPoint from = view ? view->OriginInRoot() : NSPoint{};
  const NSPoint to = OriginInRoot();
  return NSMakePoint(point.x + from.x - to.x, point.y + from.y - to.y);
}

NSPoint NSView::convertPointToView(NSPoint point, const NSView* view) const
{
  const NSPoint from = OriginInRoot();
  const NSPoint to = view ? view->OriginInRoot() : NSPoint{};
  return NSMakePoint(point.x + from.x - to.x, point.y + from.y - to.y);
}

NSRect NSView::convertRectFromView(NSRect rect, const NSView* view) const
{
  // Only the origin moves; the size is kept, with no scaling.
  return NSRect{convertPointFromView(rect.origin, view), rect.size};
}

NSRect NSView::convertRectToView(NSRect rect, const NSView* view) const
{
  return NSRect{convertPointToView(rect.origin, view), rect.size};
}

NSToolTipTag NSView::addToolTipRect(NSRect rect, NSToolTipOwner* owner, void* userData)
{
  // Tags count up per view and are not reused, even after removal.
  const NSToolTipTag tag = mNextToolTipTag++;
  mToolTips.push_back(NSToolTipArea{tag, rect, owner, userData});
  return tag;
}

void NSView::removeToolTip(NSToolTipTag tag)
{
  mToolTips.erase(std::remove_if(mToolTips.begin(), mToolTips.end(), [tag](const auto& t) { return t.tag == tag; }),
                  mToolTips.end());
}

void NSView::removeAllToolTips() { mToolTips.clear(); }

NSString NSView::toolTipAtPoint(NSPoint point)
{
  // Where areas overlap, the most recently added one wins. An area with no owner gives an empty
  // string.
  for (auto it = mToolTips.rbegin(); it != mToolTips.rend(); ++it)
    if (NSPointInRect(point, it->rect))
      return it->owner ? it->owner->stringForToolTip(this, it->tag, point, it->userData) : NSString();
  return NSString();
}

// By default a view takes no drags and refuses drops.
NSDragOperation NSView::draggingEntered(const NSDraggingInfo&) { return NSDragOperationNone; }

bool NSView::performDragOperation(const NSDraggingInfo&) { return false; }
