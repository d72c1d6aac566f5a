// The parameter handler's frame: lock and guard, dispatch, the band fields
// and the common tail that brings bands, analysers and latency up to date.
#include "plugin/Nubrik.h"

#include "gui/IGraphics.h"
#include "plugin/NubrikBandRounding.h"
#include "plugin/NubrikCommands.h"

#include <algorithm>
#include <optional>

void Nubrik::OnParamChange(int paramIdx)
{
  // "Save as Default" copies the values under the lock and writes the file
  // before taking it here: the audio thread waits for this lock, and a disk
  // may be slow.
  if (paramIdx == kCmdSaveDefaultPreset)
    SaveDefaultPreset(&(this->IPlugPathes::mFormatFolder));
  WDL_MutexLock lock(&mMutex);
  // Nested calls come from the handler's own pushes: nothing to do.
  if (mInParamChange)
    return;
  // The constructor copies the mirrors itself once the DSP exists.
  if (!IsDSPReady())
  {
    SignalMeterUpdate();
    return;
  }
  mInParamChange = true;
  // Rebuilds (resamplers, analysers, meter windows, the matcher) take long
  // enough that a shell's audio thread should not wait for them.
  std::optional<SetUpWork> setUp;
  if (paramIdx == kos_mode || paramIdx == kHiResAnalyzer || paramIdx == kMainMeterMode ||
      paramIdx == kLoudnessMatchMode)
    setUp.emplace(*this);
  ParamChangeState state;
  try
  {
    if (IsBandParam(paramIdx))
      OnBandParamChange(paramIdx, state);
    else if (paramIdx >= 0 && paramIdx < kNumParams)
      OnGlobalParamChange(paramIdx, state);
    else if (paramIdx >= kNumParams)
      mEditor.OnEditorCommand(paramIdx, state);
    ApplyParamChangeTail(state);
  }
  catch (...)
  {
    // An allocation failure in a rebuild: leave the guard usable.
    mInParamChange = false;
    throw;
  }
  mInParamChange = false;
  SignalMeterUpdate();
}

double Nubrik::SetParamFromHandler(int paramIdx, double value)
{
  const IParam* param = GetParam(paramIdx);
  if (!param)
    return value;
  return SetParamNormalizedFromHandler(paramIdx, param->ToNormalized(value));
}

double Nubrik::SetParamNormalizedFromHandler(int paramIdx, double normalized)
{
  const IParam* param = GetParam(paramIdx);
  if (!param)
    return 0.0;
  // The bound controls pass the value to the parameter, which tells the
  // host; the handler's nested call returns at once. A state or preset load
  // stores its values before the controls are told of them: a control still
  // showing the value asked for would take it as no change and leave the
  // parameter as the load set it, so the controls take the parameter's value
  // first.
  if (IGraphics* gui = GetGUI())
  {
    gui->SetParameterFromPlug(paramIdx, param->Value(), false);
    gui->SetControlValueFromUserInput(paramIdx, normalized, true);
  }
  return param->Value();
}

double Nubrik::SetBandParam(int band, int field, double value)
{
  return StoreBandMirror(band, field, SetParamFromHandler(GetBandParamIndex(field, band), value));
}

double Nubrik::StoreBandMirror(int band, int field, double readBack)
{
  const double v = NubrikBandRounding::RoundField(static_cast<EParams>(field), readBack);
  const int iv = static_cast<int>(v);
  switch (field)
  {
    case kFilter_Active: mBandActive[band] = iv; break;
    case kFilter_Type: mBandType[band] = iv; break;
    case kFilter_Source: mBandSource[band] = iv; break;
    case kFilter_Freq: mBandFreq[band] = v; break;
    case kFilter_Q: mBandQ[band] = v; break;
    case kFilter_Gain: mBandGain[band] = v; break;
    case kFilter_Threshold: mBandThreshold[band] = v; break;
    case kFilter_Ratio: mBandRatio[band] = v; break;
    case kFilter_Attack: mBandAttack[band] = v; break;
    case kFilter_Release: mBandRelease[band] = v; break;
    case kFilter_MaxGR: mBandRange[band] = v; break;
    case kFilter_Solo: mBandSolo[band] = iv; break;
    case kFilter_ExtSC: mBandExtSC[band] = iv; break;
    default: break;
  }
  return v;
}

void Nubrik::MakeBandDynamic(int band)
{
  if (mBandActive[band] == 2)
    return;
  mBandLastActive[band] = static_cast<int>(SetBandParam(band, kFilter_Active, 2.0));
}

void Nubrik::ResetAllBandMeters()
{
  for (CDynamicEQBand& band : mBands)
    band.gainComputer.ResetMeters();
}

void Nubrik::OnBandParamChange(int paramIdx, ParamChangeState& state)
{
  const int b = BandOfParam(paramIdx);
  const EParams f = FieldOfParam(paramIdx);
  const double v = NubrikBandRounding::RoundField(f, GetParam(paramIdx)->Value());
  const int iv = static_cast<int>(v);
  const EditorMouseMod mod = GestureMouseMod();
  const bool clicked = mod.mLeft || mod.mRight || mod.mWheel;
  auto storeDouble = [&](double& mirror) {
    if (v == mirror)
      return;
    mirror = v;
    state.changed = true;
  };

  state.band = b;
  switch (f)
  {
    case kFilter_Active:  // always stored, also when unchanged
      mBandActive[b] = iv;
      mBandLastActive[b] = iv;
      ResetAllBandMeters();
      state.changed = true;
      if (clicked)
        UpdateCurveVisibility(b);
      break;
    case kFilter_Type:
      if (iv == mBandType[b])
        break;
      mBandType[b] = iv;
      ResetAllBandMeters();
      state.changed = true;
      break;
    case kFilter_Source:
      if (iv == mBandSource[b])
        break;
      mBandSource[b] = iv;
      ResetAllBandMeters();
      state.changed = true;
      if (clicked)
        UpdateCurveVisibility(b);
      break;
    case kFilter_Freq:
      storeDouble(mBandFreq[b]);
      break;
    case kFilter_Q:
      storeDouble(mBandQ[b]);
      break;
    case kFilter_Gain:
      storeDouble(mBandGain[b]);
      break;
    case kFilter_Threshold:  // dragged in the editor, it makes the band dynamic
      if (v == mBandThreshold[b])
        break;
      mBandThreshold[b] = v;
      state.changed = true;
      if (!InShellHostChange() && mEditor.IsEditorMouseDown())
        MakeBandDynamic(b);
      break;
    case kFilter_Ratio:
      storeDouble(mBandRatio[b]);
      break;
    case kFilter_Attack:
      storeDouble(mBandAttack[b]);
      break;
    case kFilter_Release:
      storeDouble(mBandRelease[b]);
      break;
    case kFilter_MaxGR:
      storeDouble(mBandRange[b]);
      break;
    case kFilter_Solo:  // exclusive when set through the parameter
      if (iv == mBandSolo[b])
        break;
      mBandSolo[b] = iv;
      if (iv == 1)
      {
        // Only bands that are on are switched off. An off value other than
        // 0 stays as it is, so that a restored state saves the same values
        // whether or not its solo was on before.
        for (int k = 0; k < kNumBands; ++k)
        {
          if (k == b)
            continue;
          mBandSolo[k] = 0;
          if (GetParam(GetBandParamIndex(kFilter_Solo, k))->Int() != 0)
            SetBandParam(k, kFilter_Solo, 0.0);
        }
      }
      state.changed = true;
      break;
    case kFilter_ExtSC:
      if (iv == mBandExtSC[b])
        break;
      mBandExtSC[b] = iv;
      state.changed = true;
      break;
    default:
      break;
  }
}

void Nubrik::ApplyParamChangeTail(const ParamChangeState& state)
{
  if (state.changed)
  {
    const int first = state.band >= 0 ? state.band : 0;
    const int last = state.band >= 0 ? state.band : kNumBands - 1;
    for (int b = first; b <= last; ++b)
    {
      ApplyBandSettings(b);
      if (state.resetState)
      {
        mBands[b].gainComputer.ResetMeters();
        mDisplayBands[b].gainComputer.ResetMeters();
      }
    }
    const int latency = GetResamplerLatency();
    // The delay lines are the feed's (audio thread, under the plug-in
    // mutex held here), so the analyser mutex, which the frame work holds
    // for milliseconds, is not needed.
    if (mPreAnalyzer)
      mPreAnalyzer->SetDelay(latency);
    if (mSideChainAnalyzer)
      mSideChainAnalyzer->SetDelay(latency);
    for (CDelayLine& d : mDeltaDelay)
      d.SetLength(std::min(d.capacity, latency));
    mEditor.ScopeUpdateHandleRects();
  }

  mLatency = GetResamplerLatency();
  ReportLatencyToHost(mLatency);
}
