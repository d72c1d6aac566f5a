#pragma once

// The arithmetic of the commands that move every active band at once, of
// the band threshold sliders and of the times and thresholds the all-bands
// column derives from the bands. Plain functions of values, so each rule
// can be checked without an editor.
namespace NubrikAllBands
{
// How a step moves a value.
enum class EStepScale
{
  kLinear,    // v + s
  kDecades,   // 10^(log10 v + s)
  kDoublings  // v x 2^s
};

// One drag button of the all-bands column.
struct DragStep
{
  int command;
  int filterParam;  // the band field, by its kFilter_* index of band 1
  int buttonSlot;   // where Nubrik::mAllBandsButtonIdx keeps the button
  double wheelBase;
  double dragBase;
  double controlWheel;  // Control factor of a wheel turn
  double controlDrag;   // Control factor of a drag
  double (*preRound)(double);  // the value is rounded so before it moves
  EStepScale scale;
};

// The drag button of a command; null for any other command.
const DragStep* FindDragStep(int command);

// The step for the button's amount: times 0.1 with Shift, else times the
// Control factor with Control.
double StepSize(const DragStep& step, int amount, bool wheel, bool shift, bool control);
// The new value from the parameter's value v: a wheel turn adds the step, a
// drag subtracts it (a drag upward has a negative amount), so both raise.
double StepValue(const DragStep& step, double v, double stepSize, bool wheel);

// Attack and release (ms, rounded to 0.001) that suit a band at freqHz:
// from 10 Hz (and below) to 10 kHz (and above).
double AttackFromFrequency(double freqHz);
double ReleaseFromFrequency(double freqHz);
// The threshold (dB, rounded to 0.1) at a held detector peak; -144 dB for
// silence.
double ThresholdFromLevel(double peak);

// The threshold slider: its top is 0 dB, its bottom -60 dB.
constexpr double kSliderBottomDb = -60.0;
// Each wheel step up raises the threshold by this much.
constexpr double kSliderWheelStepDb = 0.5;
double ThresholdFromSliderPosition(double position);
// wheelAmount is the slider's negated wheel delta.
double ThresholdAfterSliderWheel(double thresholdDb, int wheelAmount);
}  // namespace NubrikAllBands
