#pragma once

#include <cstdint>

// Compressor (ratio above 1) or upward expander (ratio below 1) above a
// threshold, smoothed in the linear gain domain and bounded by a range; keeps
// the level and gain-reduction readings of the band meters.
struct CGainComputer
{
  double unity = 1.0;
  double slope = 0.0;  // 1 / ratio - 1
  double k = 1.0;      // threshold^(-slope)
  double state = 1.0;  // smoothed, bounded gain
  double sampleRate = 0.0;
  double threshold = 1.0;
  double ratio = 1.0;
  double attackCoeff = 0.0;
  double releaseCoeff = 0.0;
  double range = 1.0;
  double invRange = 1.0;  // 1 / range, kept by SetParams
  // Gain-reduction reading; mode 1 holds the extreme gain and recovers slowly.
  int32_t grMode = 1;
  double grHold = 1.0;
  double grValue = 1.0;
  double grTime = 0.3;
  double grRiseCoeff = 1.0;
  double grFallCoeff = 1.0;
  // Level reading.
  double envAttackCoeff = 0.0;
  double envReleaseCoeff = 0.0;
  double envelope = 0.0;
  double peak = 0.0;
  double output = 1.0;

  // Threshold, ratio, smoothing coefficients, range and output keep their values.
  void Init(double rate);
  // Leaves the state alone, so a parameter change does not jump the gain.
  void SetParams(double thresholdDb, double newRatio, double attackMs, double releaseMs, double rangeDb);
  void ResetMeters();
  void Process(bool staticFlag, double level);
};
