#pragma once

// The X11 suites' ground: Xvfb servers of the program's own (one offering
// MIT-SHM, one not, each started when first asked for and stopped at exit),
// a host's top-level window on one of them that a stand-in window goes into,
// a user at its keyboard and mouse (XTest), and what the screen shows read
// back with XGetImage.

// GoogleTest and the stand-in first: X's headers define None, Bool, Status
// and more as macros, which must not meet their names.
#include <gtest/gtest.h>

#include "platform/cocoa/NSWindow.h"
#include "tests/support/HeadlessDisplay.h"

#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11Window.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XWindowGrab.h"
#include "tests/support/XvfbServer.h"

#include <X11/Xutil.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

// The server of that kind, started on first use.
inline XvfbServer& Server(bool shm)
{
  static std::unique_ptr<XvfbServer> servers[2];
  std::unique_ptr<XvfbServer>& s = servers[shm ? 1 : 0];
  if (!s)
  {
    XvfbOptions options;
    options.shm = shm;
    s = std::make_unique<XvfbServer>(options);
  }
  return *s;
}

// What window shows on the screen: red, green and blue of each pixel, A 255.
inline NubrikFrame Grab(Display* display, Window window) { return GrabXWindow(display, window); }

// "" when the shot shows the store's red, green and blue everywhere (a
// pixel never drawn is black on the screen); else where and how they differ.
inline std::string ScreenDifference(const NubrikFrame& shot, const NubrikFrame& store)
{
  std::ostringstream out;
  if (shot.width != store.width || shot.height != store.height)
  {
    out << "the window is " << shot.width << " x " << shot.height << ", the store " << store.width << " x "
        << store.height;
    return out.str();
  }
  long differ = 0;
  for (int y = 0; y < store.height; ++y)
    for (int x = 0; x < store.width; ++x)
    {
      const std::uint8_t* a = shot.Pixel(x, y);
      const std::uint8_t* b = store.Pixel(x, y);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
        continue;
      if (differ++ == 0)
        out << "first at " << x << "," << y << ": screen " << int(a[0]) << "," << int(a[1]) << "," << int(a[2])
            << ", store " << int(b[0]) << "," << int(b[1]) << "," << int(b[2]);
    }
  if (differ)
    out << "; " << differ << " pixels differ";
  return out.str();
}

class X11Test : public ::testing::Test
{
protected:
  // Where the host's top-level window sits on the screen.
  static constexpr int kParentX = 60;
  static constexpr int kParentY = 40;

  void SetUp() override { ResetHeadlessDisplay(); }

  void TearDown() override
  {
    mWindow.reset();
    if (mUser && mParent != None)
      XDestroyWindow(mUser->XDisplay(), mParent);
    mParent = None;
    mUser.reset();
    mDisplay.reset();
  }

  // A display of our own on the server of that kind, the user there, and
  // the host's top-level window of w x h pixels, mapped.
  void Connect(bool shm, int w, int h)
  {
    XvfbServer& server = Server(shm);
    mDisplay = NubrikX11Display::Open(server.Name());
    ASSERT_NE(mDisplay, nullptr);
    mUser = std::make_unique<XTestInput>(server.Name());
    Display* u = mUser->XDisplay();
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(u, DefaultScreen(u));
    a.override_redirect = True;
    mParent = XCreateWindow(u, DefaultRootWindow(u), kParentX, kParentY, unsigned(w), unsigned(h), 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    XMapWindow(u, mParent);
    XSync(u, False);
    // The pointer starts away from every window of the test.
    mUser->MoveTo(0, 0);
  }

  // The stand-in window shown in the host's window.
  NubrikX11Window* Show(NSWindow& window, NSPoint pointerOffset = NSPoint{})
  {
    mWindow = NubrikX11Window::Create(*mDisplay, mParent, window);
    if (mWindow)
    {
      mWindow->SetPointerOffset(pointerOffset);
      XSync(mDisplay->XDisplay(), False);
    }
    return mWindow.get();
  }

  // Until what the user did and what the server sent has been handed to
  // the windows.
  void Settle()
  {
    for (int round = 0; round < 3; ++round)
    {
      XSync(mUser->XDisplay(), False);
      XSync(mDisplay->XDisplay(), False);
      mDisplay->Pump();
    }
  }

  std::string OnScreenDifference(const NSWindow& window)
  {
    XSync(mDisplay->XDisplay(), False);
    return ScreenDifference(Grab(mUser->XDisplay(), mWindow->XWindow()), window.backingStore());
  }

  // The screen point of device pixel (x, y) of the window.
  static int ScreenX(int x) { return kParentX + x; }
  static int ScreenY(int y) { return kParentY + y; }

  std::unique_ptr<NubrikX11Display> mDisplay;
  std::unique_ptr<XTestInput> mUser;
  Window mParent = None;
  std::unique_ptr<NubrikX11Window> mWindow;
};
