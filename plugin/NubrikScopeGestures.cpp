// The scope's gestures (command kCmdScope): the scope leaves what happened
// in its gesture fields and the handler moves, retunes, toggles, resets and
// edits bands, zooms and pans the view, applies the band menu's choice,
// lights the strip of the band under the mouse and runs the audition.
#include "plugin/Nubrik.h"

#include "editor/IScope.h"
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
constexpr double kAuditionMaxFreq = 22000.0;
// Band menu "Move Out": far above the frequency range, which limits it.
constexpr double kMoveOutFreq = 48000.0;
// A fine gesture moves a tenth as far.
constexpr double kFine = 0.1;
// Q moves by these normalised amounts per wheel step.
constexpr double kQWheelStep = 0.01;
constexpr double kQWheelFineStep = 0.001;

// The handler's working state after an operation changed band b (-1: all).
void MarkChanged(Nubrik::ParamChangeState& state, int band)
{
  if (state.changed && state.band != band)
    band = -1;
  state.changed = true;
  state.band = band;
}

int StepIndex(int value, int step, int lo, int hi)
{
  if (step >= 1)
    return std::min(value + 1, hi);
  if (step < 0)
    return std::max(value - 1, lo);
  return value;
}
}  // namespace


ScopeModel* Nubrik::GestureScope() const
{
  return mEditor.mScope;
}

int Nubrik::SelectedBand() const
{
  const ScopeModel* scope = GestureScope();
  if (!scope || scope->mHitBand < 0 || scope->mHitBand >= kNumBands)
    return -1;
  return scope->mHitBand;
}

// ---- Command 122 ----

void Nubrik::OnScopeGesture(ParamChangeState& state)
{
  const ScopeModel* scope = GestureScope();
  if (!scope)
    return;
  const int band = SelectedBand();
  // A band-menu choice from a Command-click reports the left and the right
  // button together; every other report sets one flag.
  if (scope->mLeftDown)
    ScopeLeftPress(band, state);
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

void Nubrik::ScopeLeftPress(int band, ParamChangeState& state)
{
  const ScopeModel& scope = *GestureScope();
  const EditorMouseMod m = GetEditorMouseMod();
  if (band >= 0)
  {
    if (!m.mShift && !m.mControl && !m.mOption)
      UpdateCurveVisibility(band);
    else if (m.mShift && m.mControl && !m.mOption)
      ApplyBandMenuAction(state);  // the menu a Shift-Control click opened
    return;
  }
  if (!scope.mInPlot || m.mShift)
    return;
  if (m.mControl)
  {
    StartAudition();
    DesignAudition();
  }
  else if (m.mOption)
  {
    if (scope.mOnFreqScale)
      ResetFrequencyView();
    else if (scope.mOnLeftScale)
    {
      ResetGainView();
      if (mLinkEQ)
        ResetEQScale();
    }
    else if (scope.mOnRightScale)
    {
      ResetEQScale();
      if (mLinkEQ)
        ResetGainView();
    }
  }
  else
  {
    UpdateCurveVisibility(-1);
  }
}

void Nubrik::ScopeRightPress(int band, ParamChangeState& state)
{
  const EditorMouseMod m = GetEditorMouseMod();
  if (band >= 0 && !m.mShift && !m.mControl && !m.mOption)
    ApplyBandMenuAction(state);
}

void Nubrik::ScopeDoubleClick(int band, ParamChangeState& state)
{
  const EditorMouseMod m = GetEditorMouseMod();
  if (band < 0 || m.mShift)
    return;
  if (m.mControl)
    ResetSelectedBand(state);
  else if (!m.mOption)
    ToggleSelectedBand(state);
}

void Nubrik::ScopeDrag(int band, ParamChangeState& state)
{
  const ScopeModel& scope = *GestureScope();
  const EditorMouseMod m = GetEditorMouseMod();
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
      DesignAudition();
    }
    else if (!m.mOption)
    {
      PanFrequencyBy(scope.mDragDX);
      PanGainBy(scope.mDragDY);
    }
    return;
  }
  if (!m.mOption)
  {
    if (m.mControl)
      DragSelectedBandFrequency(m.mShift, state);
    else
    {
      DragSelectedBandGain(m.mShift, state);
      DragSelectedBandFrequency(m.mShift, state);
    }
  }
  else if (!m.mControl)
    DragSelectedBandThreshold(m.mShift, state);
  else if (!m.mShift)
    DragSelectedBandRange(false, state);
}

void Nubrik::ScopeWheel(int band, ParamChangeState& state)
{
  const ScopeModel& scope = *GestureScope();
  const EditorMouseMod m = GetEditorMouseMod();
  if (band < 0)
  {
    if (!m.mShift && !m.mControl && !m.mOption && scope.mInPlot)
      ScopeStripZoom();
    return;
  }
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

void Nubrik::ScopeStripZoom()
{
  const ScopeModel& scope = *GestureScope();
  const double step = scope.mStep;
  if (scope.mOnFreqScale)
    ZoomFrequencyBy(step);
  else if (scope.mOnLeftScale)
  {
    ZoomGainBy(step);
    if (mLinkEQ)
      ZoomEQScaleBy(step);
  }
  else if (scope.mOnRightScale)
  {
    ZoomEQScaleBy(step);
    if (mLinkEQ)
      ZoomGainBy(step);
  }
}

void Nubrik::ScopeMouseOver()
{
  // Only the strip of the band under the mouse stays lit.
  for (int k = 0; k < kNumBands; ++k)
    if (IControl* frame = mEditor.EditorControl(mEditor.mBandControlIdx[k][kBandCtlFrame]))
      frame->SetValueFromPlug(0.0);
  const int band = SelectedBand();
  if (band >= 0)
    if (IControl* frame = mEditor.EditorControl(mEditor.mBandControlIdx[band][kBandCtlFrame]))
      frame->SetValueFromPlug(1.0);
}

// ---- Audition ----

void Nubrik::StartAudition()
{
  ScopeModel* scope = GestureScope();
  if (!scope)
    return;
  mAudition.mActive = true;
  scope->mAuditionActive = 1;
  mAudition.mGainDb = std::min(scope->mMouseGainDb, kAuditionMaxGainDb);
  mAudition.mFreq = std::min(scope->mMouseFreq, kAuditionMaxFreq);
}

void Nubrik::DesignAudition()
{
  // At the bands' rate; the sections keep their state, so a moving audition
  // does not click.
  const double width = mAudition.mWidth * 0.999 + 0.001;
  mAudition.Design(mAudition.mFreq, width, std::pow(10.0, mAudition.mGainDb / 20.0), mOversampling * mSampleRate);
}

void Nubrik::StopAudition()
{
  mAudition.mActive = false;
  if (ScopeModel* scope = GestureScope())
    scope->mAuditionActive = 0;
}

// ---- Band operations ----

void Nubrik::ToggleSelectedBand(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  // Off keeps the mode to come back to; never on before, the band comes
  // back Static.
  const int mode = GetParam(GetBandParamIndex(kFilter_Active, b))->Int();
  int next = 0;
  if (mode != 0)
    mBandLastActive[b] = mode;
  else
    next = mBandLastActive[b] != 0 ? mBandLastActive[b] : 1;
  SetBandParam(b, kFilter_Active, next);
  ResetAllBandMeters();
  UpdateCurveVisibility(b);
  MarkChanged(state, -1);
}

void Nubrik::ToggleSelectedBandDynamic(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const int mode = GetParam(GetBandParamIndex(kFilter_Active, b))->Int();
  const int next = mode == 2 ? 1 : (mode == 1 ? 2 : 0);
  mBandLastActive[b] = static_cast<int>(SetBandParam(b, kFilter_Active, next));
  ResetAllBandMeters();
  MarkChanged(state, -1);
}

void Nubrik::ResetSelectedBand(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  // Active, Solo and the detector source stay.
  for (int field : {kFilter_Type, kFilter_Source, kFilter_Freq, kFilter_Gain, kFilter_Q, kFilter_Threshold,
                    kFilter_Ratio, kFilter_Attack, kFilter_Release, kFilter_MaxGR})
    SetBandParam(b, field, GetParam(GetBandParamIndex(field, b))->GetDefault());
  UpdateCurveVisibility(b);
  MarkChanged(state, b);
}

void Nubrik::MoveSelectedBandOut(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  SetBandParam(b, kFilter_Freq, kMoveOutFreq);
  SetParamFromHandler(GetBandParamIndex(kFilter_Active, b), 0.0);
  // Forgets its mode too: brought back, it comes back Static.
  mBandActive[b] = 0;
  mBandLastActive[b] = 0;
  ResetAllBandMeters();
  UpdateCurveVisibility(b);
  MarkChanged(state, b);
}

int Nubrik::LowerSelectedBandField(int field, double amount, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return b;
  SetBandParam(b, field, BandParamValue(b, field) - amount);
  MarkChanged(state, b);
  return b;
}

double Nubrik::ScopeDragDb(bool fine) const
{
  const ScopeModel* scope = GestureScope();
  return scope ? scope->mDragDY * scope->mDbPerPixel * (fine ? kFine : 1.0) : 0.0;
}

double Nubrik::ScopeWheelSteps(bool fine) const
{
  const ScopeModel* scope = GestureScope();
  return scope ? scope->mStep * (fine ? kFine : 1.0) : 0.0;
}

void Nubrik::DragSelectedBandGain(bool fine, ParamChangeState& state)
{
  LowerSelectedBandField(kFilter_Gain, ScopeDragDb(fine), state);
}

void Nubrik::DragSelectedBandFrequency(bool fine, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const ScopeModel& scope = *GestureScope();
  const double e = scope.mDragDX * scope.mDecadesPerPixel * (fine ? kFine : 1.0);
  SetBandParam(b, kFilter_Freq, std::pow(10.0, std::log10(BandParamValue(b, kFilter_Freq)) + e));
  MarkChanged(state, b);
}

void Nubrik::DragSelectedBandThreshold(bool fine, ParamChangeState& state)
{
  const int b = LowerSelectedBandField(kFilter_Threshold, ScopeDragDb(fine), state);
  if (b >= 0)
    MakeBandDynamic(b);
}

void Nubrik::DragSelectedBandRange(bool fine, ParamChangeState& state)
{
  LowerSelectedBandField(kFilter_MaxGR, ScopeDragDb(fine), state);
}

void Nubrik::WheelSelectedBandThreshold(bool fine, ParamChangeState& state)
{
  const int b = LowerSelectedBandField(kFilter_Threshold, ScopeWheelSteps(fine), state);
  if (b >= 0)
    MakeBandDynamic(b);
}

void Nubrik::WheelSelectedBandQ(bool fine, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const int idx = GetBandParamIndex(kFilter_Q, b);
  const double step = GestureScope()->mStep * (fine ? kQWheelFineStep : kQWheelStep);
  mBandQ[b] = NubrikBandRounding::Round3(SetParamNormalizedFromHandler(idx, GetParam(idx)->GetNormalized() - step));
  MarkChanged(state, b);
}

void Nubrik::WheelSelectedBandRange(bool fine, ParamChangeState& state)
{
  LowerSelectedBandField(kFilter_MaxGR, ScopeWheelSteps(fine), state);
}

void Nubrik::StepSelectedBandType(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const IParam* param = GetParam(GetBandParamIndex(kFilter_Type, b));
  SetSelectedBandType(StepIndex(param->Int(), GestureScope()->mStep, static_cast<int>(param->GetMin()),
                                static_cast<int>(param->GetMax())),
                      state);
}

void Nubrik::StepSelectedBandChannel(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  const IParam* param = GetParam(GetBandParamIndex(kFilter_Source, b));
  SetSelectedBandChannel(StepIndex(param->Int(), GestureScope()->mStep, static_cast<int>(param->GetMin()),
                                   static_cast<int>(param->GetMax())),
                         state);
}

void Nubrik::SetSelectedBandType(int type, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  SetBandParam(b, kFilter_Type, type);
  MarkChanged(state, b);
}

void Nubrik::SetSelectedBandChannel(int channel, ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  SetBandParam(b, kFilter_Source, channel);
  UpdateCurveVisibility(b);
  MarkChanged(state, b);
}

void Nubrik::ToggleSelectedBandSolo(ParamChangeState& /*state*/)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  // The other bands keep their solo: from the band menu several bands can
  // be soloed together. The bands' settings do not change.
  SetBandParam(b, kFilter_Solo, GetParam(GetBandParamIndex(kFilter_Solo, b))->Int() == 0 ? 1.0 : 0.0);
}

void Nubrik::InvertSelectedBandGain(ParamChangeState& state)
{
  const int b = SelectedBand();
  if (b < 0)
    return;
  SetBandParam(b, kFilter_Gain, -BandParamValue(b, kFilter_Gain));
  MarkChanged(state, b);
}

void Nubrik::InvertAllBandGains(ParamChangeState& state)
{
  for (int k = 0; k < kNumBands; ++k)
    SetBandParam(k, kFilter_Gain, -BandParamValue(k, kFilter_Gain));
  MarkChanged(state, -1);
}

void Nubrik::ApplyBandMenuAction(ParamChangeState& state)
{
  const ScopeModel* scope = GestureScope();
  if (!scope)
    return;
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
      ResetSelectedBand(state);
      MoveSelectedBandOut(state);
      break;
    default:
      break;
  }
}
