#pragma once

#include "plugin/NubrikParams.h"

// The band settings the scope draws and hit-tests: a copy of the handler's
// mirrors that only the editor's thread writes (under the plug-in mutex,
// at the start of each frame) and reads, so that a host thread changing a
// band never races the drawing.
struct NubrikScopeBands
{
  int active[kNumBands] = {};
  int type[kNumBands] = {};
  double gain[kNumBands] = {};
  double freq[kNumBands] = {};
  double q[kNumBands] = {};
  int source[kNumBands] = {};
  int solo[kNumBands] = {};
  double threshold[kNumBands] = {};
};
