/*
 * Renders silence to prompt the unit, then reads its settled latency in frames.
 */
#include "host/SettledLatency.h"

#include <algorithm>
#include <cmath>

void SettledLatency::Preroll(HostUnit& unit, const InputFiles& files, StereoBlocks& blocks, int block)
{
  blocks.Clear();
  // This is the ceiling of 8192 over the block, and at least one: a block of 512 gives 16.
  const int n = std::max(1, (kPrerollFrames + block - 1) / block);
  for (int b = 0; b < n; ++b)
    unit.Render(UInt32(block), blocks.In(), files.SidechainOf(blocks), blocks.Out());
}

long long SettledLatency::Wait(const HostUnit& unit, int rate)
{
  unit.WaitForLatencyToSettle(kQuietMs, kCapMs);
  return Frames(unit, rate);
}

long long SettledLatency::Frames(const HostUnit& unit, int rate)
{
  // 0.005 s at 48000 gives 240; a negative report gives 0.
  return std::max(0L, std::lround(unit.LatencySeconds() * rate));
}
