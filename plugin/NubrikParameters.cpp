/*
 * Declares every parameter's name, range, step, shape and display texts. Each default is taken
 * from its mirror field, so the mirrors must hold their start values before InitParameters runs. A
 * fixed table names the parameters that a preset bar load or save touches: kos_mode, and eleven
 * fields for each of six bands. InitPresetSubset clears the subset flag on all parameters and then
 * sets it from that table.
 */
#include "plugin/Nubrik.h"

#include <cstdio>
#include <initializer_list>

namespace
{
// The enum gets one value per text, and the texts go to values 0, 1, 2 ... in the order given;
// {"Off", "On"} makes 0 Off and 1 On.
void InitEnumTexts(IParam* p, const char* name, int defaultVal, std::initializer_list<const char*> texts)
{
  p->InitEnum(name, defaultVal, static_cast<int>(texts.size()));
  int v = 0;
  for (const char* t : texts)
    p->SetDisplayText(v++, t);
}

void InitOffOn(IParam* p, const char* name, int defaultVal)
{
  InitEnumTexts(p, name, defaultVal, {"Off", "On"});
}

// One record of the preset subset: which parameters a preset bar load or
// save touches. Only the index is used; the rest documents the entry.
struct PresetSubsetEntry
{
  // The index expression as text, for example "kFilter_Q+2*FILTER_PARAM".
  const char* mName;
  int mIdx;
  int mKind;
  // A printf format for the value, such as "%.3lf" for the frequency, whose step is 0.001.
  const char* mFormat;
};

// Eleven entries for band b, each index being the field plus b * FILTER_PARAM, with #b turning the
// band number into the name text. Solo and ExtSC are left out.
#define NUBRIK_BAND_SUBSET(b)                                                                              \
  {"kFilter_Active+" #b "*FILTER_PARAM", kFilter_Active + b * FILTER_PARAM, 2, "%d"},                      \
    {"kFilter_Type+" #b "*FILTER_PARAM", kFilter_Type + b * FILTER_PARAM, 3, "%d"},                        \
    {"kFilter_Source+" #b "*FILTER_PARAM", kFilter_Source + b * FILTER_PARAM, 3, "%d"},                    \
    {"kFilter_Freq+" #b "*FILTER_PARAM", kFilter_Freq + b * FILTER_PARAM, 4, "%.3lf"},                     \
    {"kFilter_Q+" #b "*FILTER_PARAM", kFilter_Q + b * FILTER_PARAM, 4, "%.3lf"},                           \
    {"kFilter_Gain+" #b "*FILTER_PARAM", kFilter_Gain + b * FILTER_PARAM, 4, "%.2lf"},                     \
    {"kFilter_Threshold+" #b "*FILTER_PARAM", kFilter_Threshold + b * FILTER_PARAM, 4, "%.1lf"},           \
    {"kFilter_Ratio+" #b "*FILTER_PARAM", kFilter_Ratio + b * FILTER_PARAM, 4, "%.3lf"},                   \
    {"kFilter_Attack+" #b "*FILTER_PARAM", kFilter_Attack + b * FILTER_PARAM, 4, "%.1lf"},                 \
    {"kFilter_Release+" #b "*FILTER_PARAM", kFilter_Release + b * FILTER_PARAM, 4, "%.1lf"},               \
  {                                                                                                        \
    "kFilter_MaxGR+" #b "*FILTER_PARAM", kFilter_MaxGR + b * FILTER_PARAM, 4, "%.1lf"                      \
  }

// 1 + 6 * 11 = 67 entries, with kos_mode first.
const PresetSubsetEntry kPresetSubset[] = {
  {"kos_mode", kos_mode, 3, "%d"},
  NUBRIK_BAND_SUBSET(0), NUBRIK_BAND_SUBSET(1), NUBRIK_BAND_SUBSET(2),
  NUBRIK_BAND_SUBSET(3), NUBRIK_BAND_SUBSET(4), NUBRIK_BAND_SUBSET(5),
};
#undef NUBRIK_BAND_SUBSET

// Stops the build when an entry is added to or dropped from the table or the macro without the
// count here changing.
static_assert(sizeof(kPresetSubset) / sizeof(kPresetSubset[0]) == 67, "preset subset has 67 entries");
}  // namespace

void Nubrik::InitParameters()
{
  // One buffer serves every band name: named() overwrites it and returns it, so each name must be
  // used by its Init call before the next named() call.
  char name[IParam::kTextLen];

  // Seven steps; index 2 is 100%, the start value that CopyParamsToMirrors tests for.
  InitEnumTexts(GetParam(kGUIScale), "GUI Scale", mGUIScaleIdx,
                {"50%", "75%", "100%", "125%", "150%", "175%", "200%"});
  // The parameter counts 0, 1, 2 for the factors 1, 2, 4.
  InitEnumTexts(GetParam(kos_mode), "OS Mode", mOversampling / 2, {"Off", "2x", "4x"});
  InitEnumTexts(GetParam(kAnalyzerMode), "Analyzer Mode", mAnalyzerMode, {"All", "Left", "Right", "Mid", "Side"});
  InitOffOn(GetParam(kToggleTooltips), "Toggle Tooltips", mToggleTooltips);
  GetParam(kOutputGain)->InitDouble("Output Gain", mOutputGainDb, -48.0, 48.0, 0.1, "dB");
  GetParam(kMix)->InitDouble("Mix", mMix, 0.0, 100.0, 1.0, "%");

  for (int b = 0; b < kNumBands; ++b)
  {
    // Names count from 1: band 0 gets "Active 1", "Solo 1" and so on.
    const int n = b + 1;
    auto param = [&](EParams field) { return GetParam(BandParam(field, b)); };
    auto named = [&](const char* format) {
      std::snprintf(name, sizeof(name), format, n);
      return name;
    };

    // Values 0, 1 and 2 are kBandOff, kBandStatic and kBandDynamic; MakeBandDynamic sets 2.
    InitEnumTexts(param(kFilter_Active), named("Active %d"), mBandActive[b], {"Off", "Static", "Dynamic"});
    InitOffOn(param(kFilter_Solo), named("Solo %d"), mBandSolo[b]);
    // Turning one solo on turns the others off.
    param(kFilter_Solo)->SetIsMeta(true);
    InitEnumTexts(param(kFilter_ExtSC), named("ExtSC %d"), mBandExtSC[b],
                  {"Internal", "Internal+", "Side-Chain", "Side-Chain+"});
    InitEnumTexts(param(kFilter_Type), named("Type %d"), mBandType[b], {"LowShelf", "Peak EQ", "HighShelf"});
    // The channel source is named ChMode and offers the same five choices as the analyser mode.
    InitEnumTexts(param(kFilter_Source), named("ChMode %d"), mBandSource[b], {"All", "Left", "Right", "Mid", "Side"});
    // Log-shaped, from 10 Hz to 20 kHz in 0.001 Hz steps.
    param(kFilter_Freq)->InitDouble(named("Freq %d"), mBandFreq[b], 10.0, 20000.0, 0.001, "Hz");
    param(kFilter_Freq)->SetLogShape();
    param(kFilter_Q)->InitDouble(named("Q %d"), mBandQ[b], 0.01, 100.0, 0.001);
    param(kFilter_Q)->SetLogShape();
    param(kFilter_Gain)->InitDouble(named("Makeup %d"), mBandGain[b], -48.0, 48.0, 0.01, "dB");
    // Goes down to -90 dB, while the threshold slider's line shows 0 .. -60 dB and sits at the
    // bottom (value 1) for anything lower.
    param(kFilter_Threshold)->InitDouble(named("Threshold %d"), mBandThreshold[b], -90.0, 0.0, 0.1, "dB");
    param(kFilter_Ratio)->InitDouble(named("Ratio %d"), mBandRatio[b], 0.5, 50.0, 0.01);
    param(kFilter_Ratio)->SetLogShape();
    param(kFilter_Attack)->InitDouble(named("Attack %d"), mBandAttack[b], 0.0, 1000.0, 0.1, "ms");
    param(kFilter_Attack)->SetLogShape();
    param(kFilter_Release)->InitDouble(named("Release %d"), mBandRelease[b], 0.0, 1000.0, 0.1, "ms");
    param(kFilter_Release)->SetLogShape();
    // kFilter_MaxGR is named Range here and feeds mBandRange, -60 .. 0 dB in 0.1 dB steps.
    param(kFilter_MaxGR)->InitDouble(named("Range %d"), mBandRange[b], -60.0, 0.0, 0.1, "dB");
  }

  // The view's percent parameters; RefreshScopeView divides each by 100.
  GetParam(kFScale)->InitDouble("FScale", mFScale, 1.0, 100.0, 1.0, "%");
  GetParam(kFOffset)->InitDouble("FOffset", mFOffset, 0.0, 100.0, 1.0, "%");
  GetParam(kGScale)->InitDouble("GScale", mGScale, 1.0, 100.0, 1.0, "%");
  // Steps of 0.1 dB, but the mirror copy floors to whole dB: 3.7 becomes 3 and -0.5 becomes -1.
  GetParam(kDBOffset)->InitDouble("DBOffset", mDBOffset, -60.0, 60.0, 0.1, "dB");
  InitOffOn(GetParam(kLinkEQ), "Link EQ", mLinkEQ);
  GetParam(kEQScale)->InitDouble("EQ Scale", mEQScale, 1.0, 100.0, 1.0, "%");
  GetParam(kSlope)->InitDouble("Slope", mSlope, -9.0, 9.0, 0.1, "%");
  InitOffOn(GetParam(kPreFilterSpectrum), "Pre Filter Spectrum", mPreFilterSpectrum);
  InitOffOn(GetParam(kSidechainSpectrum), "Sidechain Spectrum", mSidechainSpectrum);
  InitOffOn(GetParam(kPostFilterSpectrum), "Post Filter Spectrum", mPostFilterSpectrum);
  InitOffOn(GetParam(kDeltaInOutSpectrum), "Delta In/Out Spectrum", mDeltaInOutSpectrum);
  InitOffOn(GetParam(kHold), "Hold", mHold);
  InitOffOn(GetParam(kAB), "AB", mAB);
  InitOffOn(GetParam(kAnalyzerShowGrid), "AnalyzerShowGrid", mAnalyzerShowGrid);
  InitOffOn(GetParam(kLargeScope), "Large Scope", mLargeScope);
  // Whole milliseconds up to 9999. The top value shows as AVG and sets the average-spectrum mirror
  // in the mirror copy.
  IParam* speed = GetParam(kAnalyzerSpeed);
  speed->InitDouble("Analyzer Speed", mAnalyzerSpeed, 0.0, 9999.0, 1.0, "ms");
  speed->SetLogShape();
  speed->SetDisplayText(9999, "AVG");
  InitOffOn(GetParam(kShowPreFilterCurves), "Show Pre-Filter Curves", mShowPreFilterCurves);
  InitOffOn(GetParam(kShowMusicalNote), "Show Musical Note", mShowMusicalNote);
  // Fifteen choices, 0 (Off) to 14.
  InitEnumTexts(GetParam(kEQCheatSheet), "EQ Cheat Sheet", mEQCheatSheet,
                {"Off", "Piano Keys", "General 1", "General 2", "Octaves", "Vocal", "Bass Guitar", "Electric Guitar",
                 "Acoustic Guitar", "Piano", "Strings", "Drums:Bass Drum", "Drums:Snare", "Drums:Tom",
                 "Drums:HiHat Cymbals"});
  InitOffOn(GetParam(kShowCurveAll), "Show Curve All", mShowCurveAll);
  InitOffOn(GetParam(kShowCurveLeft), "Show Curve Left", mShowCurveLeft);
  InitOffOn(GetParam(kShowCurveRight), "Show Curve Right", mShowCurveRight);
  InitOffOn(GetParam(kShowCurveMid), "Show Curve Mid", mShowCurveMid);
  InitOffOn(GetParam(kShowCurveSide), "Show Curve Side", mShowCurveSide);
  InitEnumTexts(GetParam(kSmoothSpectrumCurve), "Smooth Spectrum Curve", mSmoothSpectrumCurve,
                {"Smoothed", "ISO Smoothed", "Raw Data", "ISO Bar 1/6", "ISO Bar 1/12", "ISO Bar 1/24",
                 "ISO Bar 1/36", "ISO Bar 1/48"});
  InitOffOn(GetParam(kShowOnlySelectedCurve), "Show only selected curve", mShowOnlySelectedCurve);
  InitOffOn(GetParam(kShowMax), "Show Max", mShowMax);
  InitOffOn(GetParam(kHiResAnalyzer), "HiRes Analyzer", mHiResAnalyzer);
  InitEnumTexts(GetParam(kFrequencyTracking), "Frequency Tracking", mFrequencyTracking,
                {"Off", "Pre-Filter", "Post-Filter"});
  InitEnumTexts(GetParam(kSpectrogramMode), "Spectrogram Mode", mSpectrogramMode, {"Off", "Standard", "Heat map"});
  InitOffOn(GetParam(kPredictivePostSpectrum), "Predictive Post Spectrum", mPredictivePostSpectrum);
  // The order matches EGRMeterMode, which GRMeterZoom turns into zooms of 1, 2 and 4.
  InitEnumTexts(GetParam(kGRMeterMode), "GR Meter Mode", mGRMeterMode, {"12dB", "6dB", "3dB"});
  InitEnumTexts(GetParam(kMainMeterMode), "Main Meter Mode", mMainMeterMode,
                {"Peak", "RMS", "EBU ML", "EBU SL", "VU"});
  // The order matches EMainChannelMode; 5 is kMainChannelOff.
  InitEnumTexts(GetParam(kMainChannelMode), "Main Channel Mode", mMainChannelMode,
                {"In/Out", "In L/R", "Out L/R", "In M/S", "Out M/S", "Off"});
  // Three states, 0 being off.
  InitEnumTexts(GetParam(kLoudnessMatchMode), "Pelvo Lite Mode", mLoudnessMatchMode,
                {"Pelvo Lite off", "Pelvo Lite fast", "Pelvo Lite slow"});
  InitOffOn(GetParam(kMonitor), "Monitor", mMonitor);
}

// Every flag is cleared first, so only the 67 table entries end up in the subset. Solo, ExtSC and
// all global parameters but kos_mode stay out.
void Nubrik::InitPresetSubset()
{
  for (int i = 0; i < NParams(); ++i)
    GetParam(i)->SetInPresetSubset(false);
  for (const PresetSubsetEntry& e : kPresetSubset)
    GetParam(e.mIdx)->SetInPresetSubset(true);
}
