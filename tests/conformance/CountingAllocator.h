#pragma once

#include <cstddef>

// Counts the heap allocations the calling thread makes while an instance is
// alive: wrapped around a render call, it counts what the unit allocates on
// the render thread (other threads are not counted). In a sanitizer build the
// sanitizer's allocator reports each allocation; otherwise this program's own
// malloc family, which every image in the process calls, counts it.
class AllocationCounter
{
public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  size_t Count() const;

private:
  size_t mStart;
};
