#pragma once

#include "plugin/NubrikParams.h"

// What the meter display reads of the audio thread's state and the mirrors,
// taken at once.
struct NubrikMeterSnapshot
{
  struct Band
  {
    double envelope;   // current detector level
    double peak;       // held maximum detector level
    double value;      // current gain reduction, a gain factor
    double hold;       // held extreme gain reduction
    double threshold;  // dB
  };
  struct Main
  {
    double reading;  // current reading times the offset gain
    double max;      // held maximum times the offset gain
    double dbFactor;
    double led;
  };
  Band bands[kNumBands];
  Main input;
  Main output;
  bool on;  // kAB
  int grMeterMode;
};
