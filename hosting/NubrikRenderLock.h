#pragma once

// The component's lock, held by a plug-in shell's audio thread around all it
// asks of the component in one block, so that nothing inside waits again.
// Entering waits only for the short hand-overs of other threads, and fails at
// once while set-up work (a state restore, a rebuild) holds the lock: the
// shell then renders silence. The component exports both functions; a shell
// that carries the component inside calls them directly. Real-time safe.

#include "platform/audiounit/AudioUnit.h"

struct NubrikRenderLockProcs
{
  bool (*enter)(AudioUnit unit);  // false: not entered
  void (*leave)(AudioUnit unit);
};

extern "C" __attribute__((visibility("default"))) bool Nubrik_EnterRender(AudioUnit unit);
extern "C" __attribute__((visibility("default"))) void Nubrik_LeaveRender(AudioUnit unit);
