#pragma once

// The main meters' peak kind and over LED written out frame by frame as
// their formulas read, without the block paths' shortcuts, for comparing
// the plug-in's readings against.

#include <algorithm>
#include <cmath>

// Peak meter: max(|L|, |R|) after the channel selection (1 or 3 zero the
// second channel, 2 or 4 the first), then attack, hold and release.
struct ReferencePeakMeter
{
  double attack = 0.0;
  double release = 0.0;
  int hold = 0;

  double smoothed = 0.0;
  double max = 0.0;
  int holdState = 0;
  int holdCounter = 0;

  // "Peak" of the meter-mode table: instant attack, 0.1 s hold, 20 dB in 0.3 s.
  static ReferencePeakMeter PeakMode(double fs)
  {
    ReferencePeakMeter m;
    m.release = std::pow(10.0, -1.0 / (0.3 * fs));
    m.hold = static_cast<int>(0.1 * fs);
    return m;
  }

  double Step(int channelSel, double L, double R)
  {
    if (channelSel == 1 || channelSel == 3)
      R = 0.0;
    else if (channelSel == 2 || channelSel == 4)
      L = 0.0;
    const double value = std::max(std::fabs(L), std::fabs(R));
    if (value > smoothed)
    {
      smoothed = value + (smoothed - value) * attack;
      holdState = 0;
    }
    else
    {
      if (holdState == 0)
      {
        holdState = 1;
        holdCounter = 0;
      }
      if (holdState == 1)
      {
        if (holdCounter < hold)
          ++holdCounter;
        else
          holdState = 2;
      }
      if (holdState == 2)
        smoothed = value + (smoothed - value) * release;
    }
    max = std::max(max, smoothed);
    return smoothed;
  }
};

// Over LED: lights at once on a level above 1, holds, then follows the
// target with the release coefficient.
struct ReferenceOverLed
{
  double attack = 0.0;
  double release = 0.0;
  int hold = 0;

  double value = 0.0;
  int counter = 0;
  int phase = 0;  // 0 idle, 1 holding, 4 releasing

  // The main meters' LEDs: instant, 3 s hold, a factor of 10 in 0.1 s.
  static ReferenceOverLed MainMeter(double fs)
  {
    ReferenceOverLed led;
    led.release = std::pow(10.0, -1.0 / (0.1 * fs));
    led.hold = static_cast<int>(3.0 * fs);
    return led;
  }

  void Step(double level)
  {
    const double target = level > 1.0 ? 1.0 : 0.0;
    if (target > value)
    {
      value = target + (value - target) * attack;
      counter = 0;
      phase = 1;
      return;
    }
    if (phase == 1)
    {
      const int old = counter;
      counter = old + 1;
      if (old < hold)
        return;
      phase = 4;
    }
    if (phase == 4)
      value = target + (value - target) * release;
  }
};
