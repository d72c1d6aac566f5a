// The scope's gestures (command kCmdScope): the scope leaves what happened
// in its gesture fields and the handler moves, retunes, toggles, resets and
// edits bands, zooms and pans the view, applies the band menu's choice,
// lights the strip of the band under the mouse and runs the audition.
#include "plugin/NubrikEditor.h"

#include "editor/IScope.h"
#include "framework/IPlugBase.h"
#include "gui/IControl.h"
#include "plugin/NubrikBandRounding.h"
#include "plugin/NubrikControlSlots.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
// The audition's limits: above them the band-pass would be out of reach.
constexpr double kAuditionMaxGainDb = 30.0;
// The audition target is clamped to these limits, so a mouse at 25000 Hz and +40 dB auditions
// 22000 Hz at +30 dB.
constexpr double kAuditionMaxFreq = 22000.0;
// Band menu "Move Out": far above the frequency range, which limits it.
constexpr double kMoveOutFreq = 48000.0;
// A fine gesture moves a tenth as far.
constexpr double kFine = 0.1;
// Q moves by these normalised amounts per wheel step.
constexpr double kQWheelStep = 0.01;
// With mStep 3, a plain wheel moves the normalised Q by 0.03 and a Shift wheel moves it by 0.003.
constexpr double kQWheelFineStep = 0.001;

// The handler's working state after an operation changed band b (-1: all).
void MarkChanged(NubrikParamChangeState& state, int band)
{
  // If one handler pass changes two different bands, the mark widens to all bands: band 2 then
  // band 5 leaves band -1, while band 2 twice keeps 2.
  if (state.changed && state.band != band)
    band = -1;
  state.changed = true;
  state.band = band;
}

int BandParamIdx(int band, int field)
{
  // The field arrives as an int and is cast back to EParams for BandParam, which gives that band's
  // parameter index.
  return BandParam(static_cast<EParams>(field), band);
}

// Only the sign of step matters, not its size, and the result stays within lo..hi. Value 3 with
// step 2 and hi 4 gives 4. Value 0 with step -1 and lo 0 gives 0. Step 0 keeps the value.
int StepIndex(int value, int step, int lo, int hi)
{
  if (step >= 1)
    return std::min(value + 1, hi);
  if (step < 0)
    return std::max(value - 1, lo);
  return value;
}
}  // namespace


ScopeModel* NubrikEditor::GestureScope() const
{
  // This can be null. The handlers below that dereference it unchecked rely on OnScopeGesture, or
  // on a non-negative SelectedBand, having already found it set.
  return mScope;
}

double NubrikEditor::BandParamValue(int band, int field) const
{
  return Plug()->GetParam(BandParamIdx(band, field))->Value();
}

int NubrikEditor::SelectedBand() const
{
  const ScopeModel* scope = GestureScope();
  // -1 means no band: either there is no scope or the hit index is outside 0..kNumBands-1. A
  // non-negative result therefore also shows that the scope exists.
  if (!scope || scope->mHitBand < 0 || scope->mHitBand >= kNumBands)
    return -1;
  return scope->mHitBand;
}

// ---- Command 122 ----

void NubrikEditor::OnScopeGesture(ParamChangeState& state)
{
  const ScopeModel* scope = GestureScope();
  if (!scope)
    return;
  const int band = SelectedBand();
  // A band-menu choice from a Command-click reports the left and the right
  // button together; every other report sets one flag.
  if (scope->mLeftDown)
    ScopeLeftPress(band, state);
  // ScopeRightPress applies the menu only when no modifier is held, so a Shift-Control menu report
  // applies the choice once, through ScopeLeftPress.
  if (scope->mRightDown)
    ScopeRightPress(band, state);
  else if (scope->mInDblClick)
    ScopeDoubleClick(band, state);
  else if (scope->mInDrag)
    ScopeDrag(band, state);
  else if (scope->mInWheel)
    ScopeWheel(band, state);
  else if (scope->mInMouseOver)
    ScopeMouseOver();
  else if (scope->mInMouseUp)
    StopAudition();
}

void NubrikEditor::ScopeLeftPress(int band, ParamChangeState& state)
{
  const ScopeModel& scope = *GestureScope();
  const EditorMouseMod m = GetEditorMouseMod();
  // On a band, a plain click shows only that band's curve and Shift-Control applies the menu
  // choice. Any other mix of modifiers does nothing.
  if (band >= 0)
  {
    if (!m.mShift && !m.mControl && !m.mOption)
      mHost.UpdateCurveVisibility(band);
    else if (m.mShift && m.mControl && !m.mOption)
      ApplyBandMenuAction(state);  // the menu a Shift-Control click opened
    return;
  }
  // Off the bands, nothing happens outside the plot or with Shift held. Control auditions at the
  // mouse. Option resets the view of the scale strip under the mouse. A plain click passes -1 to
  // UpdateCurveVisibility.
  if (!scope.mInPlot || m.mShift)
    return;
  if (m.mControl)
  {
    StartAudition();
    mHost.DesignAudition();
  }
  else if (m.mOption)
  {
    if (scope.mOnFreqScale)
      mHost.ResetFrequencyView();
    else if (scope.mOnLeftScale)
    {
      mHost.ResetGainView();
      // When the EQ scale is linked, the gain strip and the EQ strip reset together, whichever of
      // the two was clicked.
      if (mHost.IsEQLinked())
        mHost.ResetEQScale();
    }
    else if (scope.mOnRightScale)
    {
      mHost.ResetEQScale();
      if (mHost.IsEQLinked())
        mHost.ResetGainView();
    }
  }
  else
  {
    mHost.UpdateCurveVisibility(-1);
  }
}

void NubrikEditor::ScopeRightPress(int band, ParamChangeState& state)
{
  const EditorMouseMod m = GetEditorMouseMod();
  if (band >= 0 && !m.mShift && !m.mControl && !m.mOption)
    ApplyBandMenuAction(state);
}

void NubrikEditor::ScopeDoubleClick(int band, ParamChangeState& state)
{
  const EditorMouseMod m = GetEditorMouseMod();
  // A Control double click resets the band and a plain double click toggles it. Option does
  // nothing.
  if (band < 0 || m.mShift)
    return;
  if (m.mControl)
    ResetSelectedBand(state);
  else if (!m.mOption)
    ToggleSelectedBand(state);
}

void NubrikEditor::ScopeDrag(int band, ParamChangeState& state)
{
  const ScopeModel& scope = *GestureScope();
  const EditorMouseMod m = GetEditorMouseMod();
  // Off a band inside the plot, Shift zooms the strip under the mouse, Control re-targets the
  // audition as the mouse moves, and no modifier pans both axes by the drag's deltas. Option alone
  // does nothing.
  if (band < 0)
  {
    if (!scope.mInPlot)
      return;
    if (m.mShift)
      ScopeStripZoom();
    else if (m.mControl)
    {
      // The audition follows the mouse.
      StartAudition();
      mHost.DesignAudition();
    }
    else if (!m.mOption)
    {
      mHost.PanFrequencyBy(scope.mDragDX);
      mHost.PanGainBy(scope.mDragDY);
    }
    return;
  }
  // On a band, Shift makes the drag fine. Without Option the drag moves gain and frequency, or
  // frequency only with Control. Option moves the threshold. Option-Control moves the range and is
  // never fine. Option-Control-Shift does nothing.
  if (!m.mOption)
  {
    if (m.mControl)
      DragSelectedBandFrequency(m.mShift, state);
    else
    {
      // Gain follows the vertical delta and frequency the horizontal one, so a single drag moves
      // the band on both axes.
      DragSelectedBandGain(m.mShift, state);
      DragSelectedBandFrequency(m.mShift, state);
    }
  }
  else if (!m.mControl)
    DragSelectedBandThreshold(m.mShift, state);
  else if (!m.mShift)
    DragSelectedBandRange(false, state);
}

void NubrikEditor::ScopeWheel(int band, ParamChangeState& state)
{
  const ScopeModel& scope = *GestureScope();
  const EditorMouseMod m = GetEditorMouseMod();
  if (band < 0)
  {
    // Off a band, only an unmodified wheel inside the plot zooms the strip under the mouse.
    if (!m.mShift && !m.mControl && !m.mOption && scope.mInPlot)
      ScopeStripZoom();
    return;
  }
  // On a band, a plain wheel changes Q (fine with Shift), Control-Shift steps the type, and
  // Control steps the source. Option changes the threshold (fine with Shift) and Option-Control
  // changes the range.
  if (!m.mOption)
  {
    if (!m.mControl)
      WheelSelectedBandQ(m.mShift, state);
    else if (m.mShift)
      StepSelectedBandType(state);
    else
      StepSelectedBandChannel(state);
  }
  else if (!m.mControl)
    WheelSelectedBandThreshold(m.mShift, state);
  else if (!m.mShift)
    WheelSelectedBandRange(false, state);
}

void NubrikEditor::ScopeStripZoom()
{
  const ScopeModel& scope = *GestureScope();
  // The same signed step goes to each zoom. With the EQ scale linked, the gain and EQ strips zoom
  // together, while the frequency strip zooms on its own.
  const double step = scope.mStep;
  if (scope.mOnFreqScale)
    mHost.ZoomFrequencyBy(step);
  else if (scope.mOnLeftScale)
  {
    mHost.ZoomGainBy(step);
    if (mHost.IsEQLinked())
      mHost.ZoomEQScaleBy(step);
  }
  else if (scope.mOnRightScale)
  {
    mHost.ZoomEQScaleBy(step);
    if (mHost.IsEQLinked())
      mHost.ZoomGainBy(step);
  }
}

void NubrikEditor::ScopeMouseOver()
{
  // Only the strip of the band under the mouse stays lit.
  for (int k = 0; k < kNumBands; ++k)
    if (IControl* frame = EditorControl(mBandControlIdx[k][kBandCtlFrame]))
      frame->SetValueFromPlug(0.0);
  // Every strip was cleared first, so when no band is under the mouse, none stays lit.
  const int band = SelectedBand();
  if (band >= 0)
    if (IControl* frame = EditorControl(mBandControlIdx[band][kBandCtlFrame]))
      frame->SetValueFromPlug(1.0);
}

// ---- Audition ----

void NubrikEditor::StartAudition()
{
  ScopeModel* scope = GestureScope();
  if (!scope)
    return;
  // Each call re-targets the audition at the clamped mouse position, and that includes every
  // Control-drag report.
  scope->mAuditionActive = 1;
  mHost.SetAuditionTarget(std::min(scope->mMouseFreq, kAuditionMaxFreq),
                          std::min(scope->mMouseGainDb, kAuditionMaxGainDb));
}

void NubrikEditor::StopAudition()
{
  // The host's audition ends even when there is no scope; only clearing the flag needs one.
  mHost.EndAudition();
  if (ScopeModel* scope = GestureScope())
    scope->mAuditionActive = 0;
}

// ---- Band operations ----

void NubrikEditor::ToggleSelectedBand(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  // Off keeps the mode to come back to; never on before, the band comes
  // back Static.
  const int mode = Plug()->GetParam(BandParamIdx(b, kFilter_Active))->Int();
  // A band in mode 2 goes to 0 and remembers 2, and the next toggle restores 2.
  int next = 0;
  if (mode != 0)
    mHost.SetBandLastActive(b, mode);
  else
    next = mHost.GetBandLastActive(b) != 0 ? mHost.GetBandLastActive(b) : 1;
  mHost.SetBandParam(b, kFilter_Active, next);
  // Meters for all bands are reset, and the change is marked for every band (-1), not only for b.
  mHost.ResetAllBandMeters();
  mHost.UpdateCurveVisibility(b);
  MarkChanged(state, -1);
}

void NubrikEditor::ToggleSelectedBandDynamic(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const int mode = Plug()->GetParam(BandParamIdx(b, kFilter_Active))->Int();
  // Swaps the two active modes: 2 becomes 1 and 1 becomes 2, while off or any other mode becomes
  // 0. The value that SetBandParam returns is kept as the band's last active mode.
  const int next = mode == 2 ? 1 : (mode == 1 ? 2 : 0);
  mHost.SetBandLastActive(b, static_cast<int>(mHost.SetBandParam(b, kFilter_Active, next)));
  mHost.ResetAllBandMeters();
  MarkChanged(state, -1);
}

void NubrikEditor::ResetSelectedBand(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  // Active, Solo and the detector source stay.
  for (int field : {kFilter_Type, kFilter_Source, kFilter_Freq, kFilter_Gain, kFilter_Q, kFilter_Threshold,
                    kFilter_Ratio, kFilter_Attack, kFilter_Release, kFilter_MaxGR})
    mHost.SetBandParam(b, field, Plug()->GetParam(BandParamIdx(b, field))->GetDefault());
  mHost.UpdateCurveVisibility(b);
  MarkChanged(state, b);
}

void NubrikEditor::MoveSelectedBandOut(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  mHost.SetBandParam(b, kFilter_Freq, kMoveOutFreq);
  mHost.SetParamFromHandler(BandParamIdx(b, kFilter_Active), 0.0);
  // Forgets its mode too: brought back, it comes back Static.
  mHost.ForgetBandMode(b);
  mHost.ResetAllBandMeters();
  mHost.UpdateCurveVisibility(b);
  MarkChanged(state, b);
}

// Subtracts amount from the field's plain value, so a positive amount lowers it: a threshold of
// -20 with amount 3 becomes -23. Returns the band, or -1 when there is none, so that callers can
// act further on the same band.
int NubrikEditor::LowerSelectedBandField(int field, double amount, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return b;
  mHost.SetBandParam(b, field, BandParamValue(b, field) - amount);
  MarkChanged(state, b);
  return b;
}

double NubrikEditor::ScopeDragDb(bool fine) const
{
  const ScopeModel* scope = GestureScope();
  // The drag delta in pixels times dB per pixel, or a tenth of that when fine: 10 px at 0.5 dB/px
  // gives 5 dB, or 0.5 dB fine. Returns 0 without a scope.
  return scope ? scope->mDragDY * scope->mDbPerPixel * (fine ? kFine : 1.0) : 0.0;
}

double NubrikEditor::ScopeWheelSteps(bool fine) const
{
  const ScopeModel* scope = GestureScope();
  // The wheel's step count is used directly as the amount, so 2 steps lower a threshold by 2, or
  // by 0.2 when fine.
  return scope ? scope->mStep * (fine ? kFine : 1.0) : 0.0;
}

void NubrikEditor::DragSelectedBandGain(bool fine, ParamChangeState& state)
{
  LowerSelectedBandField(kFilter_Gain, ScopeDragDb(fine), state);
}

void NubrikEditor::DragSelectedBandFrequency(bool fine, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const ScopeModel& scope = *GestureScope();
  // Frequency moves in decades, so equal drags give equal ratios. For example, 1000 Hz dragged 30
  // px at 0.01 decades/px becomes 10^3.3, about 1995 Hz. The stored frequency must be positive for
  // log10.
  const double e = scope.mDragDX * scope.mDecadesPerPixel * (fine ? kFine : 1.0);
  mHost.SetBandParam(b, kFilter_Freq, std::pow(10.0, std::log10(BandParamValue(b, kFilter_Freq)) + e));
  MarkChanged(state, b);
}

void NubrikEditor::DragSelectedBandThreshold(bool fine, ParamChangeState& state)
{
  const int b = LowerSelectedBandField(kFilter_Threshold, ScopeDragDb(fine), state);
  if (b >= 0)
    mHost.MakeBandDynamic(b);
}

void NubrikEditor::DragSelectedBandRange(bool fine, ParamChangeState& state)
{
  LowerSelectedBandField(kFilter_MaxGR, ScopeDragDb(fine), state);
}

void NubrikEditor::WheelSelectedBandThreshold(bool fine, ParamChangeState& state)
{
  const int b = LowerSelectedBandField(kFilter_Threshold, ScopeWheelSteps(fine), state);
  if (b >= 0)
    mHost.MakeBandDynamic(b);
}

void NubrikEditor::WheelSelectedBandQ(bool fine, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const int idx = BandParamIdx(b, kFilter_Q);
  // Q moves in normalised units scaled by the wheel's step count: a normalised 0.5 with mStep 2
  // becomes 0.48. The scope is known to exist here because b is non-negative.
  const double step = GestureScope()->mStep * (fine ? kQWheelFineStep : kQWheelStep);
  mHost.SetBandParamNormalized(b, kFilter_Q, Plug()->GetParam(idx)->GetNormalized() - step);
  MarkChanged(state, b);
}

void NubrikEditor::WheelSelectedBandRange(bool fine, ParamChangeState& state)
{
  LowerSelectedBandField(kFilter_MaxGR, ScopeWheelSteps(fine), state);
}

void NubrikEditor::StepSelectedBandType(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const IParam* param = Plug()->GetParam(BandParamIdx(b, kFilter_Type));
  // Moves the type one index in the wheel's direction, kept within the parameter's min..max.
  SetSelectedBandType(StepIndex(param->Int(), GestureScope()->mStep, static_cast<int>(param->GetMin()),
                                static_cast<int>(param->GetMax())),
                      state);
}

void NubrikEditor::StepSelectedBandChannel(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const IParam* param = Plug()->GetParam(BandParamIdx(b, kFilter_Source));
  SetSelectedBandChannel(StepIndex(param->Int(), GestureScope()->mStep, static_cast<int>(param->GetMin()),
                                   static_cast<int>(param->GetMax())),
                         state);
}

void NubrikEditor::SetSelectedBandType(int type, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  mHost.SetBandParam(b, kFilter_Type, type);
  MarkChanged(state, b);
}

void NubrikEditor::SetSelectedBandChannel(int channel, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  mHost.SetBandParam(b, kFilter_Source, channel);
  // Unlike a type change, a source change also updates the band's curve visibility.
  mHost.UpdateCurveVisibility(b);
  MarkChanged(state, b);
}

void NubrikEditor::ToggleSelectedBandSolo(ParamChangeState& /*state*/)
{
  // Flips solo between 0 and 1 and does not mark the state as changed.
  const int b = SelectedBand();
  if (b < 0)
    return;
  // The other bands keep their solo: from the band menu several bands can
  // be soloed together. The bands' settings do not change.
  mHost.SetBandParam(b, kFilter_Solo, Plug()->GetParam(BandParamIdx(b, kFilter_Solo))->Int() == 0 ? 1.0 : 0.0);
}

void NubrikEditor::InvertSelectedBandGain(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  // Mirrors the band's gain around 0 dB, so +6 becomes -6.
  mHost.SetBandParam(b, kFilter_Gain, -BandParamValue(b, kFilter_Gain));
  MarkChanged(state, b);
}

void NubrikEditor::InvertAllBandGains(ParamChangeState& state)
{
  // Negates every band's gain, then marks all bands changed.
  for (int k = 0; k < kNumBands; ++k)
    mHost.SetBandParam(k, kFilter_Gain, -BandParamValue(k, kFilter_Gain));
  MarkChanged(state, -1);
}

void NubrikEditor::ApplyBandMenuAction(ParamChangeState& state)
{
  const ScopeModel* scope = GestureScope();
  if (!scope)
    return;
  // mMenuAction picks the operation and mMenuValue carries the chosen type or source. An unknown
  // action does nothing.
  switch (scope->mMenuAction)
  {
    case kBandMenuToggle:
      ToggleSelectedBand(state);
      break;
    case kBandMenuType:
      SetSelectedBandType(scope->mMenuValue, state);
      break;
    case kBandMenuChannel:
      SetSelectedBandChannel(scope->mMenuValue, state);
      break;
    case kBandMenuDynamic:
      ToggleSelectedBandDynamic(state);
      break;
    case kBandMenuSolo:
      ToggleSelectedBandSolo(state);
      break;
    case kBandMenuReset:
      ResetSelectedBand(state);
      break;
    case kBandMenuInvertGain:
      InvertSelectedBandGain(state);
      break;
    case kBandMenuInvertGainAll:
      InvertAllBandGains(state);
      break;
    case kBandMenuMoveOut:
      // Move Out resets the band first, so the band leaves at the out-of-range frequency with its
      // default type, gain and Q.
      ResetSelectedBand(state);
      MoveSelectedBandOut(state);
      break;
    default:
      break;
  }
}
