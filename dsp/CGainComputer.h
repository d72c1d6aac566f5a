#pragma once

#include <algorithm>
#include <cmath>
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
  // Inline: the band's block loop keeps a copy of the computer in registers.
  void Process(bool staticFlag, double level) { Step(staticFlag, level, TargetGain(level)); }

  // The static curve: the gain the smoothing heads for at a level.
  double TargetGain(double level) const
  {
    return level > threshold ? std::exp(std::log(level) * slope) * k : unity;
  }

  // Process with the target gain g = TargetGain(level) already known (a block
  // loop computes the targets of many frames first).
  void Step(bool staticFlag, double level, double g)
  {
    // Attack whenever the gain falls, for compression and expansion alike.
    if (state > g)
      state = g + (state - g) * attackCoeff;
    else
      state = g + (state - g) * releaseCoeff;

    double out;
    if (staticFlag)
      out = 1.0;
    else if (range > state)
      out = range;
    else
      out = std::min(invRange, state);
    state = out;

    const double a = std::fabs(level);
    peak = std::max(peak, a);
    if (a > envelope)
      envelope = a + (envelope - a) * envAttackCoeff;
    else
      envelope = a + (envelope - a) * envReleaseCoeff;

    if (grMode == 1)
    {
      grHold = ratio < 1.0 ? std::max(grHold, out) : std::min(grHold, out);
      grValue = grValue > out ? out : grValue * grRiseCoeff;
    }
    else if (grMode == 0)
    {
      grHold = std::max(grHold, out);
      grValue = out > grValue ? out : grValue * grFallCoeff;
    }
    output = out;
  }
};
