#pragma once

// run() as a real-time host calls it: the worker on a thread of its own, the
// block lengths announced, and what run() does on the calling thread that a
// real-time thread must not counted: heap allocations, and locks other than
// the plug-in's own, which run() holds for the block. A walk of every
// control port through its values counts them change by change.

#include "CountingAllocator.h"
#include "CountingLocks.h"
#include "tests/lv2/LV2Suite.h"
#include "tests/support/LilvHost.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// What run() did on its thread that a real-time thread must not.
struct RunCost
{
  size_t allocations = 0;
  size_t locks = 0;
  std::string lockers;  // where the locks were taken

  bool Clean() const { return allocations == 0 && locks == 0; }
  RunCost& operator+=(const RunCost& other)
  {
    allocations += other.allocations;
    locks += other.locks;
    if (!other.lockers.empty())
      lockers += (lockers.empty() ? "" : ", ") + other.lockers;
    return *this;
  }
  // " (2 allocations, 1 lock: Nubrik.so+0x1c2f0)"
  std::string Describe() const
  {
    std::ostringstream out;
    out << " (" << allocations << " allocations, " << locks << " locks";
    if (!lockers.empty())
      out << ": " << lockers;
    out << ")";
    return out.str();
  }
};

// One run() of `block` frames, then what the worker hands back; what run()
// did on this thread.
inline RunCost CountedRun(lilvhost::Instance& host, uint32_t block)
{
  const WDL_Mutex& renderLock = PlugOf(host).GetMutex();
  RunCost cost;
  {
    const LockCounter locks(&renderLock, sizeof renderLock);
    {
      const AllocationCounter allocations;
      lilv_instance_run(host.Get(), block);
      cost.allocations = allocations.Count();
    }
    cost.locks = locks.Count();
    cost.lockers = locks.Callers();
  }
  host.Work().AfterRun();
  return cost;
}

// A change of the host's ports as a real-time host makes it: the run that
// applies it, the worker done with it, and the run after; the plug-in's own
// thread done with the latency after each, so that no run() meets it.
inline RunCost CountedStep(lilvhost::Instance& host, uint32_t block)
{
  RunCost cost = CountedRun(host, block);
  host.Work().Drain();
  SettleLatency(host);
  cost += CountedRun(host, block);
  SettleLatency(host);
  return cost;
}

// The values a control port moves through, ending where it started: every
// display text of an indexed one, else both ends and the middle.
inline std::vector<float> WalkValues(const HostParameter& p, float start)
{
  std::vector<float> values;
  const bool indexed = p.hasTexts && float(p.texts.size()) == p.max - p.min + 1.0f;
  if (indexed)
    for (float v = p.min; v <= p.max; v += 1.0f)
    {
      if (v != start)
        values.push_back(v);
    }
  else
    values = {p.max, p.min, 0.5f * (p.min + p.max)};
  values.push_back(start);
  return values;
}

// Every control port (the solo through each band), one at a time, through
// its values, a counted step each; afterStep runs after each step (an
// editor's idle), afterControl after each port. The changes after which
// run() did what it must not, with what it did; "" when none.
inline std::string WalkEveryControl(lilvhost::Instance& host, uint32_t block,
                                    const std::function<void()>& afterStep = {},
                                    const std::function<void()>& afterControl = {})
{
  std::string found;
  for (const HostParameter& p : ControlPortsOf(DefaultHostInfo().parameters))
  {
    float& port = host.Control(Symbol(p.name));
    for (const float value : WalkValues(p, port))
    {
      port = value;
      const RunCost cost = CountedStep(host, block);
      if (!cost.Clean())
        found += " \"" + p.name + "\"=" + std::to_string(value) + cost.Describe();
      if (afterStep)
        afterStep();
    }
    if (afterControl)
      afterControl();
  }
  return found;
}
}  // namespace lv2test
