// Copying parameters into their mirrors and configuring the band banks from
// the mirrors: the plain set-up steps the parameter handler builds on.
#include "plugin/Nubrik.h"
#include "plugin/NubrikBandRounding.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
using NubrikBandRounding::Round1;
using NubrikBandRounding::Round2;
using NubrikBandRounding::Round3;

// Gives the oversampling factor of the kos_mode index: 0 gives 1, 1 gives 2, 2 gives 4, and any
// other value falls back to 1.
int FactorOfMode(int mode)
{
  return mode == 1 ? 2 : (mode == 2 ? 4 : 1);
}
}  // namespace

// Takes every mirror from its parameter under mMutex, so code holding the same mutex sees a full
// copy. The band fields are stored rounded because the handler compares its own rounded value
// against these mirrors to tell a change.
void Nubrik::CopyParamsToMirrors()
{
  WDL_MutexLock lock(&mMutex);
  auto I = [this](int idx) { return GetParam(idx)->Int(); };
  auto D = [this](int idx) { return GetParam(idx)->Value(); };

  mGUIScaleIdx = I(kGUIScale);
  // A scale other than the start value (from the "default" file) must reach
  // the pending resize: the handler later sees an unchanged index.
  if (mGUIScaleIdx != 2)
    SetGUIScaleIndex(mGUIScaleIdx);
  mOversampling = FactorOfMode(I(kos_mode));
  mAB = I(kAB);
  mAnalyzerMode = I(kAnalyzerMode);

  for (int b = 0; b < kNumBands; ++b)
  {
    mBandActive[b] = I(BandParam(kFilter_Active, b));
    // At load the last active mode equals the current one.
    mBandLastActive[b] = mBandActive[b];
    mBandType[b] = I(BandParam(kFilter_Type, b));
    mBandSource[b] = I(BandParam(kFilter_Source, b));
    mBandFreq[b] = Round3(D(BandParam(kFilter_Freq, b)));
    mBandQ[b] = Round3(D(BandParam(kFilter_Q, b)));
    mBandGain[b] = Round2(D(BandParam(kFilter_Gain, b)));
    mBandThreshold[b] = Round1(D(BandParam(kFilter_Threshold, b)));
    mBandRatio[b] = Round2(D(BandParam(kFilter_Ratio, b)));
    mBandAttack[b] = Round1(D(BandParam(kFilter_Attack, b)));
    mBandRelease[b] = Round1(D(BandParam(kFilter_Release, b)));
    mBandRange[b] = Round1(D(BandParam(kFilter_MaxGR, b)));
    mBandSolo[b] = I(BandParam(kFilter_Solo, b));
    mBandExtSC[b] = I(BandParam(kFilter_ExtSC, b));
  }

  mFScale = D(kFScale);
  mFOffset = D(kFOffset);
  mGScale = D(kGScale);
  // Whole dB, as the handler keeps it.
  mDBOffset = std::floor(D(kDBOffset));
  mSlope = D(kSlope);
  mPreFilterSpectrum = I(kPreFilterSpectrum);
  mSidechainSpectrum = I(kSidechainSpectrum);
  mPostFilterSpectrum = I(kPostFilterSpectrum);
  mHold = I(kHold);
  mAnalyzerShowGrid = I(kAnalyzerShowGrid);
  mShowPreFilterCurves = I(kShowPreFilterCurves);
  mLinkEQ = I(kLinkEQ);
  mEQScale = D(kEQScale);
  mOutputGainDb = D(kOutputGain);
  mAnalyzerSpeed = std::trunc(D(kAnalyzerSpeed));
  // The average spectrum shows only when the truncated speed sits at the parameter's maximum
  // (9999, shown as AVG); the smoothed one is its complement.
  mShowAverageSpectrum = mAnalyzerSpeed == GetParam(kAnalyzerSpeed)->GetMax() ? 1 : 0;
  mShowSmoothedSpectrum = 1 - mShowAverageSpectrum;
  mShowMusicalNote = I(kShowMusicalNote);
  mEQCheatSheet = I(kEQCheatSheet);
  mShowCurveAll = I(kShowCurveAll);
  mShowCurveLeft = I(kShowCurveLeft);
  mShowCurveRight = I(kShowCurveRight);
  mShowCurveMid = I(kShowCurveMid);
  mShowCurveSide = I(kShowCurveSide);
  mSmoothSpectrumCurve = I(kSmoothSpectrumCurve);
  mShowOnlySelectedCurve = I(kShowOnlySelectedCurve);
  mShowMax = I(kShowMax);
  mHiResAnalyzer = I(kHiResAnalyzer);
  mFrequencyTracking = I(kFrequencyTracking);
  mSpectrogramMode = I(kSpectrogramMode);
  mPredictivePostSpectrum = I(kPredictivePostSpectrum);
  mLargeScope = I(kLargeScope);
  mMix = D(kMix);
  mToggleTooltips = I(kToggleTooltips);
  mGRMeterMode = I(kGRMeterMode);
  mMainMeterMode = I(kMainMeterMode);
  mMainChannelMode = I(kMainChannelMode);
  mLoudnessMatchMode = I(kLoudnessMatchMode);
  mMonitor = I(kMonitor);
  mDeltaInOutSpectrum = I(kDeltaInOutSpectrum);
  // Runs after the scale, offset, slope and EQ mirrors are copied, since it reads them.
  RefreshScopeView();
}

// Walks the bands in order: the first with a non-zero solo keeps it, and each later one is set to
// 0. With solos on bands 1 and 4, band 4 is cleared.
void Nubrik::KeepFirstSolo()
{
  bool soloed = false;
  for (int b = 0; b < kNumBands; ++b)
  {
    IParam* solo = GetParam(BandParam(kFilter_Solo, b));
    if (solo->Int() == 0)
      continue;
    if (soloed)
      solo->Set(0.0);
    soloed = true;
  }
}

// An out-of-range band is ignored. Both banks take the same nine values from the mirrors under
// mMutex; active, source, solo and ExtSC are not passed here.
void Nubrik::ApplyBandSettings(int band)
{
  if (band < 0 || band >= kNumBands)
    return;
  WDL_MutexLock lock(&mMutex);
  for (CDynamicEQBand* bank : {mBands, mDisplayBands})
  {
    bank[band].SetParams(static_cast<uint32_t>(mBandType[band]), mBandThreshold[band], mBandRatio[band],
                         mBandAttack[band], mBandRelease[band], mBandRange[band], mBandFreq[band], mBandQ[band],
                         mBandGain[band]);
  }
}

// Percent parameters become fractions, so an FScale of 50 gives 0.5. The frequency scale and
// offset are set before ApplyViewRange, and the dB offset is negated. The EQ zoom follows GScale
// when the EQ is linked, else EQScale.
void Nubrik::RefreshScopeView()
{
  mScopeView.mFreqScale = mFScale / 100.0;
  mScopeView.mFreqOffset = mFOffset / 100.0;
  NubrikViewRules::ApplyViewRange(mScopeView);
  mScopeView.mGainZoom = mGScale / 100.0;
  mScopeView.mDbOffset = -mDBOffset;
  NubrikViewRules::SetEQZoom(mScopeView, (mLinkEQ ? mGScale : mEQScale) / 100.0);
  mScopeView.mSlope = mSlope;
}
