/*
 * Creates and maps a top-level X window on the owner's screen, with a 24-bit TrueColor visual and
 * its own colormap. It is either an override-redirect popup or a dialog that is transient for the
 * owner's top-level window. Drawing goes to mCanvas. Present copies the canvas into mFrame as RGBA
 * bytes and puts that into the window through an X image. Create returns null when the owner can't
 * be queried or no matching visual or image is available. The destructor frees whatever was made.
 */
#include "platform/x11/NubrikX11Surface.h"

#include "platform/cocoa/NubrikPixelRect.h"
#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11Image.h"
#include "platform/x11/NubrikX11QuietErrors.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace
{
// The window of the screen's root that holds window (window itself when it
// is one).
::Window TopLevelOf(Display* d, ::Window window)
{
  ::Window at = window;
  // Climbs parent by parent until the parent is the root or none; a failed query stops at the
  // window reached so far.
  for (;;)
  {
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, at, &root, &parent, &children, &n))
      return at;
    // Only the parent and root are wanted, so the child list is freed at once.
    if (children)
      XFree(children);
    if (parent == root || parent == None)
      return at;
    at = parent;
  }
}
}  // namespace

// The canvas is never smaller than 1 by 1, even for a zero or negative size.
NubrikX11Surface::NubrikX11Surface(NubrikX11Display& display, int width, int height)
  : mDisplay(display), mCanvas(std::max(width, 1), std::max(height, 1))
{
}

std::unique_ptr<NubrikX11Surface> NubrikX11Surface::Create(NubrikX11Display& display, Kind kind, ::Window owner,
                                                           int x, int y, int width, int height,
                                                           const std::string& title,
                                                           const std::function<void(::Window)>& beforeMap)
{
  std::unique_ptr<NubrikX11Surface> made(new NubrikX11Surface(display, width, height));
  // On failure the unique_ptr destroys the half-made surface, and its destructor frees whatever
  // Make had created.
  if (!made->Make(kind, owner, x, y, title, beforeMap))
    return nullptr;
  return made;
}

bool NubrikX11Surface::Make(Kind kind, ::Window owner, int x, int y, const std::string& title,
                            const std::function<void(::Window)>& beforeMap)
{
  Display* d = mDisplay.XDisplay();
  XWindowAttributes ownerAttributes{};
  {
    // The quiet scope turns an error for an owner already destroyed into a false return, and it
    // ends before any later request.
    const NubrikX11QuietErrors quiet(d);
    if (owner == None || !XGetWindowAttributes(d, owner, &ownerAttributes))
      return false;
  }
  const int screen = XScreenNumberOfScreen(ownerAttributes.screen);
  XVisualInfo visual{};
  // Without a 24-bit TrueColor visual no window is made.
  if (!XMatchVisualInfo(d, screen, 24, TrueColor, &visual))
    return false;
  const ::Window root = RootWindow(d, screen);
  const int screenWidth = DisplayWidth(d, screen);
  const int screenHeight = DisplayHeight(d, screen);
  const int w = Width();
  const int h = Height();

  ::Window transientFor = None;
  if (kind == Kind::kDialog)
  {
    transientFor = TopLevelOf(d, owner);
    XWindowAttributes top{};
    int topX = 0, topY = 0;
    ::Window child = None;
    if (XGetWindowAttributes(d, transientFor, &top) &&
        XTranslateCoordinates(d, transientFor, root, 0, 0, &topX, &topY, &child))
    {
      // The dialog is centred across the owner's top-level window and placed a third of the way
      // down. Example: a top level at 100,50 of 800x600 and a dialog of 400x300 give x = 300 and y
      // = 150.
      x = topX + (top.width - w) / 2;
      y = topY + (top.height - h) / 3;
    }
  }
  // The window stays on screen when it fits; one bigger than the screen starts at 0.
  mX = std::clamp(x, 0, std::max(0, screenWidth - w));
  mY = std::clamp(y, 0, std::max(0, screenHeight - h));

  mColormap = XCreateColormap(d, root, visual.visual, AllocNone);
  XSetWindowAttributes a{};
  a.colormap = mColormap;
  a.border_pixel = 0;
  // With no background pixmap, the server leaves exposed areas as they are until Present repaints
  // them.
  a.background_pixmap = None;
  // Popups bypass the window manager and ask for save-under; they select no pointer or key events
  // here.
  a.override_redirect = kind == Kind::kPopup ? True : False;
  a.save_under = kind == Kind::kPopup ? True : False;
  a.event_mask = kind == Kind::kPopup ? (ExposureMask | StructureNotifyMask)
                                      : (ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                                         PointerMotionMask | KeyPressMask | FocusChangeMask);
  mWindow = XCreateWindow(d, root, mX, mY, unsigned(w), unsigned(h), 0, 24, InputOutput, visual.visual,
                          CWColormap | CWBorderPixel | CWBackPixmap | CWOverrideRedirect | CWSaveUnder | CWEventMask,
                          &a);
  mGC = XCreateGC(d, mWindow, 0, nullptr);
  if (kind == Kind::kDialog)
  {
    XStoreName(d, mWindow, title.c_str());
    XSetTransientForHint(d, mWindow, transientFor);
    // Where it is asked to be, and no bigger or smaller.
    XSizeHints* hints = XAllocSizeHints();
    if (hints)
    {
      // A set position and equal minimum and maximum sizes ask the window manager to keep the
      // dialog where it was placed and at that one size.
      hints->flags = PPosition | PMinSize | PMaxSize;
      hints->x = mX;
      hints->y = mY;
      hints->min_width = hints->max_width = w;
      hints->min_height = hints->max_height = h;
      XSetWMNormalHints(d, mWindow, hints);
      XFree(hints);
    }
    // With WM_DELETE_WINDOW registered, the window manager's close arrives as a ClientMessage that
    // IsCloseRequest recognises.
    mDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, mWindow, &mDeleteWindow, 1);
  }
  mImage = NubrikX11Image::Create(d, visual.visual, mDisplay.HasShm(), w, h);
  if (!mImage)
    return false;
  mFrame.Reset(w, h);
  // beforeMap sees the fully set-up window before it is mapped, so anything it sets is in place
  // when the window first appears.
  if (beforeMap)
    beforeMap(mWindow);
  XMapRaised(d, mWindow);
  XFlush(d);
  return true;
}

NubrikX11Surface::~NubrikX11Surface()
{
  Display* d = mDisplay.XDisplay();
  mImage.reset();
  if (mGC)
    XFreeGC(d, mGC);
  if (mWindow != None)
    XDestroyWindow(d, mWindow);
  if (mColormap != None)
    XFreeColormap(d, mColormap);
  XFlush(d);
}

bool NubrikX11Surface::IsCloseRequest(const XEvent& event) const
{
  // mDeleteWindow stays None for popups, so they never report a close request.
  return event.type == ClientMessage && event.xclient.window == mWindow && event.xclient.format == 32 &&
         Atom(event.xclient.data.l[0]) == mDeleteWindow && mDeleteWindow != None;
}

void NubrikX11Surface::Present()
{
  if (!mImage)
    return;
  const int w = Width();
  const int h = Height();
  const LICE_pixel* bits = mCanvas.getBits();
  const int span = mCanvas.getRowSpan();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      // Rows are indexed by the canvas's row span, which may be wider than its width.
      const LICE_pixel p = bits[std::size_t(y) * std::size_t(span) + std::size_t(x)];
      std::uint8_t* q = mFrame.Pixel(x, y);
      // Each canvas pixel is split into R, G and B bytes, with alpha forced to opaque.
      q[0] = std::uint8_t(LICE_GETR(p));
      q[1] = std::uint8_t(LICE_GETG(p));
      q[2] = std::uint8_t(LICE_GETB(p));
      q[3] = 255;
    }
  const NubrikPixelRect all{0, 0, w, h};
  // The whole frame is sent on each call, not only the parts that changed.
  mImage->Fill(mFrame, all);
  mImage->Put(mWindow, mGC, all);
  XFlush(mDisplay.XDisplay());
}
