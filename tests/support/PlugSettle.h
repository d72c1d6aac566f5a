#pragma once

// A plug-in whose own thread is done: the editor's worker has taken the
// latency that the blocks so far asked for and is out of the plug-in's
// mutex, which it takes again only once a block asks for another latency.
// A shell's run() gives up waiting for that mutex after a bound, and renders
// a silent block then, so a test that compares renders, or expects no silent
// block, brings the plug-in here after every block that may change its
// latency, and no run() can meet that thread.

#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"
#include "tests/support/ThreadWait.h"

namespace plugsettle
{
// Between blocks, on any thread, while no block runs. The latency is read
// before and after the worker's pass marker, so that a pass that starts in
// between finds the latency taken and does nothing. False when the deadline
// passes first (a plug-in without an editor has no thread to take the
// latency it asked for).
inline bool Settled(const IPlugBase& plug)
{
  const IGraphics* graphics = plug.GetGUI();
  const auto taken = [&plug] { return plug.GetLatency() == plug.GetLatencyRequest(); };
  return threadwait::Until([&] {
    if (!taken())
      return false;
    return !graphics || (!graphics->IsWorkerInPass() && taken());
  });
}
}  // namespace plugsettle
