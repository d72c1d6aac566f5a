#pragma once

#include "hosting/HostUnit.h"
#include "host/InputFiles.h"
#include "host/StereoBlocks.h"

// The plug-in publishes the latency of its settings from a thread of its own
// once it has rendered: a prepared, set unit renders silence, then the host
// waits for the published value to settle.
class SettledLatency
{
public:
  // Renders silence through the unit in blocks of `block` frames.
  static void Preroll(HostUnit& unit, const InputFiles& files, StereoBlocks& blocks, int block);
  // Waits until the latency has settled; its frames at `rate`.
  static long long Wait(const HostUnit& unit, int rate);
  // The latency the unit reports now, in frames at `rate`.
  static long long Frames(const HostUnit& unit, int rate);

private:
  static constexpr int kPrerollFrames = 8192;
  static constexpr int kQuietMs = 50;
  static constexpr int kCapMs = 10000;
};
