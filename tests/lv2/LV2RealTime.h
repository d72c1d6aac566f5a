#pragma once

// run() as a real-time host calls it: the worker on a thread of its own, the
// block lengths announced, and the allocations run() makes on the calling
// thread counted.

#include "CountingAllocator.h"
#include "tests/support/LilvHost.h"

#include <cstddef>
#include <cstdint>

namespace lv2test
{
inline lilvhost::HostConfig RealTimeConfig(uint32_t block)
{
  lilvhost::HostConfig config;
  config.worker = lilvhost::WorkerMode::Threaded;
  config.maxBlockLength = int32_t(block);
  config.nominalBlockLength = int32_t(block);
  return config;
}

// One run() of `block` frames, then what the worker hands back; the
// allocations inside run() on this thread.
inline size_t CountedRun(lilvhost::Instance& host, uint32_t block)
{
  size_t count = 0;
  {
    const AllocationCounter counter;
    lilv_instance_run(host.Get(), block);
    count = counter.Count();
  }
  host.Work().AfterRun();
  return count;
}
}  // namespace lv2test
