#pragma once

// Views and a fixture for the stand-in's suites: a window on a clean display,
// scripted answers cleared, and views that record what reaches them.

#include "platform/cocoa/CFUserNotification.h"
#include "platform/cocoa/CGContext.h"
#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSGraphicsContext.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSScreen.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikMenuScript.h"
#include "platform/cocoa/NubrikPanelScript.h"
#include "tests/support/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Records every drawRect: and every event, and accepts first responder.
class RecordingView : public NSView
{
public:
  explicit RecordingView(NSRect frame) : NSView(frame) {}

  bool acceptsFirstResponder() override { return true; }
  void drawRect(NSRect rect) override
  {
    drawn.push_back(rect);
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    clips.push_back(context ? CGContextGetClipBoundingBox(context->graphicsPort()) : NSRect{});
    const NSRect* rects = nullptr;
    NSInteger n = 0;
    getRectsBeingDrawn(&rects, &n);
    pieces.emplace_back(rects, rects + n);
  }
  void mouseDown(const NSEvent& e) override { events.push_back("down " + Where(e)); }
  void mouseUp(const NSEvent& e) override { events.push_back("up " + Where(e)); }
  void mouseDragged(const NSEvent& e) override { events.push_back("drag " + Where(e)); }
  void mouseMoved(const NSEvent& e) override { events.push_back("moved " + Where(e)); }
  void rightMouseDown(const NSEvent& e) override { events.push_back("rdown " + Where(e)); }
  void scrollWheel(const NSEvent& e) override { events.push_back("wheel " + Where(e)); }
  void keyDown(const NSEvent& e) override
  {
    if (passKeys)
      NSView::keyDown(e);
    else
      events.push_back(std::string("key ") + e.characters().UTF8String());
  }
  void viewDidMoveToWindow() override { windowMoves.push_back(window()); }

  std::string Where(const NSEvent& e) const
  {
    const NSPoint p = convertPointFromView(e.locationInWindow(), nullptr);
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
  }

  std::vector<NSRect> drawn;
  std::vector<NSRect> clips;
  // The rectangles being drawn, for each drawRect:.
  std::vector<std::vector<NSRect>> pieces;
  std::vector<std::string> events;
  std::vector<NSWindow*> windowMoves;
  bool passKeys = false;
};

class CocoaTest : public ::testing::Test
{
protected:
  void SetUp() override { ResetHeadlessDisplay(); }

  // A visible key window whose content is w x h points at (100, 200).
  std::unique_ptr<NSWindow> MakeWindow(CGFloat w, CGFloat h)
  {
    auto window = std::make_unique<NSWindow>(NSMakeRect(100, 200, w, h), NSTitledWindowMask, NSBackingStoreBuffered,
                                             false);
    window->makeKeyAndOrderFront();
    return window;
  }

  // A recording view at r in parent, displayed once, its records cleared.
  static std::shared_ptr<RecordingView> AddView(NSView* parent, NSRect r)
  {
    auto view = std::make_shared<RecordingView>(r);
    parent->addSubview(view);
    Run(0);
    view->drawn.clear();
    view->clips.clear();
    return view;
  }

  // Runs the main run loop for seconds of the virtual clock.
  static void Run(double seconds) { NSRunLoop::mainRunLoop()->runUntilDate(NSDate::dateWithTimeIntervalSinceNow(seconds)); }
};

inline bool SameRect(const NSRect& a, const NSRect& b) { return NSEqualRects(a, b); }
