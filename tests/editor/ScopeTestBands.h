#pragma once

#include "editor/ScopeModel.h"

// Six bands' settings and meter readings for a scope to point at, as the
// plug-in's arrays would be: static peaks at 100, 200 .. 600 Hz, 0 dB.
struct ScopeTestBands
{
  int active[6] = {1, 1, 1, 1, 1, 1};
  int type[6] = {1, 1, 1, 1, 1, 1};
  double gain[6] = {};
  double freq[6] = {100.0, 200.0, 300.0, 400.0, 500.0, 600.0};
  double q[6] = {0.7, 0.7, 0.7, 0.7, 0.7, 0.7};
  int channel[6] = {};
  int solo[6] = {};
  double levelDb[6] = {-24.0, -24.0, -24.0, -24.0, -24.0, -24.0};
  double threshold[6] = {-30.0, -30.0, -30.0, -30.0, -30.0, -30.0};
  double grDb[6] = {-6.0, -6.0, -6.0, -6.0, -6.0, -6.0};
  double maxGrDb[6] = {-9.0, -9.0, -9.0, -9.0, -9.0, -9.0};

  // Points the scope's first n bands here.
  void WireInto(ScopeModel& s, int n = 6)
  {
    s.mNumBands = n;
    s.mBandActive = active;
    s.mBandType = type;
    s.mBandGain = gain;
    s.mBandFreq = freq;
    s.mBandQ = q;
    s.mBandChannel = channel;
    s.mBandSolo = solo;
    s.mBandLevelDb = levelDb;
    s.mBandThreshold = threshold;
    s.mBandGainReductionDb = grDb;
    s.mBandMaxGainReductionDb = maxGrDb;
  }
};
