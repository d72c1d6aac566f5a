#pragma once

// Parameter indices. The band enumerators are band 1's indices; band b
// (0..5) adds b * FILTER_PARAM.
enum EParams
{
  kGUIScale = 0,
  kos_mode = 1,
  kAB = 2,
  kAnalyzerMode = 3,

  kFilter_Active = 4,
  kFilter_Type,
  kFilter_Source,
  kFilter_Freq,
  kFilter_Q,
  kFilter_Gain,
  kFilter_Threshold,
  kFilter_Ratio,
  kFilter_Attack,
  kFilter_Release,
  kFilter_MaxGR,
  kFilter_Solo,
  kFilter_ExtSC,

  kFScale = 82,
  kFOffset,
  kGScale,
  kDBOffset,
  kSlope,
  kPreFilterSpectrum,
  kSidechainSpectrum,
  kPostFilterSpectrum,
  kHold,
  kAnalyzerShowGrid,
  kShowPreFilterCurves,
  kLinkEQ,
  kEQScale,
  kOutputGain,
  kAnalyzerSpeed,
  kShowMusicalNote,
  kEQCheatSheet,
  kShowCurveAll,
  kShowCurveLeft,
  kShowCurveRight,
  kShowCurveMid,
  kShowCurveSide,
  kSmoothSpectrumCurve,
  kShowOnlySelectedCurve,
  kShowMax,
  kHiResAnalyzer,
  kFrequencyTracking,
  kSpectrogramMode,
  kPredictivePostSpectrum,
  kLargeScope,
  kMix,
  kToggleTooltips,
  kGRMeterMode,
  kMainMeterMode,
  kMainChannelMode,
  kLoudnessMatchMode,
  kMonitor,
  kDeltaInOutSpectrum,
  kNumParams
};

constexpr int FILTER_PARAM = 13;
constexpr int kNumBands = 6;
constexpr int kFirstBandParam = kFilter_Active;

static_assert(kFirstBandParam + kNumBands * FILTER_PARAM == kFScale, "band block ends where the globals resume");
static_assert(kNumParams == 120, "120 parameters");

// Index of a field of band b (0..5); the field is named by band 1's
// enumerator (kFilter_Active .. kFilter_ExtSC).
constexpr int BandParam(EParams field, int band)
{
  return field + band * FILTER_PARAM;
}
// Band and field of a band parameter index, the field again as band 1's
// enumerator.
constexpr int BandOfParam(int idx)
{
  return (idx - kFirstBandParam) / FILTER_PARAM;
}
constexpr EParams FieldOfParam(int idx)
{
  return static_cast<EParams>(kFirstBandParam + (idx - kFirstBandParam) % FILTER_PARAM);
}
constexpr bool IsBandParam(int idx)
{
  return idx >= kFirstBandParam && idx < kFScale;
}
