/*
 * Init resets the gain state and the meter coefficients for a sample rate. SetParams turns dB and
 * ms settings into a linear threshold, slope, constant k, one-pole coefficients and range, then
 * clears the meters. Init must run first, because SetParams reads sampleRate and unity.
 */
#include "dsp/CGainComputer.h"

#include <algorithm>
#include <cmath>

namespace
{
// exp(-1 / (t fs)); a time of 0 is instant.
double OnePole(double ms, double rate)
{
  const double samples = ms / 1000.0 * rate;
  // For example, 10 ms at 48000 Hz is 480 samples, which gives exp(-1/480).
  return samples > 0.0 ? std::exp(-1.0 / samples) : 0.0;
}

// 10^(-1 / (t fs)): falls by 20 dB in the time t.
double DecadeCoeff(double seconds, double rate)
{
  const double samples = seconds * rate;
  return samples > 0.0 ? std::pow(10.0, -1.0 / samples) : 0.0;
}
}  // namespace

void CGainComputer::Init(double rate)
{
  unity = 1.0;
  slope = 0.0;
  k = 1.0;
  state = 1.0;
  sampleRate = rate;
  grMode = 1;
  grHold = 1.0;
  grValue = 1.0;
  grTime = 0.3;
  const double grSamples = grTime * rate;
  // This is the reciprocal of the fall coefficient: a rise of 20 dB over grTime.
  grRiseCoeff = grSamples > 0.0 ? std::pow(10.0, 1.0 / grSamples) : 1.0;
  grFallCoeff = DecadeCoeff(grTime, rate);
  envAttackCoeff = DecadeCoeff(0.0, rate);
  envReleaseCoeff = DecadeCoeff(0.1, rate);
  envelope = 0.0;
  peak = 0.0;
}

void CGainComputer::SetParams(double thresholdDb, double newRatio, double attackMs, double releaseMs, double rangeDb)
{
  threshold = std::pow(10.0, thresholdDb / 20.0);
  ratio = newRatio;
  slope = 1.0 / ratio - 1.0;
  // For example, -20 dB and ratio 2 give threshold 0.1, slope -0.5 and k ≈ 0.316, so a level of 1
  // gets a gain of 0.316 (-10 dB).
  k = std::pow(threshold, -slope) * unity;
  attackCoeff = OnePole(attackMs, sampleRate);
  releaseCoeff = OnePole(releaseMs, sampleRate);
  range = std::pow(10.0, rangeDb / 20.0);
  invRange = 1.0 / range;
  ResetMeters();
}

void CGainComputer::ResetMeters()
{
  if (grMode == 1)
    grHold = grValue = 1.0;
  else if (grMode == 0)
    grHold = grValue = 0.0;
  envelope = 0.0;
  peak = 0.0;
}
