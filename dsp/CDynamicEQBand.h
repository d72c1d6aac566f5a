#pragma once

#include "dsp/CBiquad.h"
#include "dsp/CGainComputer.h"
#include "dsp/CShelfPeakFilter.h"

#include <atomic>
#include <cstdint>

// Butterworth cascade of eight stages, one section per channel per stage.
struct CButterworthCascade
{
  CBiquad stage[8][2];

  // Order 2 (orderIndex + 1); stages past the order get Q = 1/sqrt(2).
  void Design(int32_t type, int32_t orderIndex, double freqHz, double sampleRate);
  void Reset();
};

// A high-pass cascade and a low-pass cascade.
struct CButterworthPair
{
  CButterworthCascade highPass;
  CButterworthCascade lowPass;

  CButterworthPair() = default;
  void Reset();
};

// Nine pairs designed with the band; nothing filters through them.
struct CButterworthBank
{
  CButterworthPair pair[9];

  CButterworthBank() = default;
  // The same arguments as the last Setup since a Reset keep the design: a
  // band is set up again on every parameter change.
  void Setup(int32_t orderIndex, double f1, double f2, double f3, double f4, double sampleRate);
  void Reset();

private:
  bool mDesigned = false;
  int32_t mOrderIndex = 0;
  double mArgs[5] = {};
};

// One equaliser band: a shelf or peak filter at a static gain, or at the
// static gain times a gain computer driven by a detector signal, on both
// channels, one of them, mid or side.
struct CDynamicEQBand
{
  enum EChannelMode : int32_t
  {
    kModeAll = 0,
    kModeLeft = 1,
    kModeRight = 2,
    kModeMid = 3,
    kModeSide = 4,
  };

  CGainComputer gainComputer;
  CBiquad detector1, detector2;
  CBiquad listen1, listen2;
  CShelfPeakFilter audioFilter;
  CShelfPeakFilter secondChannel;  // history of the second channel only
  CShelfPeakFilter liveDisplay;    // current coefficients at the unsmoothed dynamic gain
  CButterworthBank butterworth1, butterworth2;
  double sampleRate = 0.0;
  double staticGainDb = 0.0;
  double staticGain = 1.0;
  double dbToGain = 0.0;
  // Set by the editor while it reads liveDisplay; the audio thread then leaves it alone.
  std::atomic<uint8_t> displayHold{0};
  double smoothRise = 0.0;
  double smoothFall = 0.0;
  double smoothedGain = 0.0;
  double outL = 0.0, outR = 0.0;

  // Clears every filter and the smoothed gain (the band fades in again);
  // SetParams must follow before processing.
  void SetSampleRate(double rate);
  // type 0 LowShelf, 1 Peak, 2 HighShelf.
  void SetParams(uint32_t type, double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb,
                 double freqHz, double Q, double gainDb);
  // One stereo sample; the result is in outL and outR.
  void Process(int32_t channelMode, bool staticFlag, bool listenFlag, bool detectorFilterFlag, double L, double R,
               double detL, double detR);

  // Process over n frames, filtering L and R in place, with the same results
  // bit for bit. detL and detR may be L and R themselves (the band hearing its
  // own input). The live display takes the gain of the last frame.
  void ProcessBlock(int32_t channelMode, bool staticFlag, bool listenFlag, bool detectorFilterFlag, double* L,
                    double* R, const double* detL, const double* detR, int n);

  // For a band run static in the All mode without its listen filter: true when
  // its smoothed gain has settled, so that until its parameters change it is
  // a fixed stereo filter; its current coefficients are then brought up to date.
  bool PrepareFixedStereo();
  // Bands accepted by PrepareFixedStereo, in series, both channels side by
  // side and all bands frame by frame; same results as ProcessBlock on each.
  static void ProcessFixedStereoChain(CDynamicEQBand* const* bands, int count, double* L, double* R, int n);

  // One step of the gain smoothing towards g.
  static double SmoothStep(double smoothed, double g, double rise, double fall)
  {
    return g + (smoothed - g) * (g > smoothed ? rise : fall);
  }

private:
  void Smooth(double g) { smoothedGain = SmoothStep(smoothedGain, g, smoothRise, smoothFall); }
};
