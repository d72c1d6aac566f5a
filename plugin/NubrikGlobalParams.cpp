// The handler's global parameters (everything but the band fields), the view
// operations they share with the editor commands, and the curve buttons.
#include "plugin/Nubrik.h"

#include "plugin/NubrikBandRounding.h"
#include "plugin/NubrikViewRules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
// Maps an oversampling mode index to its factor: 1 gives 2 and 2 gives 4. Every other value, 0 and
// out-of-range ones included, gives 1.
int FactorOfMode(int mode)
{
  return mode == 1 ? 2 : (mode == 2 ? 4 : 1);
}
}  // namespace

// Reads the changed parameter once, as a double and truncated to an int. Most cases store the int
// in a member mirror and pass the same flag to the editor's scope. clicked is true only when the
// gesture used the left or right button or the wheel, and it is checked only for
// kShowOnlySelectedCurve.
void Nubrik::OnGlobalParamChange(int paramIdx, ParamChangeState& state)
{
  const double value = GetParam(paramIdx)->Value();
  const int iv = static_cast<int>(value);
  const EditorMouseMod mod = GestureMouseMod();
  const bool clicked = mod.mLeft || mod.mRight || mod.mWheel;

  switch (paramIdx)
  {
    // Acts only when the index differs from the stored one, so setting the same scale again does
    // not mark another resize as pending.
    case kGUIScale:
      if (iv != mGUIScaleIdx)
      {
        mGUIScaleIdx = iv;
        SetGUIScaleIndex(iv);
      }
      break;
    // ChangeOversamplingMode fills state itself, and only when the factor really changes.
    case kos_mode:
      ChangeOversamplingMode(iv, state);
      break;
    case kAB:
      mAB = iv;
      mEditor.ScopeSetFiltersOn(iv);
      break;
    // On a new mode, all three analyzers are reset under the analyzer setup lock, each one only if
    // it exists. The inner block releases the lock before the scope hears about the mode.
    case kAnalyzerMode:
      if (iv != mAnalyzerMode)
      {
        mAnalyzerMode = iv;
        {
          AnalyzerSetupLock analyzerLock(*this);
          for (CSpectrumAnalyzer* a : {mPreAnalyzer, mSideChainAnalyzer, mPostAnalyzer})
            if (a)
              a->Reset();
        }
        mEditor.ScopeSetAnalyzerMode(iv);
      }
      break;
    case kFScale:
      SetFScaleView(value);
      break;
    case kFOffset:
      SetFOffsetView(value);
      break;
    // With the link on, the EQ zoom follows the gain zoom. Both come from mGScale / 100, so 150
    // gives 1.5 for each.
    case kGScale:
      mGScale = value;
      NubrikViewRules::SetGainZoom(mScopeView, value / 100.0);
      if (mLinkEQ)
        NubrikViewRules::SetEQZoom(mScopeView, mGScale / 100.0);
      mEditor.ScopeSetView(mScopeView);
      break;
    case kDBOffset:
      // Whole dB here; the scope's drag keeps tenths.
      SetDBOffsetView(std::floor(value));
      break;
    case kSlope:
      SetSlopeView(value);
      break;
    case kPreFilterSpectrum:
      mPreFilterSpectrum = iv;
      mEditor.ScopeSetDisplay(kScopeShowPre, iv);
      break;
    case kSidechainSpectrum:
      mSidechainSpectrum = iv;
      mEditor.ScopeSetDisplay(kScopeShowSideChain, iv);
      break;
    case kPostFilterSpectrum:
      mPostFilterSpectrum = iv;
      mEditor.ScopeSetDisplay(kScopeShowPost, iv);
      break;
    case kDeltaInOutSpectrum:
      mDeltaInOutSpectrum = iv;
      mEditor.ScopeSetDisplay(kScopeDeltaMode, iv);
      break;
    case kHold:
      mHold = iv;
      break;
    case kAnalyzerShowGrid:
      mAnalyzerShowGrid = iv;
      mEditor.ScopeSetDisplay(kScopeShowGrid, iv);
      break;
    case kShowPreFilterCurves:
      mShowPreFilterCurves = iv;
      mEditor.ScopeSetDisplay(kScopeShowPreFilterCurves, iv);
      break;
    case kShowMusicalNote:
      mShowMusicalNote = iv;
      mEditor.ScopeSetDisplay(kScopeShowMusicalNote, iv);
      break;
    case kEQCheatSheet:
      mEQCheatSheet = iv;
      mEditor.ScopeSetDisplay(kScopeCheatSheet, iv);
      break;
    case kSmoothSpectrumCurve:
      mSmoothSpectrumCurve = iv;
      mEditor.ScopeSetDisplay(kScopeCurveKind, iv);
      break;
    case kFrequencyTracking:
      mFrequencyTracking = iv;
      mEditor.ScopeSetDisplay(kScopeFrequencyTracking, iv);
      break;
    case kSpectrogramMode:
      mSpectrogramMode = iv;
      mEditor.ScopeSetDisplay(kScopeSpectrogramMode, iv);
      break;
    case kPredictivePostSpectrum:
      mPredictivePostSpectrum = iv;
      mEditor.ScopeSetDisplay(kScopePredictivePost, iv);
      break;
    // Works out both zooms again. Gain comes from mGScale and EQ comes from mGScale when linked,
    // else from mEQScale. Then the editor is asked to size the scope again.
    case kLinkEQ:
      mLinkEQ = iv;
      NubrikViewRules::SetGainZoom(mScopeView, mGScale / 100.0);
      NubrikViewRules::SetEQZoom(mScopeView, (mLinkEQ ? mGScale : mEQScale) / 100.0);
      mEditor.ScopeSetView(mScopeView);
      mEditor.RequestScopeSize();
      break;
    // The value is always stored but reaches the view only when unlinked. The kLinkEQ case reads
    // the stored mEQScale once the link is turned off.
    case kEQScale:
      mEQScale = value;
      if (!mLinkEQ)
        SetEQScaleView(value);
      break;
    case kOutputGain:
      if (value != mOutputGainDb)
        mOutputGainDb = value;
      break;
    // Truncated to a whole number before ApplyAnalyzerSpeed compares it with the parameter's
    // maximum.
    case kAnalyzerSpeed:
      mAnalyzerSpeed = std::trunc(value);
      ApplyAnalyzerSpeed();
      break;
    // The offset from kShowCurveAll, taken as 0 for All up to 4 for Side, indexes
    // ApplyCurveButton's mirror array. That method adds the offset back to kShowCurveAll to read
    // the parameter.
    case kShowCurveAll:
    case kShowCurveLeft:
    case kShowCurveRight:
    case kShowCurveMid:
    case kShowCurveSide:
      ApplyCurveButton(paramIdx - kShowCurveAll);
      break;
    case kShowOnlySelectedCurve:
      mShowOnlySelectedCurve = iv;
      // Passing -1 means that, with only the selected curve shown, every curve button is switched
      // off.
      if (clicked)
        UpdateCurveVisibility(-1);
      break;
    // The max, smoothed and average curve flags always reach the scope together.
    case kShowMax:
      mShowMax = iv;
      mEditor.ScopeSetAnalyzerCurves(mShowMax == 1, mShowSmoothedSpectrum == 1, mShowAverageSpectrum == 1);
      break;
    case kHiResAnalyzer:
      mHiResAnalyzer = iv;
      ApplyAnalyzerResolution();
      break;
    case kLargeScope:
      mLargeScope = iv;
      mEditor.RequestScopeSize();
      break;
    case kMix:
      if (value != mMix)
        mMix = value;
      break;
    case kToggleTooltips:
      mToggleTooltips = iv;
      mEditor.EditorSetTooltips(iv != 0);
      break;
    case kGRMeterMode:
      mGRMeterMode = iv;
      mEditor.RequestGRMeterMode();
      break;
    // Both main meters take the new mode at the base sample rate.
    case kMainMeterMode:
      mMainMeterMode = iv;
      mInputMeter.mMeter.SetMeterMode(mMainMeterMode, mSampleRate);
      mOutputMeter.mMeter.SetMeterMode(mMainMeterMode, mSampleRate);
      break;
    // The channel mode reaches the meters only through another SetMeterMode call with the
    // unchanged meter mode, followed by a scope size request.
    case kMainChannelMode:
      mMainChannelMode = iv;
      mInputMeter.mMeter.SetMeterMode(mMainMeterMode, mSampleRate);
      mOutputMeter.mMeter.SetMeterMode(mMainMeterMode, mSampleRate);
      mEditor.RequestScopeSize();
      break;
    case kLoudnessMatchMode:
      mLoudnessMatchMode = iv;
      // The loudness matcher is started again with the latency of the resamplers that are set up
      // now.
      mLoudnessMatch.Init(mLoudnessMatchMode, GetResamplerLatency(), mSampleRate);
      break;
    case kMonitor:
      mMonitor = iv;
      break;
    default:
      break;
  }
}

// Returns early when the factor is unchanged. For example, mode 0 and mode 5 both give 1, so
// nothing happens when already at 1. The bands run at factor times the base rate, for example
// 48000 × 4 = 192000, while the meters stay on the base rate fs.
void Nubrik::ChangeOversamplingMode(int mode, ParamChangeState& state)
{
  const int factor = FactorOfMode(mode);
  if (factor == mOversampling)
    return;
  mOversampling = factor;
  const double fs = mSampleRate;
  SetBandsSampleRate(factor * fs);
  SetupMeterPacing();
  mInputMeter.mMeter.SetMeterMode(mMainMeterMode, fs);
  mOutputMeter.mMeter.SetMeterMode(mMainMeterMode, fs);
  SetupOverLeds();
  // The resamplers are still those of the previous mode: the matcher's
  // delay is that mode's latency.
  mLoudnessMatch.Init(mLoudnessMatchMode, GetResamplerLatency(), fs);
  FreeResamplers();
  SetupOversampling(factor);
  // Read after SetupOversampling, so mLatency is the new mode's latency, unlike the matcher's.
  mLatency = GetResamplerLatency();
  // Asks the caller to reset state. band is set to -1 here.
  state.changed = true;
  state.band = -1;
  state.resetState = true;
}

// Each analyzer gets the speed divided by 1000, for example 250 becomes 0.25, together with the
// GUI frame rate.
void Nubrik::ApplyAnalyzerSpeed()
{
  const double v = mAnalyzerSpeed;
  {
    AnalyzerSetupLock analyzerLock(*this);
    for (CSpectrumAnalyzer* a : {mPreAnalyzer, mSideChainAnalyzer, mPostAnalyzer})
      if (a)
        a->SetSpeed(v / 1000.0, mGUIFps);
  }
  // Only at the parameter's exact maximum is the average spectrum shown; otherwise the smoothed
  // one is. Exactly one of the two flags is 1.
  mShowAverageSpectrum = v == GetParam(kAnalyzerSpeed)->GetMax() ? 1 : 0;
  mShowSmoothedSpectrum = mShowAverageSpectrum ? 0 : 1;
  mEditor.ScopeSetAnalyzerCurves(mShowMax == 1, mShowSmoothedSpectrum == 1, mShowAverageSpectrum == 1);
}

void Nubrik::ApplyAnalyzerResolution()
{
  // High resolution uses 16384 bins with a 32768-point FFT; otherwise the kAnalyzer constants are
  // used.
  const int bins = mHiResAnalyzer == 1 ? 16384 : kAnalyzerBins;
  const int fftLength = mHiResAnalyzer == 1 ? 32768 : kAnalyzerFFTLength;
  const int latency = GetResamplerLatency();
  {
    AnalyzerSetupLock analyzerLock(*this);
    for (CSpectrumAnalyzer* a : {mPreAnalyzer, mSideChainAnalyzer, mPostAnalyzer})
      if (a)
        a->Init(mSampleRate, bins, fftLength);
    // Only the pre and side-chain analyzers are delayed by the resampler latency; the post
    // analyzer gets no delay.
    for (CSpectrumAnalyzer* a : {mPreAnalyzer, mSideChainAnalyzer})
      if (a)
        a->SetDelay(latency);
    // The results are copied while still under the same lock as the re-initialisation.
    CopyAnalyzerResults();
  }
  mEditor.ScopeSetSpectra();
  // Speed and curve flags are set again on the analyzers that were just initialised.
  ApplyAnalyzerSpeed();
}

// ---- Curve buttons ----

void Nubrik::ApplyCurveButton(int curve)
{
  // Maps curve index 0 to 4 onto the five member mirrors in button order.
  int* mirrors[5] = {&mShowCurveAll, &mShowCurveLeft, &mShowCurveRight, &mShowCurveMid, &mShowCurveSide};
  *mirrors[curve] = GetParam(kShowCurveAll + curve)->Int();
  // With shift held, all five parameters are first cleared to 0, then this one is set to 1. The
  // mirror takes whatever value SetParamFromHandler returns.
  if (GestureMouseMod().mShift)
  {
    // Shift-click shows only this curve.
    ClearCurveVisibility();
    *mirrors[curve] = static_cast<int>(SetParamFromHandler(kShowCurveAll + curve, 1.0));
  }
  mEditor.ScopeSetShowCurve({mShowCurveAll, mShowCurveLeft, mShowCurveRight, mShowCurveMid, mShowCurveSide});
}

// Handles three cases. With only-selected off, each active band lights the curve of its source, so
// several curves can be on. With it on and band out of range, for example -1, all are off. With a
// valid band, only that band's curve is on.
void Nubrik::UpdateCurveVisibility(int band)
{
  int* mirrors[5] = {&mShowCurveAll, &mShowCurveLeft, &mShowCurveRight, &mShowCurveMid, &mShowCurveSide};
  auto clear = [&] {
    for (int* m : mirrors)
      *m = 0;
  };
  // Clamps a band's source to 0 to 4 so it always indexes mirrors. For example, -1 gives 0 (All)
  // and 7 gives 4 (Side).
  auto modeOf = [this](int b) { return std::min(std::max(mBandSource[b], 0), 4); };

  if (!mShowOnlySelectedCurve)
  {
    clear();
    for (int b = 0; b < kNumBands; ++b)
      if (mBandActive[b] != 0)
        *mirrors[modeOf(b)] = 1;
  }
  else if (band < 0 || band >= kNumBands)
  {
    clear();
  }
  else
  {
    // An inactive selected band leaves every mirror and parameter as it was.
    if (mBandActive[band] == 0)
      return;
    clear();
    *mirrors[modeOf(band)] = 1;
  }
  // Each mirror is written to its parameter and then replaced with the value the parameter
  // actually took.
  for (int k = 0; k < 5; ++k)
    *mirrors[k] = static_cast<int>(SetParamFromHandler(kShowCurveAll + k, *mirrors[k]));
  mEditor.ScopeSetShowCurve({mShowCurveAll, mShowCurveLeft, mShowCurveRight, mShowCurveMid, mShowCurveSide});
}

// Zeroes every curve mirror, then takes back the value each parameter ends up with.
void Nubrik::ClearCurveVisibility()
{
  int* mirrors[5] = {&mShowCurveAll, &mShowCurveLeft, &mShowCurveRight, &mShowCurveMid, &mShowCurveSide};
  for (int k = 0; k < 5; ++k)
  {
    *mirrors[k] = 0;
    *mirrors[k] = static_cast<int>(SetParamFromHandler(kShowCurveAll + k, 0.0));
  }
}

// Index 0 to 6 picks from the table, so 3 gives 1.25. Any other index uses mDefaultScale. The
// result is clamped to mMinScale..mMaxScale, so 2.0 with a maximum of 1.5 gives 1.5. Both axes get
// the same scale, and the resize is marked pending.
void Nubrik::SetGUIScaleIndex(int idx)
{
  static const double kScales[7] = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
  double scale = idx >= 0 && idx < 7 ? kScales[idx] : mDefaultScale;
  scale = std::min(std::max(scale, mMinScale), mMaxScale);
  mScaleX = scale;
  mScaleY = scale;
  mResizePending = true;
}

// ---- View ----

void Nubrik::SetFScaleView(double value)
{
  mFScale = value;
  mScopeView.mFreqScale = value / 100.0;
  NubrikViewRules::ApplyViewRange(mScopeView);
  mEditor.ScopeSetView(mScopeView);
}

void Nubrik::SetFOffsetView(double value)
{
  mFOffset = value;
  mScopeView.mFreqOffset = value / 100.0;
  NubrikViewRules::ApplyViewRange(mScopeView);
  mEditor.ScopeSetView(mScopeView);
}

// Sets only the view; callers store mEQScale themselves.
void Nubrik::SetEQScaleView(double value)
{
  NubrikViewRules::SetEQZoom(mScopeView, value / 100.0);
  mEditor.ScopeSetView(mScopeView);
}

void Nubrik::SetGScaleView(double value)
{
  mGScale = value;
  NubrikViewRules::SetGainZoom(mScopeView, value / 100.0);
  mEditor.ScopeSetView(mScopeView);
}

void Nubrik::SetSlopeView(double value)
{
  mSlope = value;
  mScopeView.mSlope = value;
  mEditor.ScopeSetView(mScopeView);
}

// Stored and applied as given. Callers decide on rounding: the parameter change floors it, and
// PanGainBy and ResetGainView apply Round1.
void Nubrik::SetDBOffsetView(double mirror)
{
  mDBOffset = mirror;
  NubrikViewRules::SetDbOffset(mScopeView, mirror);
  mEditor.ScopeSetView(mScopeView);
}

// Uses the value SetParamFromHandler returns, so the view shows the value the parameter really
// took.
void Nubrik::ResetFrequencyView()
{
  SetFScaleView(SetParamFromHandler(kFScale, GetParam(kFScale)->GetDefault()));
  SetFOffsetView(SetParamFromHandler(kFOffset, GetParam(kFOffset)->GetDefault()));
}

void Nubrik::ResetGainView()
{
  SetGScaleView(SetParamFromHandler(kGScale, GetParam(kGScale)->GetDefault()));
  const double offset = SetParamFromHandler(kDBOffset, GetParam(kDBOffset)->GetDefault());
  SetDBOffsetView(NubrikBandRounding::Round1(offset));
}

void Nubrik::ResetEQScale()
{
  mEQScale = SetParamFromHandler(kEQScale, GetParam(kEQScale)->GetDefault());
  SetEQScaleView(mEQScale);
}

// Zooming in is step -1, which lowers the scale by 5 percent points, for example 100 to 95.
// Zooming out raises it.
void Nubrik::ZoomFrequency(bool in)
{
  ZoomFrequencyBy(in ? -1.0 : 1.0);
}

void Nubrik::ZoomFrequencyBy(double step)
{
  SetFScaleView(SetParamFromHandler(kFScale, GetParam(kFScale)->Value() + 5.0 * step));
}

// The offset moves by -scale / 100 × drag. With scale 100, a drag of 10 moves it by -10, and a
// larger scale pans further per unit of drag.
void Nubrik::PanFrequencyBy(double dragDX)
{
  const double v = GetParam(kFOffset)->Value() + GetParam(kFScale)->Value() / -100.0 * dragDX;
  SetFOffsetView(SetParamFromHandler(kFOffset, v));
}

void Nubrik::ZoomEQScale(bool in)
{
  ZoomEQScaleBy(in ? -1.0 : 1.0);
}

void Nubrik::ZoomEQScaleBy(double step)
{
  mEQScale = SetParamFromHandler(kEQScale, GetParam(kEQScale)->Value() + 5.0 * step);
  SetEQScaleView(mEQScale);
}

// Same rule on the gain axis. Round1 is applied to the value the parameter took after
// SetParamFromHandler.
void Nubrik::PanGainBy(double dragDY)
{
  const double v = GetParam(kDBOffset)->Value() + GetParam(kGScale)->Value() / -100.0 * dragDY;
  SetDBOffsetView(NubrikBandRounding::Round1(SetParamFromHandler(kDBOffset, v)));
}

void Nubrik::ZoomGain(bool in)
{
  ZoomGainBy(in ? -1.0 : 1.0);
}

void Nubrik::ZoomGainBy(double step)
{
  SetGScaleView(SetParamFromHandler(kGScale, GetParam(kGScale)->Value() + 5.0 * step));
}

// Frequency and gain zoom are always reset. The dB offset and slope are reset only when
// offsetAndSlope is true.
void Nubrik::ResetView(bool offsetAndSlope)
{
  ResetFrequencyView();
  SetGScaleView(SetParamFromHandler(kGScale, GetParam(kGScale)->GetDefault()));
  // The EQ zoom follows kEQScale here, linked or not.
  ResetEQScale();
  if (!offsetAndSlope)
    return;
  // Not the whole dB the parameter's own change keeps.
  SetDBOffsetView(SetParamFromHandler(kDBOffset, GetParam(kDBOffset)->GetDefault()));
  SetSlopeView(SetParamFromHandler(kSlope, GetParam(kSlope)->GetDefault()));
}
