// The editor commands: the all-bands column, the band and main meters'
// reset texts, the band threshold sliders, the zoom and view buttons, the
// analyser reset and "Save as Default". A control sends its command with
// its gesture in its own fields; the handler finds the control through the
// index the layout keeps for that command.
#include "plugin/NubrikEditor.h"

#include "editor/IBitmapControlSlider2.h"
#include "editor/IDragButton.h"
#include "plugin/NubrikAllBands.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikControlSlots.h"

#include <initializer_list>

namespace
{
// Per band two reset texts and the threshold slider, in this order.
enum EBandMeterCommand
{
  kBandMeterInputReset,
  kBandMeterGRReset,
  kBandMeterThreshold,
  kNumBandMeterCommands
};
constexpr int kLastBandMeterCommand = kCmdBandMeterReset + kNumBandMeterCommands * kNumBands - 1;

// The input max text and over LED, then the output's; the level bars and
// markers between them send ids that do nothing.
constexpr int kCmdInputOverLed = kCmdResetMainMeters + 1;
constexpr int kCmdOutputMaxText = kCmdResetMainMeters + 4;
constexpr int kCmdOutputOverLed = kCmdResetMainMeters + 5;

bool IsBandMeterCommand(int cmd)
{
  return cmd >= kCmdBandMeterReset && cmd <= kLastBandMeterCommand;
}

EBandMeterCommand BandMeterCommand(int cmd)
{
  return static_cast<EBandMeterCommand>((cmd - kCmdBandMeterReset) % kNumBandMeterCommands);
}

bool IsMainMeterReset(int cmd)
{
  return cmd == kCmdResetMainMeters || cmd == kCmdInputOverLed || cmd == kCmdOutputMaxText ||
         cmd == kCmdOutputOverLed;
}

// Commands that act only while a mouse button is down in the editor, so
// that one replayed after the release does nothing.
bool NeedsMouseDown(int cmd)
{
  if (IsBandMeterCommand(cmd))
    return BandMeterCommand(cmd) != kBandMeterThreshold;
  if (IsMainMeterReset(cmd))
    return true;
  switch (cmd)
  {
    case kCmdToggleAllBandsMode:
    case kCmdResetAnalyzerView:
    case kCmdThresholdFromLevel:
    case kCmdAttackFromFreq:
    case kCmdReleaseFromFreq:
    case kCmdEQZoomOut:
    case kCmdEQZoomIn:
    case kCmdFreqZoomOut:
    case kCmdFreqZoomIn:
    case kCmdViewReset:
      return true;
    default:
      return false;
  }
}
}  // namespace

void NubrikEditor::OnEditorCommand(int cmd, ParamChangeState& state)
{
  if (NeedsMouseDown(cmd) && !IsEditorMouseDown())
    return;

  if (IsBandMeterCommand(cmd))
  {
    const int band = (cmd - kCmdBandMeterReset) / kNumBandMeterCommands;
    if (BandMeterCommand(cmd) == kBandMeterThreshold)
      OnBandThresholdSlider(band, state);
    else
      mHost.ResetBandMeters(band);  // both texts start again
    return;
  }
  if (IsMainMeterReset(cmd))
  {
    // The over LEDs go out by their own release.
    mHost.ResetMainMeters();
    return;
  }
  if (NubrikAllBands::FindDragStep(cmd))
  {
    StepAllBands(cmd, state);
    return;
  }

  switch (cmd)
  {
    case kCmdScope:
      OnScopeGesture(state);
      break;
    case kCmdSaveDefaultPreset:
      break;  // written by OnParamChange before it takes the lock
    case kCmdToggleAllBandsMode:
      ToggleAllBandsMode(state);
      break;
    case kCmdResetAnalyzerView:
      mHost.ResetView(true);
      break;
    case kCmdResetAnalyzer:
      mHost.ResetAnalyzers();
      mHost.ResetAllBandMeters();
      break;
    case kCmdThresholdFromLevel:
      SetThresholdsFromLevel(state);
      break;
    case kCmdAttackFromFreq:
      SetTimesFromFrequency(kFilter_Attack, state);
      break;
    case kCmdReleaseFromFreq:
      SetTimesFromFrequency(kFilter_Release, state);
      break;
    case kCmdEQZoomOut:
    case kCmdEQZoomIn:
    {
      const bool in = cmd == kCmdEQZoomIn;
      mHost.ZoomEQScaleBy(in ? -1.0 : 1.0);
      if (mHost.IsEQLinked())
        mHost.ZoomGainBy(in ? -1.0 : 1.0);
      break;
    }
    case kCmdFreqZoomOut:
    case kCmdFreqZoomIn:
      mHost.ZoomFrequencyBy(cmd == kCmdFreqZoomIn ? -1.0 : 1.0);
      break;
    case kCmdViewReset:
      mHost.ResetView(false);
      break;
    default:
      break;
  }
}

void NubrikEditor::ToggleAllBandsMode(ParamChangeState& state)
{
  // Static and Dynamic swap and Off stays; with Shift Off becomes Dynamic
  // and every other band Off.
  const bool shift = GetEditorMouseMod().mShift;
  for (int b = 0; b < kNumBands; ++b)
  {
    const int mode = static_cast<int>(mHost.GetBandMirror(b, kFilter_Active));
    if (!shift && mode == 0)
      continue;
    const int next = shift ? (mode == 0 ? 2 : 0) : (mode == 2 ? 1 : 2);
    mHost.SetBandLastActive(b, static_cast<int>(mHost.SetBandParam(b, kFilter_Active, next)));
  }
  state.changed = true;
  state.band = -1;
  mHost.UpdateCurveVisibility(-1);
}

void NubrikEditor::StepAllBands(int cmd, ParamChangeState& state)
{
  const NubrikAllBands::DragStep* step = NubrikAllBands::FindDragStep(cmd);
  const auto* button = dynamic_cast<const IDragButton*>(EditorControl(mAllBandsButtonIdx[step->buttonSlot]));
  if (!button || !(button->InDrag() || button->InWheel()))
    return;
  const bool wheel = !button->InDrag();
  const EditorMouseMod mod = GetEditorMouseMod();
  const double s = NubrikAllBands::StepSize(*step, button->GetAmount(), wheel, mod.mShift, mod.mControl);
  for (int b = 0; b < kNumBands; ++b)
    if (mHost.GetBandMirror(b, kFilter_Active) != 0)
      mHost.SetBandParam(b, step->filterParam,
                   NubrikAllBands::StepValue(*step, BandParamValue(b, step->filterParam), s, wheel));
  state.changed = true;
  state.band = -1;
}

void NubrikEditor::SetThresholdsFromLevel(ParamChangeState& state)
{
  const bool toZero = GetEditorMouseMod().mOption;
  for (int b = 0; b < kNumBands; ++b)
    if (mHost.GetBandMirror(b, kFilter_Active) != 0)
      mHost.SetBandParam(b, kFilter_Threshold,
                   toZero ? 0.0 : NubrikAllBands::ThresholdFromLevel(mHost.BandPeakLevel(b)));
  state.changed = true;
  state.band = -1;
}

void NubrikEditor::SetTimesFromFrequency(int field, ParamChangeState& state)
{
  // With Option every time goes to 0, which the parameter limits to its least.
  const bool toZero = GetEditorMouseMod().mOption;
  for (int b = 0; b < kNumBands; ++b)
  {
    if (mHost.GetBandMirror(b, kFilter_Active) == 0)
      continue;
    const double f = mHost.GetBandMirror(b, kFilter_Freq);
    const double t = toZero ? 0.0
                            : (field == kFilter_Attack ? NubrikAllBands::AttackFromFrequency(f)
                                                       : NubrikAllBands::ReleaseFromFrequency(f));
    mHost.SetBandParam(b, field, t);
  }
  state.changed = true;
  state.band = -1;
}

void NubrikEditor::OnBandThresholdSlider(int band, ParamChangeState& state)
{
  const auto* slider =
    dynamic_cast<const IBitmapControlSlider2*>(EditorControl(mBandMeterIdx[band][kBandMeterThresholdSlider]));
  if (!slider || !(slider->InDrag() || slider->InWheel()))
    return;
  // Touching a band's meter always makes the band dynamic.
  mHost.MakeBandDynamic(band);
  if (slider->InDrag())
    mHost.SetBandParam(band, kFilter_Threshold, NubrikAllBands::ThresholdFromSliderPosition(slider->GetPosition()));
  if (slider->InWheel())
    mHost.SetBandParam(band, kFilter_Threshold,
                 NubrikAllBands::ThresholdAfterSliderWheel(BandParamValue(band, kFilter_Threshold),
                                                           slider->GetWheelAmount()));
  state.changed = true;
  state.band = -1;
}
