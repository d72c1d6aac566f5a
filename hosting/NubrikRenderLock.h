#pragma once

// The component's lock, held by a plug-in shell's audio thread around all it
// asks of the component in one block, so that nothing inside waits again.
// Entering waits at most a fixed bound (0.3 ms), whoever holds the lock, and
// fails at once while set-up work (a state restore, a preset load, a rebuild)
// holds it: the shell then renders silence. Real-time safe.
// The shell's other threads (its worker, its state restore) take the same
// lock and wait for it, so that what they check and what they change is one
// step for every other holder; a restore marks it as set-up work.
// The parameter changes the shell makes while it holds the lock are the
// host's, never an editor gesture. A shell whose host has no worker, and so
// has set-up work done in its audio thread, takes the latency a block asks
// for there too (takeLatency, then applyLatency inside each block's hold):
// the plug-in's own thread then never takes the lock while that host
// renders, so no block of a file render is left silent for it. The component
// exports these functions; a shell that carries the component inside calls
// them directly.

#include "platform/audiounit/AudioUnit.h"

struct NubrikRenderLockProcs
{
  bool (*enter)(AudioUnit unit);  // false: not entered
  void (*leave)(AudioUnit unit);
  void (*enterHostWork)(AudioUnit unit, bool setUp);  // waits
  void (*leaveHostWork)(AudioUnit unit);
  void (*takeLatency)(AudioUnit unit);   // before the first block
  void (*applyLatency)(AudioUnit unit);  // audio thread, entered, after the block
};

extern "C" __attribute__((visibility("default"))) bool Nubrik_EnterRender(AudioUnit unit);
extern "C" __attribute__((visibility("default"))) void Nubrik_LeaveRender(AudioUnit unit);
extern "C" __attribute__((visibility("default"))) void Nubrik_EnterHostWork(AudioUnit unit, bool setUp);
extern "C" __attribute__((visibility("default"))) void Nubrik_LeaveHostWork(AudioUnit unit);
extern "C" __attribute__((visibility("default"))) void Nubrik_TakeLatencyInRender(AudioUnit unit);
extern "C" __attribute__((visibility("default"))) void Nubrik_ApplyLatencyInRender(AudioUnit unit);
