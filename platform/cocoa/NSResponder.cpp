/*
 * Gives each event handler of NSResponder a default that passes the event unchanged to the next
 * responder, so an event that no responder overrides is dropped at the end of the chain.
 */
#include "platform/cocoa/NSResponder.h"

#define NUBRIK_PASS_ON(method)                     \
  void NSResponder::method(const NSEvent& event)   \
  {                                                \
    if (mNextResponder)                            \
      mNextResponder->method(event);               \
  }

NUBRIK_PASS_ON(mouseDown)
NUBRIK_PASS_ON(mouseUp)
NUBRIK_PASS_ON(mouseDragged)
NUBRIK_PASS_ON(mouseMoved)
NUBRIK_PASS_ON(rightMouseDown)
NUBRIK_PASS_ON(rightMouseUp)
NUBRIK_PASS_ON(rightMouseDragged)
NUBRIK_PASS_ON(scrollWheel)
NUBRIK_PASS_ON(keyDown)
NUBRIK_PASS_ON(keyUp)

#undef NUBRIK_PASS_ON
