#pragma once

#include "plugin/Nubrik.h"

#include <cmath>

// A band field's mirror as the handler keeps it; NAN for a field without one
// here (Active and Solo have their own checks).
inline double BandMirror(const Nubrik& p, int band, int field)
{
  switch (field)
  {
    case kFilter_Type: return p.mBandType[band];
    case kFilter_Source: return p.mBandSource[band];
    case kFilter_Freq: return p.mBandFreq[band];
    case kFilter_Q: return p.mBandQ[band];
    case kFilter_Gain: return p.mBandGain[band];
    case kFilter_Threshold: return p.mBandThreshold[band];
    case kFilter_Ratio: return p.mBandRatio[band];
    case kFilter_Attack: return p.mBandAttack[band];
    case kFilter_Release: return p.mBandRelease[band];
    case kFilter_MaxGR: return p.mBandRange[band];
    case kFilter_ExtSC: return p.mBandExtSC[band];
    default: return NAN;
  }
}
