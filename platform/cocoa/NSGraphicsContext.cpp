/*
 * Keeps the current graphics context as a raw pointer in one shared slot. Nothing here owns the
 * context or clears the pointer when the context goes away.
 */
#include "platform/cocoa/NSGraphicsContext.h"

#include "platform/cocoa/NubrikCocoaShared.h"

namespace
{
struct Current
{
  NSGraphicsContext* context = nullptr;
};
Current& TheCurrent() { return NubrikCocoaShared<Current>("NSGraphicsContext.current"); }
}  // namespace

NSGraphicsContext* NSGraphicsContext::currentContext() { return TheCurrent().context; }

void NSGraphicsContext::setCurrentContext(NSGraphicsContext* context) { TheCurrent().context = context; }
