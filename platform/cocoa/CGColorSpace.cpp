/*
 * Reference-counted colour spaces that carry only a name: creating one starts its count at one,
 * retain and release change the count atomically, and the release that takes the count to zero
 * deletes the space.
 */
#include "platform/cocoa/CGColorSpace.h"

#include <atomic>
#include <string>

struct CGColorSpace
{
  std::string name;
  std::atomic<int> refs{1};
};

CGColorSpaceRef NubrikCGColorSpaceCreateNamed(const char* name)
{
  auto* space = new CGColorSpace;
  space->name = name ? name : "";
  return space;
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB() { return NubrikCGColorSpaceCreateNamed("DeviceRGB"); }

CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space)
{
  if (space)
    space->refs.fetch_add(1, std::memory_order_relaxed);
  return space;
}

void CGColorSpaceRelease(CGColorSpaceRef space)
{
  // Only the caller whose decrement sees 1 deletes the space; acq_rel makes every earlier use by
  // other holders happen before that delete.
  if (space && space->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete space;
}

const char* NubrikCGColorSpaceName(CGColorSpaceRef space) { return space ? space->name.c_str() : ""; }
