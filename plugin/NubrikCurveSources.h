#pragma once

#include "dsp/CBiquad.h"
#include "dsp/CShelfPeakFilter.h"
#include "plugin/NubrikParams.h"

// What the scope's EQ curves are computed from: per band its mode, solo and
// channel, the coefficients of its live, static and full-range responses and
// its detector filter. The editor takes a copy under the plug-in mutex and
// evaluates the curves from it, so that the handler and the audio thread
// never change a filter while a curve is being drawn.
struct NubrikCurveSources
{
  // Kinds of a response.
  enum EKind
  {
    kLive = 0,       // at the band's dynamic gain of the moment
    kStatic = 1,     // at its static gain
    kFullRange = 2   // at the static gain plus the range (dynamic bands)
  };

  struct Band
  {
    int active = 0;  // 0 off, 1 static, 2 dynamic
    int solo = 0;
    int source = 0;  // channel mode: 0 All .. 4 Side
    CShelfPeakFilter::Coeffs live;
    CShelfPeakFilter::Coeffs stat;
    CShelfPeakFilter::Coeffs full;
    CBiquad detector;
  };

  double bandRate = 44100.0;  // oversampling factor x sample rate
  Band bands[kNumBands];

  // Response in dB at freqHz: band -1 sums the bands of a channel mode (its
  // own and those on All; only soloed ones while any is soloed); a band 0
  // to 5 gives its detector filter's response while it is in use. The
  // frequency is limited to half the band rate.
  double Response(int channelMode, int band, int kind, double freqHz) const;
};
