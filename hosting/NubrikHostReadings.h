#pragma once

// What a plug-in shell reports to its host beside the audio: the latency of
// the block just rendered and the meters the editor shows. The component
// exports Nubrik_HostReadings; a shell that carries the component inside
// calls it directly. Plain C records, so that shell and component share no
// class.

#include "platform/audiounit/AudioUnit.h"

constexpr int kNubrikReadingBands = 6;

struct NubrikHostReadings
{
  int latency;         // samples, of the block rendered last
  float inputDb;       // the two main meters as the editor shows them
  float outputDb;      // (input and output by default), -144 for silence
  float gainReductionDb[kNubrikReadingBands];  // each band's dynamic gain, 0 when idle
};

// Real-time safe: reads what the audio thread published, under the plug-in
// mutex the render takes anyway. False when unit is no Nubrik.
typedef bool (*NubrikHostReadingsProc)(AudioUnit unit, NubrikHostReadings* readings);
extern "C" __attribute__((visibility("default"))) bool Nubrik_HostReadings(AudioUnit unit,
                                                                          NubrikHostReadings* readings);
