// Displays and windows as guests in a host's process: shared memory used
// only where the server takes it, several windows and connections that keep
// their own events, a host's connection whose other events stay queued for
// it, and nothing sent to the process's error handler when the host took
// the window away first or gave a window that is none.
#include "platform/cocoa/NSView.h"

#include "X11TestKit.h"

#include <vector>

namespace
{
// Counts the clicks that reach it.
class ClickView : public NSView
{
public:
  explicit ClickView(NSRect r) : NSView(r) {}
  void mouseDown(const NSEvent&) override { ++clicks; }
  // The first click into a window that is not key counts too.
  bool acceptsFirstMouse(const NSEvent*) override { return true; }
  int clicks = 0;
};

// A window of w x h points with a click counter over all of it.
struct CountingWindow
{
  CountingWindow(int w, int h)
    : window(std::make_unique<NSWindow>(NSMakeRect(0, 0, w, h), NSTitledWindowMask, NSBackingStoreBuffered, false)),
      view(std::make_shared<ClickView>(NSMakeRect(0, 0, w, h)))
  {
    window->contentView()->addSubview(view);
    window->makeKeyAndOrderFront();
    window->displayIfNeeded();
  }
  ~CountingWindow() { view->removeFromSuperview(); }
  std::unique_ptr<NSWindow> window;
  std::shared_ptr<ClickView> view;
};

// The errors that reach the process's handler while it lives.
class ErrorCount
{
public:
  ErrorCount() { sCount = 0; mPrevious = XSetErrorHandler(&Count); }
  ~ErrorCount() { XSetErrorHandler(mPrevious); }
  int Count() const { return sCount; }

private:
  static int Count(Display*, XErrorEvent*)
  {
    ++sCount;
    return 0;
  }
  static inline int sCount = 0;
  XErrorHandler mPrevious;
};

// A top-level window of the user's connection at (x, y), mapped.
Window TopLevel(Display* d, int x, int y, int w, int h)
{
  XSetWindowAttributes a{};
  a.override_redirect = True;
  const Window win = XCreateWindow(d, DefaultRootWindow(d), x, y, unsigned(w), unsigned(h), 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  XMapWindow(d, win);
  XSync(d, False);
  return win;
}

using X11Display = X11Test;

TEST_F(X11Display, SharedMemoryIsUsedWhereTheServerOffersIt)
{
  for (const bool shm : {true, false})
  {
    const ErrorCount errors;
    auto display = NubrikX11Display::Open(Server(shm).Name());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->HasShm(), shm);
    EXPECT_EQ(errors.Count(), 0);
  }
  EXPECT_EQ(NubrikX11Display::Open(":4095"), nullptr);
}

TEST_F(X11Display, WindowsOnOneOrTwoConnectionsTakeOnlyTheirOwnClicks)
{
  Connect(true, 10, 10);
  auto second = NubrikX11Display::Open(Server(true).Name());
  ASSERT_NE(second, nullptr);
  Display* u = mUser->XDisplay();
  // Three host windows side by side; two stand-in windows on the first
  // connection, one on the second.
  CountingWindow a(100, 80), b(100, 80), c(100, 80);
  const Window hosts[] = {TopLevel(u, 100, 300, 100, 80), TopLevel(u, 250, 300, 100, 80),
                          TopLevel(u, 400, 300, 100, 80)};
  auto wa = NubrikX11Window::Create(*mDisplay, hosts[0], *a.window);
  auto wb = NubrikX11Window::Create(*mDisplay, hosts[1], *b.window);
  auto wc = NubrikX11Window::Create(*second, hosts[2], *c.window);
  ASSERT_TRUE(wa && wb && wc);
  XSync(mDisplay->XDisplay(), False);
  XSync(second->XDisplay(), False);

  const auto clickAt = [&](int x) {
    mUser->MoveTo(x, 340);
    mUser->Click(Button1);
    XSync(u, False);
    XSync(mDisplay->XDisplay(), False);
    XSync(second->XDisplay(), False);
  };
  clickAt(150);
  clickAt(450);
  clickAt(460);
  // The first connection's pump hands on its own only.
  mDisplay->Pump();
  EXPECT_EQ(a.view->clicks, 1);
  EXPECT_EQ(b.view->clicks, 0);
  EXPECT_EQ(c.view->clicks, 0);
  second->Pump();
  EXPECT_EQ(c.view->clicks, 2);
  clickAt(300);
  mDisplay->Pump();
  EXPECT_EQ(b.view->clicks, 1);
  EXPECT_EQ(a.view->clicks, 1);

  wa.reset();
  wb.reset();
  wc.reset();
  for (const Window h : hosts)
    XDestroyWindow(u, h);
}

TEST_F(X11Display, OnAHostsConnectionTheHostsEventsStayQueuedForIt)
{
  Connect(true, 100, 80);
  // The host's own connection, with a window of its own that hears clicks.
  Display* host = XOpenDisplay(Server(true).Name().c_str());
  ASSERT_NE(host, nullptr);
  const Window own = TopLevel(host, 300, 300, 60, 60);
  XSelectInput(host, own, ButtonPressMask);
  XSync(host, False);
  {
    auto display = NubrikX11Display::Wrap(host);
    CountingWindow w(100, 80);
    auto window = NubrikX11Window::Create(*display, mParent, *w.window);
    ASSERT_NE(window, nullptr);
    XSync(host, False);
    mUser->MoveTo(320, 320);
    mUser->Click(Button1);
    mUser->MoveTo(ScreenX(50), ScreenY(40));
    mUser->Click(Button1);
    XSync(mUser->XDisplay(), False);
    XSync(host, False);
    display->Pump();
    EXPECT_EQ(w.view->clicks, 1);
    XEvent e;
    EXPECT_TRUE(XCheckWindowEvent(host, own, ButtonPressMask, &e));
  }
  // The connection is still the host's to use and close.
  XDestroyWindow(host, own);
  XSync(host, False);
  XCloseDisplay(host);
}

TEST_F(X11Display, NoErrorReachesTheProcessWhenTheHostsWindowGoesFirstOrIsNone)
{
  Connect(true, 100, 80);
  const ErrorCount errors;
  CountingWindow w(100, 80);
  Display* u = mUser->XDisplay();

  // A window id that is no window.
  EXPECT_EQ(NubrikX11Window::Create(*mDisplay, 0x7FFFFF, *w.window), nullptr);

  // The host destroys its window (and ours in it), then closes the editor,
  // before and after our connection heard of it; once heard of, presents
  // put nothing.
  for (const bool heard : {false, true})
  {
    const Window host = TopLevel(u, 200, 200, 100, 80);
    auto window = NubrikX11Window::Create(*mDisplay, host, *w.window);
    ASSERT_NE(window, nullptr);
    XSync(mDisplay->XDisplay(), False);
    XDestroyWindow(u, host);
    XSync(u, False);
    if (heard)
    {
      Settle();
      EXPECT_EQ(window->XWindow(), Window(None));
      w.window->display();
      window->Present();
    }
    window.reset();
    XSync(mDisplay->XDisplay(), False);
    EXPECT_EQ(errors.Count(), 0) << (heard ? "heard" : "not heard");
  }
}
}  // namespace
