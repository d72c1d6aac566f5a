#pragma once

// A link of the responder chain (view, superview ..., window). An event a
// responder does not take goes on to its next responder.

#include "platform/cocoa/NSObject.h"

class NSEvent;

class NSResponder : public NSObject
{
public:
  NSResponder* nextResponder() const { return mNextResponder; }
  void setNextResponder(NSResponder* next) { mNextResponder = next; }

  virtual bool acceptsFirstResponder() { return false; }
  // Asked by NSWindow::makeFirstResponder; false refuses the change.
  virtual bool becomeFirstResponder() { return true; }
  virtual bool resignFirstResponder() { return true; }

  virtual void mouseDown(const NSEvent& event);
  virtual void mouseUp(const NSEvent& event);
  virtual void mouseDragged(const NSEvent& event);
  virtual void mouseMoved(const NSEvent& event);
  virtual void rightMouseDown(const NSEvent& event);
  virtual void rightMouseUp(const NSEvent& event);
  virtual void rightMouseDragged(const NSEvent& event);
  virtual void scrollWheel(const NSEvent& event);
  virtual void keyDown(const NSEvent& event);
  virtual void keyUp(const NSEvent& event);

private:
  NSResponder* mNextResponder = nullptr;
};
