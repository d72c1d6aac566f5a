// The editor's view: opening, closing, resizing, its timer's rate, its
// tooltips, and the child window over a Carbon host window.
#include "gui/mac/IGraphicsMac.h"

#include "gui/IControl.h"
#include "gui/mac/CustomCocoaWindow_vNubrik_au.h"
#include "gui/mac/IGraphicsCocoa_vNubrik_au.h"
#include "platform/cocoa/CGColorSpace.h"
#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSThread.h"

#include <cmath>
#include <mutex>

namespace
{
// The child window comes to the front again after the host window has.
constexpr NSTimeInterval kChildFrontDelay = 0.05;
}  // namespace

// What a block queued for the main thread reaches the editor through: the
// editor clears it, under the mutex, before it goes.
struct IGraphicsMac::MainThreadLink
{
  // The mutex keeps a queued block from using editor while the destructor clears it.
  std::mutex mutex;
  IGraphicsMac* editor;
};

IGraphicsMac::IGraphicsMac(IPlugBase* plug, int w, int h, int fps)
  : IGraphics(plug, w, h, fps), mMainThreadLink(std::make_shared<MainThreadLink>())
{
  mMainThreadLink->editor = this;
  // Readies Cocoa for use inside a host that may not have set it up.
  NSApplicationLoad();
}

IGraphicsMac::~IGraphicsMac()
{
  {
    // The link is cleared under the lock before anything else. A queued UpdateFPS block then
    // either finishes first or finds null.
    std::lock_guard<std::mutex> lock(mMainThreadLink->mutex);
    mMainThreadLink->editor = nullptr;
  }
  // Detaching closes the view and both windows. CloseWindow then closes a view that was opened
  // without a host window.
  DetachFromHostWindow();
  CloseWindow();
  CGColorSpaceRelease(mColorSpace);
}

void IGraphicsMac::Resize(int w, int h, bool keepControls)
{
  IGraphics::Resize(w, h, keepControls);
  if (const auto view = mGraphicsCocoa)
  {
    view->setFrameSize(NSMakeSize(w, h));
    // The controls moved: their tooltip areas follow.
    UpdateTooltips();
  }
}

bool IGraphicsMac::WindowIsOpen()
{
  return mGraphicsCocoa != nullptr;
}

const char* IGraphicsMac::GetGUIAPI()
{
  return "Cocoa GUI";
}

void* IGraphicsMac::OpenWindow(void* parent)
{
  // One view at a time: any previous view is closed first.
  CloseWindow();
  const auto view = std::make_shared<IGraphicsCocoa_vNubrik_au>();
  view->initWithIGraphics(this);
  mGraphicsCocoa = view;
  if (parent)
    static_cast<NSView*>(parent)->addSubview(view);
  UpdateTooltips();
  return view.get();
}

void* IGraphicsMac::OpenCocoaWindow(void* parent)
{
  return IGraphicsMac::OpenWindow(parent);
}

void IGraphicsMac::CloseWindow()
{
  // The handle is moved out first, so WindowIsOpen is false during closing and a call made
  // meanwhile returns at once.
  const std::shared_ptr<IGraphicsCocoa_vNubrik_au> view = std::move(mGraphicsCocoa);
  if (!view)
    return;
  view->removeAllToolTips();
  view->killTimer();
  // A view that has already disconnected itself in removeFromSuperview is not removed again.
  if (view->mGraphics == this)
  {
    view->mGraphics = nullptr;
    view->removeFromSuperview();
  }
}

void* IGraphicsMac::GetWindow()
{
  return mGraphicsCocoa.get();
}

bool IGraphicsMac::ReservedQuery()
{
  return false;
}

void IGraphicsMac::UpdateFPS(int fps)
{
  if (NSThread::isMainThread())
  {
    if (const auto view = mGraphicsCocoa)
      view->UpdateFPS(fps);
    return;
  }
  // The timer belongs to the main thread: the change waits for its next turn.
  std::weak_ptr<MainThreadLink> link = mMainThreadLink;
  // The link is held weakly, so the block does nothing once the editor and its link are gone.
  NSRunLoop::mainRunLoop()->performBlock([link, fps] {
    if (const auto l = link.lock())
    {
      std::lock_guard<std::mutex> lock(l->mutex);
      if (l->editor)
        l->editor->UpdateFPS(fps);
    }
  });
}

void IGraphicsMac::SetWindowTransparency(int alpha)
{
  if (const auto view = mGraphicsCocoa)
    view->SetWindowTransparency(alpha);
}

void IGraphicsMac::UpdateTooltips()
{
  const auto view = mGraphicsCocoa;
  if (!view || !mEnableTooltips)
    return;
  view->removeAllToolTips();
  for (int i = 0; i < NControls(); ++i)
  {
    const IControl* c = GetControl(i);
    // Hidden controls and controls with an empty target get no tooltip area.
    if (!c->IsHidden() && !c->GetTargetRECT().Empty())
      view->registerToolTip(c->GetTargetRECT());
  }
}

void IGraphicsMac::AttachToHostWindow(void* hostWindow)
{
  if (!hostWindow)
    return;
  DetachFromHostWindow();
  mHostWindow = std::make_unique<NSWindow>(static_cast<WindowRef>(hostWindow));
  mHostWindow->setCanHide(true);
  mHostWindow->setReleasedWhenClosed(true);
  const NSRect frame = mHostWindow->frame();
  // The child window is centred across the host's width: a frame 600 wide and an editor 500 wide
  // give an offset of 50.
  const CGFloat xOffset = NSWidth(frame) > mWidth ? std::floor((NSWidth(frame) - mWidth) * 0.5) : 0.0;

  mChildWindow = std::make_unique<CustomCocoaWindow_vNubrik_au>(
      NSMakeRect(NSMinX(frame) + xOffset, NSMinY(frame), mWidth, mHeight), NSBorderlessWindowMask,
      NSBackingStoreBuffered, false);
  mChildWindow->setOpaque(true);
  mChildWindow->setCanHide(true);
  mChildWindow->setHasShadow(false);
  mChildWindow->setReleasedWhenClosed(true);

  OpenWindow(mChildWindow->contentView());
  mHostWindow->addChildWindow(mChildWindow.get(), NSWindowAbove);
  mHostWindow->orderFront();
  mHostWindow->display();
  // A one-shot timer, because ordering the host window to the front can cover the child. It
  // captures this, and DetachFromHostWindow invalidates it, including when the editor is
  // destroyed.
  mChildFrontTimer = NSTimer::scheduledTimerWithTimeInterval(kChildFrontDelay, false, [this](NSTimer*) {
    if (mChildWindow)
      mChildWindow->orderFront();
  });
}

void IGraphicsMac::DetachFromHostWindow()
{
  // The timer is invalidated first, so it cannot fire into an editor that is detaching.
  if (mChildFrontTimer)
    mChildFrontTimer->invalidate();
  mChildFrontTimer.reset();
  if (!mHostWindow)
    return;
  // The view is closed before its windows.
  CloseWindow();
  if (mChildWindow)
  {
    // Both windows leave the screen before the child is closed and unlinked from the host.
    mChildWindow->orderOut();
    mHostWindow->orderOut();
    mChildWindow->close();
    mHostWindow->removeChildWindow(mChildWindow.get());
    mChildWindow.reset();
  }
  mHostWindow->close();
  mHostWindow.reset();
}
