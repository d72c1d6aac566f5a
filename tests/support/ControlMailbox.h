#pragma once

// Control values on their way to a host's audio thread: the host's side
// writes them here, the audio thread copies them into the port buffers it
// owns before each run(), as a host hands them over. No test framework.

#include "tests/support/LilvHost.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ControlMailbox
{
public:
  explicit ControlMailbox(lilvhost::Instance& host) : mPorts(host.ControlInputs()), mValues(host.NumPorts())
  {
    for (const uint32_t port : mPorts)
      mValues[port].store(host.Control(port), std::memory_order_relaxed);
  }
  void Post(uint32_t port, float value) { mValues[port].store(value, std::memory_order_relaxed); }
  void Deliver(lilvhost::Instance& host) const
  {
    for (const uint32_t port : mPorts)
      host.Control(port) = mValues[port].load(std::memory_order_relaxed);
  }

private:
  std::vector<uint32_t> mPorts;
  std::vector<std::atomic<float>> mValues;
};
