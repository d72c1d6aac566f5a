/*
 * Holds the arrow cursor and the current cursor in one shared slot keyed "NSCursor". The current
 * cursor starts as the arrow, and set replaces it.
 */
#include "platform/cocoa/NSCursor.h"

#include "platform/cocoa/NubrikCocoaShared.h"

namespace
{
struct Cursors
{
  std::shared_ptr<NSCursor> arrow = std::make_shared<NSCursor>(std::make_shared<NSImage>(NSMakeSize(16, 16)),
                                                               NSMakePoint(0, 0));
  std::shared_ptr<NSCursor> current = arrow;
};
Cursors& TheCursors() { return NubrikCocoaShared<Cursors>("NSCursor"); }
}  // namespace

std::shared_ptr<NSCursor> NSCursor::arrowCursor() { return TheCursors().arrow; }

std::shared_ptr<NSCursor> NSCursor::currentCursor() { return TheCursors().current; }

void NSCursor::set()
{
  // A cursor not owned by a shared_ptr has an empty weak_from_this, so it is never made current.
  if (auto self = weak_from_this().lock())
    TheCursors().current = std::move(self);
}
