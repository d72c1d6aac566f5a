/*
 * Checks the plug-in's parameter table against a literal description of all 120 parameters: name,
 * range, step, default, unit, shape and display texts. The table is 42 global parameters from
 * GlobalCases plus 13 fields for each of six bands from BandCases. Further tests check the shape
 * of the two logarithmic parameters, which parameters are meta or in the preset subset, Analyzer
 * Speed's "AVG" text, and clamping of zero to the minimum.
 */
#include "plugin/Nubrik.h"
#include "tests/plugin/NubrikTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// One parameter's expected definition. A shape of 1 is linear, and an empty texts list means the
// parameter has no display texts.
struct ParamCase
{
  int idx;
  const char* name;
  double min;
  double max;
  double step;
  double def;
  const char* label;
  double shape;
  std::vector<const char*> texts;
};

// The number of decades the range spans. For example, 10..20000 Hz gives log10(2000) ≈ 3.301.
double LogShape(double lo, double hi)
{
  return std::log10(hi) - std::log10(lo);
}

std::vector<ParamCase> GlobalCases()
{
  const std::vector<const char*> offOn = {"Off", "On"};
  return {
    {kGUIScale, "GUI Scale", 0, 6, 1, 2, "", 1, {"50%", "75%", "100%", "125%", "150%", "175%", "200%"}},
    {kos_mode, "OS Mode", 0, 2, 1, 0, "", 1, {"Off", "2x", "4x"}},
    {kAB, "AB", 0, 1, 1, 1, "", 1, offOn},
    {kAnalyzerMode, "Analyzer Mode", 0, 4, 1, 0, "", 1, {"All", "Left", "Right", "Mid", "Side"}},
    {kFScale, "FScale", 1, 100, 1, 100, "%", 1, {}},
    {kFOffset, "FOffset", 0, 100, 1, 30, "%", 1, {}},
    {kGScale, "GScale", 1, 100, 1, 100, "%", 1, {}},
    {kDBOffset, "DBOffset", -60, 60, 0.1, 0, "dB", 1, {}},
    {kSlope, "Slope", -9, 9, 0.1, 0, "%", 1, {}},
    {kPreFilterSpectrum, "Pre Filter Spectrum", 0, 1, 1, 1, "", 1, offOn},
    {kSidechainSpectrum, "Sidechain Spectrum", 0, 1, 1, 0, "", 1, offOn},
    {kPostFilterSpectrum, "Post Filter Spectrum", 0, 1, 1, 1, "", 1, offOn},
    {kHold, "Hold", 0, 1, 1, 0, "", 1, offOn},
    {kAnalyzerShowGrid, "AnalyzerShowGrid", 0, 1, 1, 1, "", 1, offOn},
    {kShowPreFilterCurves, "Show Pre-Filter Curves", 0, 1, 1, 0, "", 1, offOn},
    {kLinkEQ, "Link EQ", 0, 1, 1, 1, "", 1, offOn},
    {kEQScale, "EQ Scale", 1, 100, 1, 100, "%", 1, {}},
    {kOutputGain, "Output Gain", -48, 48, 0.1, 0, "dB", 1, {}},
    {kAnalyzerSpeed, "Analyzer Speed", 1, 9999, 1, 1000, "ms", LogShape(1, 9999), {}},
    {kShowMusicalNote, "Show Musical Note", 0, 1, 1, 0, "", 1, offOn},
    {kEQCheatSheet, "EQ Cheat Sheet", 0, 14, 1, 0, "", 1,
     {"Off", "Piano Keys", "General 1", "General 2", "Octaves", "Vocal", "Bass Guitar", "Electric Guitar",
      "Acoustic Guitar", "Piano", "Strings", "Drums:Bass Drum", "Drums:Snare", "Drums:Tom", "Drums:HiHat Cymbals"}},
    {kShowCurveAll, "Show Curve All", 0, 1, 1, 1, "", 1, offOn},
    {kShowCurveLeft, "Show Curve Left", 0, 1, 1, 0, "", 1, offOn},
    {kShowCurveRight, "Show Curve Right", 0, 1, 1, 0, "", 1, offOn},
    {kShowCurveMid, "Show Curve Mid", 0, 1, 1, 0, "", 1, offOn},
    {kShowCurveSide, "Show Curve Side", 0, 1, 1, 0, "", 1, offOn},
    {kSmoothSpectrumCurve, "Smooth Spectrum Curve", 0, 7, 1, 0, "", 1,
     {"Smoothed", "ISO Smoothed", "Raw Data", "ISO Bar 1/6", "ISO Bar 1/12", "ISO Bar 1/24", "ISO Bar 1/36",
      "ISO Bar 1/48"}},
    {kShowOnlySelectedCurve, "Show only selected curve", 0, 1, 1, 0, "", 1, offOn},
    {kShowMax, "Show Max", 0, 1, 1, 0, "", 1, offOn},
    {kHiResAnalyzer, "HiRes Analyzer", 0, 1, 1, 0, "", 1, offOn},
    {kFrequencyTracking, "Frequency Tracking", 0, 2, 1, 0, "", 1, {"Off", "Pre-Filter", "Post-Filter"}},
    {kSpectrogramMode, "Spectrogram Mode", 0, 2, 1, 0, "", 1, {"Off", "Standard", "Heat map"}},
    {kPredictivePostSpectrum, "Predictive Post Spectrum", 0, 1, 1, 0, "", 1, offOn},
    {kLargeScope, "Large Scope", 0, 1, 1, 0, "", 1, offOn},
    {kMix, "Mix", 0, 100, 1, 100, "%", 1, {}},
    {kToggleTooltips, "Toggle Tooltips", 0, 1, 1, 1, "", 1, offOn},
    {kGRMeterMode, "GR Meter Mode", 0, 2, 1, 0, "", 1, {"12dB", "6dB", "3dB"}},
    {kMainMeterMode, "Main Meter Mode", 0, 4, 1, 0, "", 1, {"Peak", "RMS", "EBU ML", "EBU SL", "VU"}},
    {kMainChannelMode, "Main Channel Mode", 0, 5, 1, 0, "", 1,
     {"In/Out", "In L/R", "Out L/R", "In M/S", "Out M/S", "Off"}},
    {kLoudnessMatchMode, "Pelvo Lite Mode", 0, 2, 1, 0, "", 1,
     {"Pelvo Lite off", "Pelvo Lite fast", "Pelvo Lite slow"}},
    {kMonitor, "Monitor", 0, 1, 1, 0, "", 1, offOn},
    {kDeltaInOutSpectrum, "Delta In/Out Spectrum", 0, 1, 1, 0, "", 1, offOn},
  };
}

std::vector<ParamCase> BandCases()
{
  const double freq[] = {50, 150, 400, 1000, 3000, 10000};
  const double attack[] = {35, 19, 10, 5, 2.4, 1};
  const double release[] = {80, 40, 20, 11, 5, 2};
  std::vector<ParamCase> cases;
  // The names are kept in a static vector so the c_str pointers stored in the cases stay valid
  // after the function returns. Reserving 78 slots keeps push_back from reallocating and moving
  // earlier strings while they are added.
  static std::vector<std::string> names;
  names.reserve(13 * 6);
  for (int b = 0; b < 6; ++b)
  {
    // Four global parameters come before the bands, so band b's first field is at 4 + 13b. Band 6
    // (b = 5) therefore starts at 69.
    const int base = 4 + 13 * b;
    auto name = [&](const char* text) {
      names.push_back(std::string(text) + " " + std::to_string(b + 1));
      return names.back().c_str();
    };
    // Band 1 defaults to LowShelf (0), band 6 to HighShelf (2), and the four bands between to Peak
    // EQ (1).
    const double type = b == 0 ? 0 : (b == 5 ? 2 : 1);
    cases.push_back({base + 0, name("Active"), 0, 2, 1, 0, "", 1, {"Off", "Static", "Dynamic"}});
    cases.push_back({base + 1, name("Type"), 0, 2, 1, type, "", 1, {"LowShelf", "Peak EQ", "HighShelf"}});
    cases.push_back({base + 2, name("ChMode"), 0, 4, 1, 0, "", 1, {"All", "Left", "Right", "Mid", "Side"}});
    cases.push_back({base + 3, name("Freq"), 10, 20000, 0.001, freq[b], "Hz", LogShape(10, 20000), {}});
    cases.push_back({base + 4, name("Q"), 0.01, 100, 0.001, 0.7, "", 4.0, {}});
    cases.push_back({base + 5, name("Makeup"), -48, 48, 0.01, 0, "dB", 1, {}});
    cases.push_back({base + 6, name("Threshold"), -90, 0, 0.1, 0, "dB", 1, {}});
    cases.push_back({base + 7, name("Ratio"), 0.5, 50, 0.01, 2.0, "", 2.0, {}});
    cases.push_back({base + 8, name("Attack"), 0.1, 1000, 0.1, attack[b], "ms", 4.0, {}});
    cases.push_back({base + 9, name("Release"), 0.1, 1000, 0.1, release[b], "ms", 4.0, {}});
    cases.push_back({base + 10, name("Range"), -60, 0, 0.1, -9.0, "dB", 1, {}});
    cases.push_back({base + 11, name("Solo"), 0, 1, 1, 0, "", 1, {"Off", "On"}});
    cases.push_back({base + 12, name("ExtSC"), 0, 3, 1, 0, "", 1, {"Internal", "Internal+", "Side-Chain", "Side-Chain+"}});
  }
  return cases;
}

class NubrikParameterTable : public ::testing::Test
{
protected:
  NubrikTestHost host;
};
}  // namespace

TEST_F(NubrikParameterTable, EveryParameterMatchesItsDefinition)
{
  std::vector<ParamCase> cases = GlobalCases();
  for (const ParamCase& c : BandCases())
    cases.push_back(c);
  // 42 global cases plus 6 × 13 band cases.
  ASSERT_EQ(cases.size(), 120u);
  std::vector<bool> seen(120, false);

  for (const ParamCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Fails if two cases name the same index, so together with the count each index is described
    // once.
    ASSERT_FALSE(seen[static_cast<size_t>(c.idx)]);
    seen[static_cast<size_t>(c.idx)] = true;
    const IParam* p = host.plug->GetParam(c.idx);
    EXPECT_STREQ(p->GetNameForHost(), c.name);
    EXPECT_DOUBLE_EQ(p->GetMin(), c.min);
    EXPECT_DOUBLE_EQ(p->GetMax(), c.max);
    EXPECT_DOUBLE_EQ(p->GetStep(), c.step);
    EXPECT_DOUBLE_EQ(p->GetDefault(), c.def);
    EXPECT_DOUBLE_EQ(p->Value(), c.def);
    EXPECT_STREQ(p->GetLabel(), c.label);
    EXPECT_NEAR(p->GetShape(), c.shape, 1e-12);
    EXPECT_STREQ(p->GetParamGroupForHost(), "");
    EXPECT_TRUE(p->GetCanAutomate());
    EXPECT_FALSE(p->GetNegateDisplay());
    // Analyzer Speed has one display text, "AVG", shown only at its maximum. That text is checked
    // in its own test, so the comparison against the empty list is skipped.
    if (c.idx == kAnalyzerSpeed)
    {
      EXPECT_EQ(p->GetNDisplayTexts(), 1);  // "AVG", tested below
      continue;
    }
    ASSERT_EQ(p->GetNDisplayTexts(), static_cast<int>(c.texts.size()));
    for (size_t v = 0; v < c.texts.size(); ++v)
      EXPECT_STREQ(p->GetDisplayText(static_cast<int>(v)), c.texts[v]);
  }
}

TEST_F(NubrikParameterTable, ShapeExponentsOfTheLogParameters)
{
  // These are the LogShape values at full precision: log10(2000) for 10..20000 and log10(9999) for
  // 1..9999.
  EXPECT_NEAR(host.plug->GetParam(kFilter_Freq)->GetShape(), 3.3010299956639813, 1e-15);
  EXPECT_NEAR(host.plug->GetParam(kAnalyzerSpeed)->GetShape(), 3.9999565683801923, 1e-15);
}

TEST_F(NubrikParameterTable, OnlySoloParametersAreMeta)
{
  for (int i = 0; i < kNumParams; ++i)
  {
    // Only the six band Solo parameters are meta; every other parameter must not be.
    const bool solo = IsBandParam(i) && FieldOfParam(i) == kFilter_Solo;
    EXPECT_EQ(host.plug->GetParam(i)->GetIsMeta(), solo) << i;
  }
}

TEST_F(NubrikParameterTable, PresetSubsetIsOsModeAndBandFieldsUpToRange)
{
  int count = 0;
  for (int i = 0; i < kNumParams; ++i)
  {
    // The subset is OS Mode plus the first 11 fields of each band, Active through Range: 1 + 6 ×
    // 11 = 67.
    const bool expected = i == kos_mode || (IsBandParam(i) && FieldOfParam(i) <= kFilter_MaxGR);
    EXPECT_EQ(host.plug->GetParam(i)->GetInPresetSubset(), expected) << i;
    count += expected ? 1 : 0;
  }
  EXPECT_EQ(count, 67);
}

TEST_F(NubrikParameterTable, AnalyzerSpeedShowsAvgOnlyAtItsMaximum)
{
  const IParam* speed = host.plug->GetParam(kAnalyzerSpeed);
  char text[64];
  // 9999 is passed as a plain, not normalized, value. Only that maximum shows "AVG"; 250 shows its
  // number.
  speed->GetDisplayForHost(9999.0, false, text);
  EXPECT_STREQ(text, "AVG");
  speed->GetDisplayForHost(250.0, false, text);
  EXPECT_STREQ(text, "250");
}

TEST_F(NubrikParameterTable, ZeroAttackAndSpeedAreClampedToTheirMinimums)
{
  IParam* attack = host.plug->GetParam(BandParam(kFilter_Attack, 5));
  // Zero lies below each parameter's minimum and is raised to it: Attack to 0.1 ms and Analyzer
  // Speed to 1 ms.
  attack->Set(0.0);
  EXPECT_DOUBLE_EQ(attack->Value(), 0.1);
  IParam* speed = host.plug->GetParam(kAnalyzerSpeed);
  speed->Set(0.0);
  EXPECT_DOUBLE_EQ(speed->Value(), 1.0);
}
