#include "platform/x11/NubrikX11Window.h"

#include "platform/cocoa/CGDisplay.h"
#include "platform/cocoa/NSThread.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikPixelRect.h"
#include "platform/x11/NubrikX11Cursor.h"
#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11Image.h"
#include "platform/x11/NubrikX11InputMap.h"
#include "platform/x11/NubrikX11QuietErrors.h"
#include "platform/x11/NubrikX11Tooltip.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// LeaveWindowMask feeds the tooltip's leave and grab handling. StructureNotifyMask brings the
// destroy and unmap events that hide the tooltip. FocusChangeMask moves the input context's focus.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask | FocusChangeMask | LeaveWindowMask;

// The stand-in's windows and views belong to the process's first thread.
void AssertMainThread()
{
#if defined(NUBRIK_THREAD_CHECKS) || !defined(NDEBUG)
  // Checked only in debug builds or with NUBRIK_THREAD_CHECKS; a wrong thread aborts the process.
  if (!NSThread::isMainThread())
  {
    std::fputs("Nubrik: an X11 window function ran off the main thread\n", stderr);
    std::abort();
  }
#endif
}

// The keys the NSEvent stand-in names, as the character it gives them.
unichar NamedKey(KeySym keysym)
{
  // For any other keysym it returns 0, which sends the key down OnKey's text path. Keypad twins
  // map to the same character as the main keys.
  switch (keysym)
  {
    case XK_Return:
    case XK_KP_Enter: return '\r';
    case XK_Escape: return 0x1B;
    // The other platform's "delete" is the key left of it that rubs out
    // backwards; the stand-in names no other.
    case XK_BackSpace:
    case XK_Delete:
    case XK_KP_Delete: return 0x7F;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab: return '\t';
    case XK_Up:
    case XK_KP_Up: return NSUpArrowFunctionKey;
    case XK_Down:
    case XK_KP_Down: return NSDownArrowFunctionKey;
    case XK_Left:
    case XK_KP_Left: return NSLeftArrowFunctionKey;
    case XK_Right:
    case XK_KP_Right: return NSRightArrowFunctionKey;
    default: return 0;
  }
}

// The character of a keysym that stands for one; 0 for none.
char32_t KeysymCharacter(KeySym keysym)
{
  // Keysyms in the printable Latin-1 ranges equal their code points. Keysyms with 0x01 in the top
  // byte carry a code point in the rest, so 0x01000416 gives 0x416. Everything else, such as
  // function keys, gives 0.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    return char32_t(keysym);
  if ((keysym & 0xFF000000ul) == 0x01000000ul)
    return char32_t(keysym & 0x00FFFFFFul);
  return 0;
}

std::string Utf8(char32_t c)
{
  // Encodes UTF-8 by range. For example, 0x416 is under 0x800, so it takes two bytes: 0xC0 | 0x10
  // = 0xD0 and 0x80 | 0x16 = 0x96.
  std::string out;
  if (c < 0x80)
    out += char(c);
  else if (c < 0x800)
  {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  }
  else if (c < 0x10000)
  {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  else
  {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Latin1ToUtf8(const char* text, int n)
{
  std::string out;
  // Each byte is taken as a Latin-1 code point, so bytes from 0x80 up become two UTF-8 bytes.
  for (int i = 0; i < n; ++i)
    out += Utf8(char32_t(static_cast<unsigned char>(text[i])));
  return out;
}
}  // namespace

NubrikX11Window::NubrikX11Window(NubrikX11Display& display, NSWindow& window) : mDisplay(display), mNSWindow(window)
{
}

std::unique_ptr<NubrikX11Window> NubrikX11Window::Create(NubrikX11Display& display, ::Window parent, NSWindow& window)
{
  AssertMainThread();
  // The constructor is private, so every window comes through here. When Make fails, the
  // unique_ptr destroys the partly made object and the caller gets null.
  std::unique_ptr<NubrikX11Window> made(new NubrikX11Window(display, window));
  if (!made->Make(parent))
    return nullptr;
  return made;
}

bool NubrikX11Window::Make(::Window parent)
{
  Display* d = mDisplay.XDisplay();
  XWindowAttributes parentAttributes{};
  {
    const NubrikX11QuietErrors quiet(d);
    // The host's parent may already be gone. Its attributes give the screen on which the visual is
    // matched.
    if (!XGetWindowAttributes(d, parent, &parentAttributes))
      return false;
  }
  XVisualInfo visual{};
  const int screen = XScreenNumberOfScreen(parentAttributes.screen);
  // If the parent's screen has no 24-bit TrueColor visual, no window is made.
  if (!XMatchVisualInfo(d, screen, 24, TrueColor, &visual))
    return false;
  mVisual = visual.visual;
  // A window whose visual may differ from its parent's needs its own colormap and an explicit
  // border pixel, or XCreateWindow fails with BadMatch. Hence CWColormap and CWBorderPixel below.
  mColormap = XCreateColormap(d, RootWindow(d, screen), mVisual, AllocNone);

  // The backing store as it is now.
  mNSWindow.displayIfNeeded();
  const NubrikFrame& store = mNSWindow.backingStore();
  // Zero sizes become 1, because an X window cannot have a zero width or height.
  mWidth = std::max(store.width, 1);
  mHeight = std::max(store.height, 1);

  XSetWindowAttributes a{};
  a.colormap = mColormap;
  a.border_pixel = 0;
  // No background: the server clears nothing that the store then paints over.
  a.background_pixmap = None;
  // On a resize, the server keeps the contents at the top left instead of discarding them until
  // the next present repaints.
  a.bit_gravity = NorthWestGravity;
  a.event_mask = kEventMask;
  mWindow = XCreateWindow(d, parent, 0, 0, unsigned(mWidth), unsigned(mHeight), 0, 24, InputOutput, mVisual,
                          CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity | CWEventMask, &a);
  mGC = XCreateGC(d, mWindow, 0, nullptr);
  mCursor = std::make_unique<NubrikX11Cursor>(d, mWindow);
  mTooltip = std::make_unique<NubrikX11Tooltip>(mDisplay, mNSWindow, mWindow);
  if (XIM im = mDisplay.InputMethod())
  {
    // With preedit and status set to nothing, the input method draws nothing in this window.
    mInputContext = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, mWindow,
                              XNFocusWindow, mWindow, nullptr);
    unsigned long filtered = 0;
    // XGetICValues returns null on success. The events the input method filters are then added to
    // the window's mask.
    if (mInputContext && !XGetICValues(mInputContext, XNFilterEvents, &filtered, nullptr))
      XSelectInput(d, mWindow, kEventMask | long(filtered));
  }
  mDisplay.AddWindow(this);
  XMapWindow(d, mWindow);

  // The rectangles drawn so far are dropped, since the whole store is shown next. Zeroing the size
  // makes Resize see a change, so it sizes the window to the store and calls mOnResize. A 400x300
  // store against 0x0 takes that branch even if the window already has that size.
  mNSWindow.takeDrawnRects();
  mWidth = mHeight = 0;
  if (Resize())
    Show(NubrikPixelRect{0, 0, mWidth, mHeight});
  XFlush(d);
  return true;
}

NubrikX11Window::~NubrikX11Window()
{
  AssertMainThread();
  // The tooltip and its popup go before the window they belong to.
  mDisplay.RemoveWindow(this);
  mTooltip.reset();
  Display* d = mDisplay.XDisplay();
  // The host may have destroyed the parent, and this window with it, first.
  const NubrikX11QuietErrors quiet(d);
  // The input context goes before its client window, and the image and cursor go before the GC and
  // the window.
  if (mInputContext)
    XDestroyIC(mInputContext);
  mImage.reset();
  mCursor.reset();
  if (mGC)
    XFreeGC(d, mGC);
  if (mWindow != None)
    XDestroyWindow(d, mWindow);
  if (mColormap != None)
    XFreeColormap(d, mColormap);
}

bool NubrikX11Window::UsesShm() const { return mImage && mImage->Shared(); }

// Recreates the image on every call, even at the same size. An empty store leaves no image, so
// Show and Present put nothing until the store has a size. Returns whether an image exists.
bool NubrikX11Window::Resize()
{
  const NubrikFrame& store = mNSWindow.backingStore();
  mImage.reset();
  if (store.width <= 0 || store.height <= 0)
    return false;
  Display* d = mDisplay.XDisplay();
  // The image uses shared memory only when the display reports it.
  mImage = NubrikX11Image::Create(d, mVisual, mDisplay.HasShm(), store.width, store.height);
  if (store.width != mWidth || store.height != mHeight)
  {
    mWidth = store.width;
    mHeight = store.height;
    if (mWindow != None)
      XResizeWindow(d, mWindow, unsigned(mWidth), unsigned(mHeight));
    if (mOnResize)
      mOnResize(mWidth, mHeight);
  }
  return mImage != nullptr;
}

void NubrikX11Window::Show(const NubrikPixelRect& rect)
{
  // Does nothing without an image or after the window was destroyed.
  if (!mImage || mWindow == None)
    return;
  // Converts the rectangle from the store into the image, then puts that part on the window.
  mImage->Fill(mNSWindow.backingStore(), rect);
  mImage->Put(mWindow, mGC, rect);
}

void NubrikX11Window::Present()
{
  AssertMainThread();
  const NubrikFrame& store = mNSWindow.backingStore();
  // The drawn list is taken even when the window is gone, so it does not pile up.
  const std::vector<NubrikPixelRect> drawn = mNSWindow.takeDrawnRects();
  if (mWindow == None)
    return;
  // A store whose size no longer matches the image is shown whole after the resize, which covers
  // the drawn rectangles.
  if (!mImage || store.width != mImage->Width() || store.height != mImage->Height())
  {
    if (Resize())
      Show(NubrikPixelRect{0, 0, mWidth, mHeight});
  }
  else
  {
    // All converted before any is put: a shared image waits for the server
    // only once.
    for (const NubrikPixelRect& r : drawn)
      mImage->Fill(store, r);
    for (const NubrikPixelRect& r : drawn)
      mImage->Put(mWindow, mGC, r);
  }
  // A waiting tooltip shows only at a present after its delay has passed.
  FollowCursor();
  mTooltip->Service();
  XFlush(mDisplay.XDisplay());
}

// Example: X counts pixels down from the top, and the window counts points up from the bottom.
// With scale 2 and a window 300 points high, pixel (101, 100) becomes point (50, 250) before the
// offset.
NSPoint NubrikX11Window::Location(int x, int y) const
{
  // A store scale that is zero, negative or NaN falls back to the window's backing scale factor.
  CGFloat scale = mNSWindow.backingStoreScale();
  if (!(scale > 0))
    scale = mNSWindow.backingScaleFactor();
  // Whole points: the window's content counts in them.
  return NSMakePoint(std::floor(x / scale) + mPointerOffset.x,
                     NSHeight(mNSWindow.frame()) - std::floor(y / scale) + mPointerOffset.y);
}

NSEventModifierFlags NubrikX11Window::Flags(unsigned int state) const { return mDisplay.FlagsOfState(state); }

void NubrikX11Window::FollowCursor()
{
  if (mWindow == None || !mCursor)
    return;
  // The pointer is warped only when the cursor has a move pending.
  if (mCursor->TakeMove())
  {
    // The inverse of Location(): display (top-left origin) to screen to this
    // window's points to device pixels, less the pointer offset.
    const CGPoint p = NubrikCursorPosition();
    const NSRect frame = mNSWindow.frame();
    // Subtracting from the main display's height turns the top-left origin into the bottom-left
    // one that the window frame uses.
    const CGFloat screenY = CGFloat(CGDisplayPixelsHigh(CGMainDisplayID())) - p.y;
    CGFloat scale = mNSWindow.backingStoreScale();
    if (!(scale > 0))
      scale = mNSWindow.backingScaleFactor();
    const CGFloat x = p.x - frame.origin.x - mPointerOffset.x;
    const CGFloat y = NSHeight(frame) - (screenY - frame.origin.y - mPointerOffset.y);
    // The result is rounded to the nearest pixel. It is relative to this window, since the source
    // window is None.
    XWarpPointer(mDisplay.XDisplay(), None, mWindow, 0, 0, 0, 0, int(std::lround(x * scale)),
                 int(std::lround(y * scale)));
  }
  mCursor->Follow(mHeldButton != 0);
}

void NubrikX11Window::HandleEvent(XEvent& event)
{
  AssertMainThread();
  switch (event.type)
  {
    case Expose:
    {
      const NubrikFrame& store = mNSWindow.backingStore();
      // A stale image takes the full Present path, which resizes and shows everything. Otherwise
      // only the exposed rectangle is refilled from the store and put.
      if (!mImage || store.width != mImage->Width() || store.height != mImage->Height())
        Present();
      else
      {
        const XExposeEvent& e = event.xexpose;
        Show(NubrikPixelRect{e.x, e.y, e.width, e.height});
        XFlush(mDisplay.XDisplay());
      }
      return;
    }
    case ButtonPress:
    case ButtonRelease: OnButton(event.xbutton, event.type == ButtonPress); return;
    case MotionNotify: OnMotion(event.xmotion); return;
    case KeyPress:
    case KeyRelease: OnKey(event.xkey, event.type == KeyPress); return;
    case FocusIn:
      // The input context is told when the window gains or loses the X focus.
      if (mInputContext)
        XSetICFocus(mInputContext);
      return;
    case FocusOut:
      if (mInputContext)
        XUnsetICFocus(mInputContext);
      return;
    case DestroyNotify:
      // A window destroyed along with its parent is set to None, so Present, Show and the
      // destructor skip X calls on it.
      if (event.xdestroywindow.window == mWindow)
        mWindow = None;
      mTooltip->Hide();
      return;
    // Unmapping hides the tooltip as a press would, so its area stays quiet.
    case UnmapNotify: mTooltip->Hide(); return;
    case LeaveNotify:
      // A menu's grab takes the pointer where it is: its area stays quiet
      // after the menu, as after the click that opened it.
      if (event.xcrossing.mode == NotifyGrab)
        mTooltip->Hide();
      else
        mTooltip->Left();
      return;
    default: return;
  }
}

void NubrikX11Window::OnButton(const XButtonEvent& event, bool press)
{
  // Every press hides the tooltip and quietens its area, including wheel presses and buttons with
  // no role.
  if (press)
    mTooltip->Pressed();
  const NubrikX11InputMap::Button role = NubrikX11InputMap::ButtonOf(event.button);
  // Buttons the input map gives no role send nothing.
  if (role.kind == NubrikX11InputMap::Button::kNone)
    return;
  const NSPoint at = Location(event.x, event.y);
  mLastLocation = at;
  const NSEventModifierFlags flags = Flags(event.state);
  const NSInteger number = mNSWindow.windowNumber();
  if (role.kind == NubrikX11InputMap::Button::kWheel)
  {
    // Each wheel notch arrives as a press and a release. Only the press scrolls, so one notch
    // scrolls once.
    if (press)
      mNSWindow.sendEvent(NSEvent::scrollWheelEvent(at, flags, number, role.deltaX, role.deltaY));
    return;
  }
  const bool left = role.kind == NubrikX11InputMap::Button::kLeft;
  if (press)
  {
    // One button at a time holds the pointer.
    if (mHeldButton != 0)
      return;
    // Typing goes where the user clicked.
    XSetInputFocus(mDisplay.XDisplay(), mWindow, RevertToParent, event.time);
    CGFloat scale = mNSWindow.backingStoreScale();
    if (!(scale > 0))
      scale = 1;
    // The double-click distance in points becomes pixels, to match the X coordinates given to
    // mClicks. A store scale of zero or less counts as 1.
    const int reach = int(std::lround(kDoubleClickDistance * scale));
    // The button, its added modifiers and its click count are kept, so the drags and the release
    // report the same as the down.
    mHeldButton = event.button;
    mHeldAdds = role.adds;
    mHeldClicks = mClicks.Press(event.button, event.time, event.x, event.y, reach);
    mNSWindow.sendEvent(
        NSEvent::mouseEventWithType(left ? NSLeftMouseDown : NSRightMouseDown, at, flags | role.adds, number, mHeldClicks));
    FollowCursor();
    return;
  }
  // Releases of any button other than the held one are ignored, including a button pressed while
  // another was held.
  if (event.button != mHeldButton)
    return;
  mHeldButton = 0;
  mNSWindow.sendEvent(
      NSEvent::mouseEventWithType(left ? NSLeftMouseUp : NSRightMouseUp, at, flags | mHeldAdds, number, mHeldClicks));
  FollowCursor();
}

void NubrikX11Window::OnMotion(const XMotionEvent& event)
{
  const NSPoint at = Location(event.x, event.y);
  mLastLocation = at;
  const NSEventModifierFlags flags = Flags(event.state);
  const NSInteger number = mNSWindow.windowNumber();
  // mHeldButton covers only the tracked press. The tooltip also checks the X state bits, so a
  // button with no role, or an ignored second press, keeps it from waiting.
  if (mHeldButton == 0)
  {
    mNSWindow.sendEvent(NSEvent::mouseEventWithType(NSMouseMoved, at, flags, number, 0));
    // After the editor heard of the move: the text is the control's it reached.
    if (!(event.state & (Button1Mask | Button2Mask | Button3Mask)))
      mTooltip->Moved(at, event.x_root, event.y_root);
    return;
  }
  // The press's implicit grab brings the moves outside the window too.
  const bool left = NubrikX11InputMap::ButtonOf(mHeldButton).kind == NubrikX11InputMap::Button::kLeft;
  mNSWindow.sendEvent(NSEvent::mouseEventWithType(left ? NSLeftMouseDragged : NSRightMouseDragged, at,
                                                  flags | mHeldAdds, number, mHeldClicks));
  FollowCursor();
}

void NubrikX11Window::OnKey(XKeyEvent& event, bool press)
{
  if (press)
    mTooltip->Pressed();
  char latin1[32];
  KeySym keysym = NoSymbol;
  const int n = XLookupString(&event, latin1, sizeof latin1, &keysym, nullptr);
  // A modifier key alone sends no event; its effect arrives in the flags of other keys.
  if (IsModifierKey(keysym))
    return;
  const NSEventModifierFlags flags = Flags(event.state);
  const NSInteger number = mNSWindow.windowNumber();
  const NSEventType type = press ? NSKeyDown : NSKeyUp;
  // Named keys send the same character as both characters and characters-ignoring-modifiers, and
  // they are not recorded as held.
  if (const unichar named = NamedKey(keysym))
  {
    const NSString c = NSString::stringWithCharacters(&named, 1);
    mNSWindow.sendEvent(NSEvent::keyEventWithType(type, mLastLocation, flags, number, c, c,
                                                  NSEvent::keyCodeForCharacter(named)));
    return;
  }
  if (!press)
  {
    // The release of a key says what its press said, whatever the
    // keyboard's state is by now.
    for (auto it = mHeldKeys.begin(); it != mHeldKeys.end(); ++it)
      if (it->keycode == event.keycode)
      {
        const Typed held = *it;
        mHeldKeys.erase(it);
        // A single unmodified character picks the key code; anything else gets
        // kNubrikOtherKeyCode.
        const unsigned short code = held.ignoring.length() == 1
                                        ? NSEvent::keyCodeForCharacter(held.ignoring.characterAtIndex(0))
                                        : kNubrikOtherKeyCode;
        mNSWindow.sendEvent(
            NSEvent::keyEventWithType(NSKeyUp, mLastLocation, flags, number, held.characters, held.ignoring, code));
        return;
      }
  }
  // What was typed, the input method's way when there is one.
  std::string typed;
  // Presses go through the input method when there is one. Releases, and windows without a method,
  // use XLookupString's Latin-1 bytes. A press the method consumes, or one that types nothing,
  // leaves typed empty.
  if (press && mInputContext)
  {
    char text[64];
    KeySym ignored = NoSymbol;
    Status status = 0;
    const int length = Xutf8LookupString(mInputContext, &event, text, sizeof text, &ignored, &status);
    if (status == XLookupChars || status == XLookupBoth)
      typed.assign(text, std::size_t(length));
  }
  else
    typed = Latin1ToUtf8(latin1, n);
  // The same key without the editor's modifiers (Shift stays, as on the
  // other platform).
  XKeyEvent plain = event;
  // ControlMask and the modifier bits that carry Control, Option and Command are cleared; Shift
  // stays.
  plain.state &= ~(ControlMask | mDisplay.CarrierMask(NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask));
  KeySym plainKeysym = NoSymbol;
  char plainLatin1[32];
  const int plainLength = XLookupString(&plain, plainLatin1, sizeof plainLatin1, &plainKeysym, nullptr);
  std::string unmodified;
  // The keysym's character comes first, since XLookupString gives only Latin-1 bytes and so gives
  // no character for keysyms beyond Latin-1.
  if (const char32_t c = KeysymCharacter(plainKeysym))
    unmodified = Utf8(c);
  else
    unmodified = Latin1ToUtf8(plainLatin1, plainLength);
  // A key that types nothing, with or without modifiers, sends no event.
  if (typed.empty() && unmodified.empty())
    return;
  // With nothing unmodified, the typed text stands in, so characters-ignoring-modifiers is never
  // empty.
  if (unmodified.empty())
    unmodified = typed;
  const NSString characters(typed);
  const NSString ignoring(unmodified);
  if (press)
  {
    // A key repeat sends presses with no release between.
    bool held = false;
    // The first press's text is kept, so the release reports it even if the modifiers have changed
    // since.
    for (const Typed& t : mHeldKeys)
      held = held || t.keycode == event.keycode;
    if (!held)
      mHeldKeys.push_back(Typed{event.keycode, characters, ignoring});
  }
  // The key code is chosen the same way as for a recorded release.
  const unsigned short code =
      ignoring.length() == 1 ? NSEvent::keyCodeForCharacter(ignoring.characterAtIndex(0)) : kNubrikOtherKeyCode;
  mNSWindow.sendEvent(NSEvent::keyEventWithType(type, mLastLocation, flags, number, characters, ignoring, code));
}
