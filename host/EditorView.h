#pragma once

#include "platform/cocoa/NSEvent.h"
#include "platform/cocoa/NubrikFrame.h"

#include <memory>
#include <string>

class AUCocoaUIBase;
class HostUnit;
class NSView;
class NSWindow;

// The plug-in's editor as a host shows it: the unit's CocoaUI property names
// a view factory class of the plug-in's bundle; an instance of it makes the
// view, which goes into a window of the headless display. The window follows
// the view's size. Main thread only.
class EditorView
{
public:
  // Throws HostError when the unit offers no view.
  explicit EditorView(const HostUnit& unit);
  // Removes the view, which closes the editor's window.
  ~EditorView();
  EditorView(const EditorView&) = delete;
  EditorView& operator=(const EditorView&) = delete;

  // The view's size in points (editor pixels).
  int Width() const;
  int Height() const;

  // Moves the virtual clock on by seconds: timers fire, the window displays.
  void Run(double seconds);

  // Events at editor pixel (x, y); the view must be able to receive the point.
  void Mouse(NSEventType type, int x, int y, NSEventModifierFlags flags, NSInteger clickCount);
  void Wheel(int x, int y, NSEventModifierFlags flags, double steps);
  void Key(unichar character, NSEventModifierFlags flags);
  // Whether (x, y) lands inside the view.
  bool Reaches(int x, int y) const;

  // The presented frame of the view's area.
  NubrikFrame Capture() const;

private:
  NSPoint WindowPoint(int x, int y) const;
  void FitWindow();

  std::unique_ptr<AUCocoaUIBase> mFactory;
  std::shared_ptr<NSView> mView;
  std::unique_ptr<NSWindow> mWindow;
};
