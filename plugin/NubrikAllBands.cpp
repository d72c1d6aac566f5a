/*
 * Holds the arithmetic of the all-bands column as stateless functions: FindDragStep picks a
 * command's row from kDragSteps, StepSize scales that row's base by the amount and the modifiers,
 * and StepValue moves a pre-rounded value by that step on the row's scale. Attack and release
 * follow a frequency clamped to 10 Hz..10 kHz, and thresholds come from a detector peak or from
 * the slider.
 */
#include "plugin/NubrikAllBands.h"

#include "plugin/NubrikBandRounding.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikControlSlots.h"
#include "plugin/NubrikParams.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace NubrikAllBands
{
namespace
{
using NubrikBandRounding::Round1;
using NubrikBandRounding::Round3;

// Gain and ratio move from a value rounded to 0.1, finer than their own step.
constexpr DragStep kDragSteps[] = {
  {kCmdAllBandsFreq, kFilter_Freq, kAllBandsFreqButton, 0.1, 0.01, 3.0, 2.0, Round3, EStepScale::kDecades},
  {kCmdAllBandsQ, kFilter_Q, kAllBandsQButton, 0.1, 0.01, 2.0, 2.0, Round3, EStepScale::kLinear},
  {kCmdAllBandsGain, kFilter_Gain, kAllBandsGainButton, 1.0, 0.15, 2.0, 2.0, Round1, EStepScale::kLinear},
  {kCmdAllBandsThreshold, kFilter_Threshold, kAllBandsThresholdButton, 1.0, 0.15, 2.0, 2.0, Round1,
   EStepScale::kLinear},
  {kCmdAllBandsRatio, kFilter_Ratio, kAllBandsRatioButton, 1.0, 0.05, 2.0, 2.0, Round1, EStepScale::kLinear},
  {kCmdAllBandsAttack, kFilter_Attack, kAllBandsAttackButton, 0.5, 0.01, 2.0, 2.0, Round1,
   EStepScale::kDoublings},
  {kCmdAllBandsRelease, kFilter_Release, kAllBandsReleaseButton, 0.5, 0.01, 2.0, 2.0, Round1,
   EStepScale::kDoublings},
  {kCmdAllBandsRange, kFilter_MaxGR, kAllBandsRangeButton, 1.0, 0.15, 2.0, 2.0, Round1, EStepScale::kLinear},
};

// Frequencies the derived times follow; outside they stay at the ends.
constexpr double kTimeFreqLow = 10.0;
constexpr double kTimeFreqHigh = 10000.0;
// Below this peak (about -144 dB) a band counts as silent.
constexpr double kSilentPeak = 6.309e-08;
constexpr double kSilentThresholdDb = -144.0;
constexpr double kDbPerNeper = 8.685889638065037;  // 20 / ln 10

double TimeFreq(double freqHz)
{
  // A 5 Hz band reads as 10 Hz and a 20 kHz band as 10 kHz.
  return freqHz < kTimeFreqLow ? kTimeFreqLow : std::min(freqHz, kTimeFreqHigh);
}
}  // namespace

const DragStep* FindDragStep(int command)
{
  const auto it = std::find_if(std::begin(kDragSteps), std::end(kDragSteps),
                               [command](const DragStep& s) { return s.command == command; });
  // Null for any command outside the eight rows.
  return it == std::end(kDragSteps) ? nullptr : &*it;
}

double StepSize(const DragStep& step, int amount, bool wheel, bool shift, bool control)
{
  double s = amount * (wheel ? step.wheelBase : step.dragBase);
  // Shift overrides Control. For Gain, a drag of amount -3 with Control is -3 x 0.15 x 2.0 = -0.9;
  // with Shift it is -0.045.
  if (shift)
    s *= 0.1;
  else if (control)
    s *= wheel ? step.controlWheel : step.controlDrag;
  return s;
}

double StepValue(const DragStep& step, double v, double stepSize, bool wheel)
{
  const double from = step.preRound(v);
  // A drag negates the step, so that -0.9 raises the gain by 0.9.
  const double s = wheel ? stepSize : -stepSize;
  switch (step.scale)
  {
    case EStepScale::kDecades:
      // A wheel step of 0.1 on 1000 Hz gives 10^3.1, about 1259 Hz.
      return std::pow(10.0, std::log10(from) + s);
    case EStepScale::kDoublings:
      // An attack of 10 ms with a drag step of -0.5 becomes 10 x 2^0.5, about 14.1 ms.
      return from * std::pow(2.0, s);
    case EStepScale::kLinear:
    default:
      return from + s;
  }
}

double AttackFromFrequency(double freqHz)
{
  return Round3(std::exp(-1.5451115666414807 * std::log10(TimeFreq(freqHz)) + 6.180446266565923));
}

double ReleaseFromFrequency(double freqHz)
{
  return Round3(std::exp(-1.603142706120821 * std::log10(TimeFreq(freqHz)) + 7.105718005043229));
}

double ThresholdFromLevel(double peak)
{
  // The negated test also sends zero, negative and NaN peaks to -144 dB.
  if (!(peak > kSilentPeak))
    return kSilentThresholdDb;
  return Round1(kDbPerNeper * std::log(peak));
}

double ThresholdFromSliderPosition(double position)
{
  // A position of 0.5 gives -30 dB.
  return position * kSliderBottomDb;
}

double ThresholdAfterSliderWheel(double thresholdDb, int wheelAmount)
{
  // From -12.34 dB with wheelAmount 2: -12.3 - 1.0 = -13.3 dB.
  return Round1(thresholdDb) - kSliderWheelStepDb * wheelAmount;
}
}  // namespace NubrikAllBands
