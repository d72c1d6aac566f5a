#pragma once

#include "dsp/CDelayLine.h"

// Loudness matcher: smooths the power of the (latency-delayed) input and of
// the processed output and returns per frame the gain that brings the output's
// smoothed level to the input's, limited to +-12 dB. GetGain runs on the audio
// thread; Init replaces the delay buffer and must not overlap a GetGain call.
class CLoudnessMatch
{
 public:
  // mode: 0 off, 1 fast (0.6 s), 2 slow (3 s), anything else 0.3 s.
  // A negative delay counts as none.
  void Init(int mode, int delaySamples, double sampleRate);
  // One frame; inR and outR are 0 for mono blocks.
  double GetGain(double inL, double inR, double outL, double outR);
  // Multiplies every output frame by its GetGain; inR and outR may be null
  // (mono). Off, the gain is exactly 1 and the outputs stay as they are.
  void ApplyBlock(const double* inL, const double* inR, double* outL, double* outR, int n);

  int GetMode() const { return mMode; }
  int GetDelay() const { return mDelay.length; }

 private:
  struct Envelope
  {
    double riseCoeff = 0.0;
    double fallCoeff = 0.0;
    double smoothed = 0.0;

    double Process(double x)
    {
      smoothed = x + (smoothed - x) * (x > smoothed ? riseCoeff : fallCoeff);
      return smoothed;
    }
  };

  Envelope mInput;
  Envelope mOutput;
  // Input power delayed by the resampler latency so that it lines up with the output.
  CDelayLine mDelay;
  int mMode = 0;
  // 6 / ln 2: 6 dB per doubling of amplitude.
  double mLevelFactor = 8.656170245333781;
};
