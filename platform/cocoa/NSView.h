#pragma once

// A rectangle of a window that draws itself and takes events. The frame is in
// float points in the superview's coordinates, origin at the bottom left.
// A superview owns its subviews (shared handles, like retains); a view keeps
// itself alive through its own removal.
//
// Invalidation collects the areas asked for (raw, never rounded or clipped)
// as a short list of rectangles, those that overlap merged into their
// bounding box; the window's display hands the bounding box of the list to
// drawRect:, with the current graphics context clipped to the list (which
// getRectsBeingDrawn gives during the call), and draws the overlapping
// parts of the subviews after it.

#include "platform/cocoa/NSDraggingInfo.h"
#include "platform/cocoa/NSGeometry.h"
#include "platform/cocoa/NSResponder.h"
#include "platform/cocoa/NSString.h"

#include <memory>
#include <vector>

class NSView;
class NSWindow;

typedef NSInteger NSToolTipTag;

// Supplies the text of a tooltip area when the system is about to show it.
class NSToolTipOwner
{
public:
  virtual ~NSToolTipOwner() = default;
  virtual NSString stringForToolTip(NSView* view, NSToolTipTag tag, NSPoint point, void* userData) = 0;
};

struct NSToolTipArea
{
  NSToolTipTag tag;
  NSRect rect;  // view coordinates
  NSToolTipOwner* owner;
  void* userData;
};

class NSView : public NSResponder, public std::enable_shared_from_this<NSView>
{
public:
  explicit NSView(NSRect frame = NSRect{});
  ~NSView() override;
  NSView(const NSView&) = delete;
  NSView& operator=(const NSView&) = delete;

  NSRect frame() const { return mFrame; }
  NSRect bounds() const { return NSMakeRect(0, 0, mFrame.size.width, mFrame.size.height); }
  // A new size marks the whole view for display.
  void setFrame(NSRect frame);
  void setFrameOrigin(NSPoint origin);
  void setFrameSize(NSSize size);

  NSView* superview() const { return mSuperview; }
  const std::vector<std::shared_ptr<NSView>>& subviews() const { return mSubviews; }
  NSWindow* window() const { return mWindow; }
  bool isDescendantOf(const NSView* view) const;

  // Takes the view from its old superview first; it needs display.
  void addSubview(std::shared_ptr<NSView> view);
  // The window first lets a first responder inside it resign.
  virtual void removeFromSuperview();
  virtual void viewDidMoveToWindow() {}

  virtual void drawRect(NSRect dirtyRect);
  // Asked by the toolkit; the headless display draws every view alike.
  virtual bool isOpaque() { return false; }
  virtual bool acceptsFirstMouse(const NSEvent* event);
  // The deepest view at point (superview coordinates); null outside.
  virtual NSView* hitTest(NSPoint point);

  void setNeedsDisplay(bool flag);
  void setNeedsDisplayInRect(NSRect rect);
  bool needsDisplay() const { return !NSIsEmptyRect(mInvalid); }
  // Stand-in: the bounding box of the area collected since the last display.
  NSRect invalidRect() const { return mInvalid; }
  // Stand-in: the rectangles of that area, none overlapping another; past
  // kMaxInvalidRects of them, their bounding box alone.
  static constexpr std::size_t kMaxInvalidRects = 32;
  const std::vector<NSRect>& invalidRects() const { return mInvalidRects; }
  // During drawRect: the rectangles being drawn (view coordinates), all
  // inside the rectangle drawRect: received; none at any other time.
  void getRectsBeingDrawn(const NSRect** rects, NSInteger* count) const;

  // Null stands for the window (its base coordinates).
  NSPoint convertPointFromView(NSPoint point, const NSView* view) const;
  NSPoint convertPointToView(NSPoint point, const NSView* view) const;
  NSRect convertRectFromView(NSRect rect, const NSView* view) const;
  NSRect convertRectToView(NSRect rect, const NSView* view) const;

  // Tags start at 1. The owner is not owned.
  NSToolTipTag addToolTipRect(NSRect rect, NSToolTipOwner* owner, void* userData);
  void removeToolTip(NSToolTipTag tag);
  void removeAllToolTips();
  // Stand-in: the areas, and the text the system would show with the cursor at
  // point (view coordinates): the latest area holding it asks its owner; "" when none does.
  const std::vector<NSToolTipArea>& toolTipAreas() const { return mToolTips; }
  NSString toolTipAtPoint(NSPoint point);

  void registerForDraggedTypes(std::vector<NSString> types) { mDraggedTypes = std::move(types); }
  const std::vector<NSString>& registeredDraggedTypes() const { return mDraggedTypes; }
  virtual NSDragOperation draggingEntered(const NSDraggingInfo& info);
  virtual bool performDragOperation(const NSDraggingInfo& info);

private:
  friend class NSWindow;
  void SetWindow(NSWindow* window);
  // This view's origin in the coordinates of its topmost ancestor (for a
  // content view, the window's).
  NSPoint OriginInRoot() const;
  const NSView* Root() const;
  // The collected area as its rectangles, emptied.
  std::vector<NSRect> TakeInvalidRects();

  NSRect mFrame;
  NSView* mSuperview = nullptr;
  NSWindow* mWindow = nullptr;
  std::vector<std::shared_ptr<NSView>> mSubviews;
  NSRect mInvalid{};
  std::vector<NSRect> mInvalidRects;
  std::vector<NSRect> mRectsBeingDrawn;
  std::vector<NSToolTipArea> mToolTips;
  NSToolTipTag mNextToolTipTag = 1;
  std::vector<NSString> mDraggedTypes;
};
