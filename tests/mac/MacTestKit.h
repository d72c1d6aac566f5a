#pragma once

// The Cocoa editor on the headless display: a test plug-in with an
// IGraphicsMac, its view in a window, controls that paint and record, and
// events made where the view reports a given GUI point.

#include "gui/IControl.h"
#include "gui/mac/IGraphicsCocoa_vNubrik_au.h"
#include "gui/mac/IGraphicsMac.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NSWorkspace.h"
#include "platform/cocoa/NubrikCapture.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/TestGUIPlug.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Paints its rectangle (clipped to the pass) in one colour, straight into
// the frame buffer, and counts its draws.
class FillControl : public IControl
{
public:
  FillControl(IPlugBase* plug, const IRECT& r, std::array<std::uint8_t, 3> rgb, int paramIdx = -1)
    : IControl(plug, r, paramIdx), mRGB(rgb)
  {
  }

  bool Draw(IGraphics* g) override
  {
    ++mDraws;
    LICE_IBitmap* fb = g->GetDrawBitmap();
    const IRECT r = mRECT.Intersect(g->GetDrawRECT());
    for (int y = std::max(0, int(r.T)); y < std::min(int(r.B), fb->getHeight()); ++y)
      for (int x = std::max(0, int(r.L)); x < std::min(int(r.R), fb->getWidth()); ++x)
        fb->getBits()[y * fb->getRowSpan() + x] = LICE_RGBA(mRGB[0], mRGB[1], mRGB[2], 255);
    return true;
  }

  void SetColour(std::array<std::uint8_t, 3> rgb)
  {
    mRGB = rgb;
    SetDirty(false);
  }

  std::array<std::uint8_t, 3> mRGB;
  int mDraws = 0;
};

// Records the events the editor hands it.
class EventControl : public IControl
{
public:
  struct Event
  {
    std::string what;
    int x, y;
    IMouseMod mod;
    int d;  // wheel steps or key code
  };

  EventControl(IPlugBase* plug, const IRECT& r, int paramIdx = -1) : IControl(plug, r, paramIdx) {}

  bool Draw(IGraphics*) override { return true; }
  // A right click still asks for a value, as every control does.
  void OnMouseDown(int x, int y, IMouseMod* m) override
  {
    mEvents.push_back({"down", x, y, *m, 0});
    IControl::OnMouseDown(x, y, m);
  }
  void OnMouseUp(int x, int y, IMouseMod* m) override { mEvents.push_back({"up", x, y, *m, 0}); }
  void OnMouseDrag(int x, int y, int, int, IMouseMod* m) override { mEvents.push_back({"drag", x, y, *m, 0}); }
  void OnMouseDblClick(int x, int y, IMouseMod* m) override { mEvents.push_back({"dbl", x, y, *m, 0}); }
  void OnMouseWheel(int x, int y, IMouseMod* m, int d) override { mEvents.push_back({"wheel", x, y, *m, d}); }
  void OnMouseOver(int x, int y, IMouseMod* m) override { mEvents.push_back({"over", x, y, *m, 0}); }
  bool OnKeyDown(int x, int y, int key) override
  {
    mEvents.push_back({"key", x, y, IMouseMod(), key});
    return mTakeKeys;
  }
  void OnDrop(const char* path) override { mDropped.push_back(path); }
  void TextFromTextEntry(const char* text) override { mTexts.push_back(text); }

  std::vector<Event> mEvents;
  std::vector<std::string> mTexts;
  std::vector<std::string> mDropped;
  bool mTakeKeys = true;
};

// A test plug-in whose editor is an IGraphicsMac of w x h (frame buffer made).
class MacTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ResetHeadlessDisplay();
    NSWorkspace::sharedWorkspace()->clearOpenedURLs();
  }
  void TearDown() override
  {
    Close();
    // Blocks a test left queued run before the next test's editors exist.
    Run(0);
  }

  IGraphicsMac* MakeEditor(int w, int h, int fps = 60)
  {
    mGraphics = new IGraphicsMac(&mPlug, w, h, fps);
    mPlug.AttachGraphics(mGraphics);
    return mGraphics;
  }

  // The editor's view in a visible key window of its size at (100, 200).
  IGraphicsCocoa_vNubrik_au* Show()
  {
    mWindow = std::make_unique<NSWindow>(NSMakeRect(100, 200, mGraphics->Width(), mGraphics->Height()),
                                         NSTitledWindowMask, NSBackingStoreBuffered, false);
    mWindow->makeKeyAndOrderFront();
    auto* view = static_cast<IGraphicsCocoa_vNubrik_au*>(mGraphics->OpenWindow(mWindow->contentView()));
    Run(0);
    return view;
  }

  void Close()
  {
    if (mGraphics)
      mGraphics->CloseWindow();
    mWindow.reset();
  }

  template <class C, class... Args>
  C* Attach(Args&&... args)
  {
    auto* c = new C(&mPlug, std::forward<Args>(args)...);
    mGraphics->AttachControl(c);
    return c;
  }

  // The window point the view reports as GUI point (x, y).
  NSPoint At(int x, int y) const { return NSMakePoint(x + 2, mGraphics->Height() - 3 - y); }

  void Mouse(NSEventType type, int x, int y, NSEventModifierFlags flags = 0, NSInteger clicks = 1)
  {
    mWindow->sendEvent(NSEvent::mouseEventWithType(type, At(x, y), flags, mWindow->windowNumber(), clicks));
  }
  void Wheel(int x, int y, CGFloat dx, CGFloat dy, NSEventModifierFlags flags = 0)
  {
    mWindow->sendEvent(NSEvent::scrollWheelEvent(At(x, y), flags, mWindow->windowNumber(), dx, dy));
  }
  void Key(unichar c, NSEventModifierFlags flags = 0)
  {
    mWindow->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, c, flags, mWindow->windowNumber()));
  }

  // Moves the virtual clock on: timers fire, the window displays.
  static void Run(double seconds)
  {
    NSRunLoop::mainRunLoop()->runUntilDate(NSDate::dateWithTimeIntervalSinceNow(seconds));
  }
  static void Frames(int n) { Run(n / 60.0); }

  TestGUIPlug mPlug;
  IGraphicsMac* mGraphics = nullptr;  // owned by mPlug
  std::unique_ptr<NSWindow> mWindow;
};

// The pixel's R, G, B and A in a captured frame.
inline std::array<std::uint8_t, 4> PixelAt(const NubrikFrame& f, int x, int y)
{
  const std::uint8_t* p = f.Pixel(x, y);
  return p ? std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]} : std::array<std::uint8_t, 4>{};
}

inline std::array<std::uint8_t, 4> Opaque(std::array<std::uint8_t, 3> rgb)
{
  return {rgb[0], rgb[1], rgb[2], 255};
}
