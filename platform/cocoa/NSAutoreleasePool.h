#pragma once

// Objects of this stand-in are owned by C++ handles, so a pool has nothing to
// drain; it exists so that code can mark the scopes the platform asks for.
class NSAutoreleasePool
{
public:
  NSAutoreleasePool() = default;
  NSAutoreleasePool(const NSAutoreleasePool&) = delete;
  NSAutoreleasePool& operator=(const NSAutoreleasePool&) = delete;
};
