/*
 * Bridges the platform's view to the editor. Each mouse handler goes through MouseEvent, which
 * does nothing once mGraphics is null; otherwise it turns the point into GUI pixels, remembers it
 * for keyDown and builds the modifier record. A repeating timer, started in initWithIGraphics and
 * replaced by UpdateFPS, calls onTimer; onTimer runs the editor's timer hook and marks the dirty
 * areas for display. drawRect then asks the editor to draw those areas. removeFromSuperview and
 * IGraphicsMac::CloseWindow both clear mGraphics, and after that the handlers do nothing.
 */
#include "gui/mac/IGraphicsCocoa_vNubrik_au.h"

#include "gui/IControl.h"
#include "gui/mac/CocoaCoordinates.h"
#include "gui/mac/IGraphicsMac.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSWindow.h"

namespace
{
// Digits and letters take consecutive codes from their first one, so '7' is 5 + 7 = 12 and 'C' is
// 15 + 2 = 17.
enum EKeyCode
{
  kKeySpace = 0,
  kKeyUp = 1,
  kKeyDown = 2,
  kKeyLeft = 3,
  kKeyRight = 4,
  kKeyDigit0 = 5,
  kKeyLetterA = 15
};
}  // namespace

// Every rectangle the editor keeps apart reaches drawRect: apart.
static_assert(IRECTList::kMaxRects <= IGraphicsCocoa_vNubrik_au::kMaxInvalidRects);

IMouseMod LeftButtonMod(NSEventModifierFlags flags)
{
  return IMouseMod(true, (flags & NSCommandKeyMask) != 0, (flags & NSShiftKeyMask) != 0,
                   (flags & NSControlKeyMask) != 0, (flags & NSAlternateKeyMask) != 0);
}

IMouseMod RightButtonMod(NSEventModifierFlags flags)
{
  return IMouseMod(false, true, (flags & NSShiftKeyMask) != 0, (flags & NSControlKeyMask) != 0,
                   (flags & NSAlternateKeyMask) != 0);
}

// Named keys match by hardware code first, so the space bar gives kKeySpace whatever character it
// reports. Other keys go by character, in either case: 'q' gives 15 + 16 = 31.
int EditorKeyCode(unsigned short keyCode, unichar c)
{
  switch (keyCode)
  {
    case kVK_Space: return kKeySpace;
    case kVK_UpArrow: return kKeyUp;
    case kVK_DownArrow: return kKeyDown;
    case kVK_LeftArrow: return kKeyLeft;
    case kVK_RightArrow: return kKeyRight;
    default: break;
  }
  if (c >= '0' && c <= '9')
    return kKeyDigit0 + (c - '0');
  if (c >= 'A' && c <= 'Z')
    return kKeyLetterA + (c - 'A');
  if (c >= 'a' && c <= 'z')
    return kKeyLetterA + (c - 'a');
  return -1;
}

IGraphicsCocoa_vNubrik_au::IGraphicsCocoa_vNubrik_au() = default;

IGraphicsCocoa_vNubrik_au::~IGraphicsCocoa_vNubrik_au()
{
  // Stops the run loop from firing the timer after the view is gone.
  killTimer();
}

void IGraphicsCocoa_vNubrik_au::initWithIGraphics(IGraphicsMac* graphics)
{
  mGraphics = graphics;
  // With no editor the view gets no frame size and no timer, and every handler returns at once.
  if (!mGraphics)
    return;
  setFrame(NSMakeRect(0, 0, mGraphics->Width(), mGraphics->Height()));
  StartTimer(mGraphics->FPS());
  if (mGraphics->mAcceptFileDrops)
    registerForDraggedTypes({NSFilenamesPboardType});
}

void IGraphicsCocoa_vNubrik_au::StartTimer(int fps)
{
  // The timer holds the view weakly: an invalidated timer must not keep it.
  std::weak_ptr<NSView> self = weak_from_this();
  // The lambda checks that the view still lives before it casts it back. weak_from_this needs the
  // view to be held by a shared handle, as OpenWindow does.
  mTimer = NSTimer::timerWithTimeInterval(1.0 / fps, true, [self](NSTimer* timer) {
    if (const auto view = self.lock())
      static_cast<IGraphicsCocoa_vNubrik_au*>(view.get())->onTimer(timer);
  });
  // Common modes let the timer fire while a menu is tracked or a window is resized.
  NSRunLoop::currentRunLoop()->addTimer(mTimer, NSRunLoopCommonModes);
}

void IGraphicsCocoa_vNubrik_au::killTimer()
{
  if (mTimer)
    mTimer->invalidate();
  // Once mTimer is cleared, onTimer ignores any fire still coming from the old timer.
  mTimer.reset();
}

bool IGraphicsCocoa_vNubrik_au::isOpaque()
{
  return mGraphics != nullptr;
}

bool IGraphicsCocoa_vNubrik_au::acceptsFirstMouse(const NSEvent*)
{
  return true;
}

void IGraphicsCocoa_vNubrik_au::viewDidMoveToWindow()
{
  if (NSWindow* w = window())
  {
    // As first responder the view gets key events for keyDown, and mouse-moved events feed the
    // editor's mouse-over.
    w->makeFirstResponder(this);
    w->setAcceptsMouseMovedEvents(true);
  }
}

void IGraphicsCocoa_vNubrik_au::drawRect(NSRect rect)
{
  if (!mGraphics)
    return;
  const NSRect* rects = nullptr;
  NSInteger n = 0;
  getRectsBeingDrawn(&rects, &n);
  // In three cases the whole area goes to one Draw call: reference drawing is on, there are zero
  // or one rectangles, or there are more rectangles than parts can hold. Otherwise each rectangle
  // is converted and drawn on its own.
  if (mGraphics->mReferenceDrawing || n <= 1 || n > NSInteger(kMaxInvalidRects))
  {
    const IRECT r = FromViewRect(rect, mGraphics->Height());
    mGraphics->Draw(&r);
    return;
  }
  IRECT parts[kMaxInvalidRects];
  for (NSInteger i = 0; i < n; ++i)
    parts[i] = FromViewRect(rects[i], mGraphics->Height());
  mGraphics->DrawRects(parts, int(n));
}

void IGraphicsCocoa_vNubrik_au::onTimer(NSTimer* timer)
{
  if (!timer || timer != mTimer.get())
    return;
  if (mGraphics)
    mGraphics->OnGUITimer();
  // The plug-in's hook may have closed the window.
  IRECT r;
  // IsDirty fills r with the union of the dirty areas. Nothing is marked when nothing is dirty.
  if (!mGraphics || !mGraphics->IsDirty(&r))
    return;
  // (Controls without a rectangle dirty the frame with nothing to keep
  // apart: then the union, empty, goes as it always went.)
  if (mGraphics->mReferenceDrawing || mGraphics->DirtyRects().Size() == 0)
  {
    setNeedsDisplayInRect(ToViewRect(r, mGraphics->Height()));
    return;
  }
  // The dirty controls' rectangles one by one: the drawing and the
  // presentation then cover only them.
  for (const IRECT& part : mGraphics->DirtyRects())
    setNeedsDisplayInRect(ToViewRect(part, mGraphics->Height()));
}

void IGraphicsCocoa_vNubrik_au::getMouseXY(const NSEvent& event, int* x, int* y)
{
  const NSPoint p = convertPointFromView(event.locationInWindow(), nullptr);
  // Kept as the last mouse position so that keyDown can report keys at the mouse.
  ViewPointToGUI(p, mGraphics->Height(), x, y);
  mPrevX = *x;
  mPrevY = *y;
}

bool IGraphicsCocoa_vNubrik_au::MouseEvent(const NSEvent& event, bool rightButton, int* x, int* y, IMouseMod* mod)
{
  if (!mGraphics)
    return false;
  // mGraphics is checked first because getMouseXY reads the editor's height.
  getMouseXY(event, x, y);
  *mod = rightButton ? RightButtonMod(event.modifierFlags()) : LeftButtonMod(event.modifierFlags());
  return true;
}

void IGraphicsCocoa_vNubrik_au::mouseDown(const NSEvent& event)
{
  int x, y;
  IMouseMod mod;
  if (!MouseEvent(event, false, &x, &y, &mod))
    return;
  // A click count of 2 or more goes as a double click instead of a press.
  if (event.clickCount() >= 2)
    mGraphics->OnMouseDblClick(x, y, &mod);
  else
    mGraphics->OnMouseDown(x, y, &mod);
}

void IGraphicsCocoa_vNubrik_au::mouseUp(const NSEvent& event)
{
  int x, y;
  IMouseMod mod;
  if (MouseEvent(event, false, &x, &y, &mod))
    mGraphics->OnMouseUp(x, y, &mod);
}

void IGraphicsCocoa_vNubrik_au::mouseDragged(const NSEvent& event)
{
  int x, y;
  IMouseMod mod;
  // While the text field is open, drags never reach the editor.
  if (!mTextFieldView && MouseEvent(event, false, &x, &y, &mod))
    mGraphics->OnMouseDrag(x, y, &mod);
}

void IGraphicsCocoa_vNubrik_au::rightMouseDown(const NSEvent& event)
{
  int x, y;
  IMouseMod mod;
  // Right-button presses never go as double clicks.
  if (MouseEvent(event, true, &x, &y, &mod))
    mGraphics->OnMouseDown(x, y, &mod);
}

void IGraphicsCocoa_vNubrik_au::rightMouseUp(const NSEvent& event)
{
  int x, y;
  IMouseMod mod;
  if (MouseEvent(event, true, &x, &y, &mod))
    mGraphics->OnMouseUp(x, y, &mod);
}

void IGraphicsCocoa_vNubrik_au::rightMouseDragged(const NSEvent& event)
{
  int x, y;
  IMouseMod mod;
  if (!mTextFieldView && MouseEvent(event, true, &x, &y, &mod))
    mGraphics->OnMouseDrag(x, y, &mod);
}

void IGraphicsCocoa_vNubrik_au::mouseMoved(const NSEvent& event)
{
  int x, y;
  IMouseMod mod;
  if (MouseEvent(event, false, &x, &y, &mod))
    mGraphics->OnMouseOver(x, y, &mod);
}

void IGraphicsCocoa_vNubrik_au::keyDown(const NSEvent& event)
{
  if (!mGraphics)
    return;
  // Dead keys and input methods give no single character: dropped.
  const NSString& chars = event.charactersIgnoringModifiers();
  if (chars.length() != 1)
    return;
  const int code = EditorKeyCode(event.keyCode(), chars.characterAtIndex(0));
  // An unknown key (-1) or one the editor refuses goes on through NSView::keyDown to the next
  // responder.
  if (code < 0 || !mGraphics->OnKeyDown(mPrevX, mPrevY, code))
    NSView::keyDown(event);
}

void IGraphicsCocoa_vNubrik_au::scrollWheel(const NSEvent& event)
{
  if (!mGraphics)
    return;
  // Scrolling ends text entry before the wheel can change a value.
  if (mTextFieldView)
    endUserInput();
  int x, y;
  IMouseMod mod;
  // The result is ignored because mGraphics was checked above.
  MouseEvent(event, false, &x, &y, &mod);
  // The delta is truncated to whole steps, so a deltaY of 0.7 gives 0 and deltaX is tried instead.
  // A small scroll on both axes sends nothing.
  int d = int(event.deltaY());
  if (d == 0)
    d = int(event.deltaX());
  if (d != 0)
    mGraphics->OnMouseWheel(x, y, &mod, d);
}

void IGraphicsCocoa_vNubrik_au::removeFromSuperview()
{
  // This strong handle keeps the view alive while CloseWindow drops the editor's handle to it.
  // mGraphics is cleared first so that CloseWindow sees the view as disconnected and does not call
  // back here.
  const auto keep = weak_from_this().lock();
  if (mTextFieldView)
    endUserInput();
  if (IGraphicsMac* graphics = mGraphics)
  {
    mGraphics = nullptr;
    graphics->CloseWindow();
  }
  NSView::removeFromSuperview();
}

void IGraphicsCocoa_vNubrik_au::UpdateFPS(int fps)
{
  // A rate of 0 or less would make a timer that never fires.
  if (!mGraphics || fps <= 0 || fps == mGraphics->mFPS)
    return;
  // The old timer goes before the new one starts, so mTimer never stands for two timers.
  killTimer();
  StartTimer(fps);
  mGraphics->mFPS = fps;
}

void IGraphicsCocoa_vNubrik_au::SetWindowTransparency(int alpha)
{
  if (NSWindow* w = window())
  {
    // alpha runs from 0 to 255; 128 gives about 0.5.
    w->setAlphaValue(alpha / 255.0);
    // The window is made non-opaque so that the alpha shows.
    w->setOpaque(false);
  }
}

NSString IGraphicsCocoa_vNubrik_au::stringForToolTip(NSView*, NSToolTipTag, NSPoint, void*)
{
  // Tooltips turned off while the view is open keep their areas (only a new
  // registration drops them): none of them says anything then.
  if (!mGraphics || !mGraphics->mEnableTooltips)
    return NSString();
  // The text comes from the control now under the mouse, not from the area that was registered.
  // With no control the text is empty.
  const IControl* c = mGraphics->GetControl(mGraphics->GetMouseOver());
  return NSString(c ? c->GetTooltip() : "");
}

void IGraphicsCocoa_vNubrik_au::registerToolTip(const IRECT& rect)
{
  if (mGraphics)
    addToolTipRect(ToViewRect(rect, mGraphics->Height()), this, nullptr);
}

NSDragOperation IGraphicsCocoa_vNubrik_au::draggingEntered(const NSDraggingInfo& info)
{
  return info.hasType(NSFilenamesPboardType) ? NSDragOperationGeneric : NSDragOperationNone;
}

bool IGraphicsCocoa_vNubrik_au::performDragOperation(const NSDraggingInfo& info)
{
  // Only the first file goes to the editor. The drop counts as performed even when nothing was
  // sent.
  if (mGraphics && info.hasType(NSFilenamesPboardType) && !info.filenames().empty())
  {
    int x, y;
    ViewPointToGUI(convertPointFromView(info.draggingLocation(), nullptr), mGraphics->Height(), &x, &y);
    mGraphics->OnDrop(info.filenames().front().UTF8String(), x, y);
  }
  return true;
}
