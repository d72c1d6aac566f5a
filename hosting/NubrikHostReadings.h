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
  // The linear readings the dB values were taken from (input, output, the
  // bands): a record kept from call to call has only what changed converted.
  // NaN at first.
  double linear[2 + kNubrikReadingBands];
};

// A record to keep: nothing converted yet.
inline NubrikHostReadings NubrikFreshReadings()
{
  NubrikHostReadings r{};
  for (double& v : r.linear)
    v = __builtin_nan("");
  return r;
}

// Real-time safe: reads what the audio thread published, under the plug-in
// mutex the render takes anyway. False when unit is no Nubrik.
typedef bool (*NubrikHostReadingsProc)(AudioUnit unit, NubrikHostReadings* readings);
extern "C" __attribute__((visibility("default"))) bool Nubrik_HostReadings(AudioUnit unit,
                                                                          NubrikHostReadings* readings);
