// The meter display: the scales that map readings onto the meter controls,
// and what one timer tick shows of the band and main meters.
#include "gui/IControl.h"
#include "gui/IGraphics.h"
#include "gui/ITextHolderControl.h"
#include "plugin/NubrikMeterScale.h"
#include "plugin/NubrikParams.h"
#include "tests/plugin/NubrikTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
namespace MS = NubrikMeterScale;

// A reading in dB paired with the control value one of the scale functions below is expected to
// give for it.
struct ScaleCase
{
  double db;
  double expected;
};

TEST(NubrikMeterScale, BarShowsMinusSixtyToPlusTwelve)
{
  // The bar spans -60 to +12 dB, a 72 dB range, as (db + 60) / 72 clamped to 0..1. So 0 dB gives
  // 60/72, -24 dB gives 36/72, 11.9 dB gives 71.9/72, and anything at or above +12 or at or below
  // -60 pins to an end.
  const ScaleCase cases[] = {{12.0, 1.0},        {13.0, 1.0},  {11.9, 71.9 / 72.0}, {0.0, 60.0 / 72.0},
                             {-24.0, 36.0 / 72.0}, {-60.0, 0.0}, {-70.0, 0.0},       {-144.0, 0.0}};
  for (const ScaleCase& c : cases)
    EXPECT_DOUBLE_EQ(MS::BarValue(c.db), c.expected) << c.db;
}

TEST(NubrikMeterScale, MarkerIsMeasuredFromTheTop)
{
  // The marker is the bar's complement, (12 - db) / 72 clamped, so it is 0 at the top. 0 dB sits
  // 12/72 down, +20 stays at 0, and -60 or lower gives 1.
  const ScaleCase cases[] = {{12.0, 0.0}, {20.0, 0.0}, {0.0, 12.0 / 72.0}, {-60.0, 1.0}, {-144.0, 1.0}};
  for (const ScaleCase& c : cases)
    EXPECT_DOUBLE_EQ(MS::MarkerValue(c.db), c.expected) << c.db;
}

TEST(NubrikMeterScale, ThresholdSliderShowsZeroToMinusSixtyFromTheTop)
{
  // The slider value is -db / 60 clamped to 0..1, with 0 dB at the top. -30 gives 0.5, -0.3 gives
  // 0.005, and +3 pins to 0. EXPECT_NEAR is needed because -0.3 / 60 is not exact in binary.
  const ScaleCase cases[] = {{0.0, 0.0}, {3.0, 0.0}, {-30.0, 0.5}, {-60.0, 1.0}, {-90.0, 1.0}, {-0.3, 0.005}};
  for (const ScaleCase& c : cases)
    EXPECT_NEAR(MS::ThresholdSliderValue(c.db), c.expected, 1e-12) << c.db;
}

TEST(NubrikMeterScale, GainReductionMarkerRestsOnTheZeroLine)
{
  // This behaves as MarkerValue with positive readings first held at 0. Any reading at or above 0
  // dB rests on the 12/72 zero line, -12 dB gives 24/72, and -80 pins to the bottom.
  const ScaleCase cases[] = {{0.0, 12.0 / 72.0}, {4.0, 12.0 / 72.0}, {-12.0, 24.0 / 72.0}, {-80.0, 1.0}};
  for (const ScaleCase& c : cases)
    EXPECT_DOUBLE_EQ(MS::GRMarkerValue(c.db), c.expected) << c.db;
  // Full scale 12, 6 and 3 dB.
  EXPECT_EQ(MS::GRMeterZoom(0), 1.0);
  // The zoom multiplies the reduction in dB before it is scaled. The 3 dB test below traces this:
  // -3 dB × 4 = -12 dB.
  EXPECT_EQ(MS::GRMeterZoom(1), 2.0);
  EXPECT_EQ(MS::GRMeterZoom(2), 4.0);
}

TEST(NubrikMeterScale, BandLevelsFloorAtMinus144)
{
  // The conversion works on the magnitude, so -0.5 and 0.5 give the same value. 6.3e-8 is about
  // -144.01 dB and is lifted to the -144 floor, as are zero and NaN.
  EXPECT_DOUBLE_EQ(MS::LevelToDb(1.0), 0.0);
  EXPECT_NEAR(MS::LevelToDb(0.5), 20.0 * std::log10(0.5), 1e-12);
  EXPECT_NEAR(MS::LevelToDb(-0.5), 20.0 * std::log10(0.5), 1e-12);
  EXPECT_EQ(MS::LevelToDb(6.3e-8), -144.0);
  EXPECT_EQ(MS::LevelToDb(0.0), -144.0);
  EXPECT_EQ(MS::LevelToDb(std::numeric_limits<double>::quiet_NaN()), -144.0);
}

TEST(NubrikMeterScale, MainLevelsTakeZeroNegativeAndNaNAsSilence)
{
  // This factor is 20 / ln 10, so factor × ln(x) is 20·log10(x). 10 gives 20 dB and 1e-9 gives
  // -180 dB, which shows no -144 floor applies to positive input. Zero, negative and NaN input
  // give -144, so the bar is empty and the marker is at the bottom.
  const double factor = 20.0 / std::log(10.0);
  EXPECT_NEAR(MS::MainLevelToDb(10.0, factor), 20.0, 1e-12);
  EXPECT_NEAR(MS::MainLevelToDb(1e-9, factor), -180.0, 1e-9);  // no floor above 0
  for (double x : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()})
  {
    const double db = MS::MainLevelToDb(x, factor);
    EXPECT_EQ(db, -144.0) << x;
    EXPECT_EQ(MS::BarValue(db), 0.0);
    EXPECT_EQ(MS::MarkerValue(db), 1.0);
  }
}

struct TextCase
{
  double db;
  const char* text;
};

TEST(NubrikMeterScale, MaxTextsRoundToATenthHalvesUp)
{
  // Halves round up towards +infinity: -0.05 becomes 0.0, not -0.1, and -0.04 prints as "0.0" with
  // no minus sign. -143.96 rounds to -144.0 and so prints "-inf", while -143.94 rounds to -143.9
  // and stays numeric.
  const TextCase cases[] = {{-0.06, "-0.1"}, {-0.04, "0.0"}, {-0.05, "0.0"}, {3.14, "3.1"},
                            {-143.96, "-inf"}, {-143.94, "-143.9"}, {-144.0, "-inf"}};
  for (const TextCase& c : cases)
  {
    char text[32];
    MS::FormatMaxLevel(MS::RoundToTenth(c.db), text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.db;
  }
  char text[32];
  // The reduction text has no -inf cut-off, so -200 dB still prints as a number, unlike the level
  // text at -144.
  MS::FormatMaxReduction(MS::RoundToTenth(-200.0), text, sizeof text);
  EXPECT_STREQ(text, "-200.0");
}

// The plug-in with its own (headless) editor: the layout exists, the
// images do not, which the values do not need.
class MeterDisplay : public ::testing::Test
{
protected:
  // Returns the normalized value (0..1) of the editor control at this index.
  double Value(int idx) const { return gui->GetControlValue(idx); }
  std::string Text(int idx) const
  {
    // A control that is not a text holder yields "?". A wrong index then fails the string
    // comparison instead of being dereferenced.
    auto* c = dynamic_cast<ITextHolderControl*>(gui->GetControl(idx));
    return c ? c->GetTextStr() : "?";
  }
  // Readings of bank A's band as the audio thread leaves them at the end
  // of a meter period.
  void SetBandReadings(int b, double envelope, double peak, double value, double hold)
  {
    // The write is done under the plug-in mutex, as the audio thread would do it.
    // SignalMeterUpdate then sets mMeterUpdateDue, which the timer-tick test relies on.
    WDL_MutexLock lock(&plug.GetMutex());
    CGainComputer& gc = plug.mBands[b].gainComputer;
    gc.envelope = envelope;
    gc.peak = peak;
    gc.grValue = value;
    gc.grHold = hold;
    plug.SignalMeterUpdate();
  }
  // Converts dB to linear amplitude, the inverse of LevelToDb for positive input. For example,
  // Lin(-24) ≈ 0.063.
  static double Lin(double db) { return std::pow(10.0, db / 20.0); }

  NubrikTestHost host;
  // plug and gui are bound from host as members are initialised in declaration order, so host must
  // stay declared first.
  Nubrik& plug = *host.plug;
  IGraphics* gui = plug.GetGUI();
};

TEST_F(MeterDisplay, BandMetersShowLevelPeakThresholdAndReduction)
{
  host.SetBand(1, kFilter_Threshold, -30.0);
  // The envelope (-24) drives the level bar: 36/72. The peak (-6.04) drives the level marker, (12
  // + 6.04)/72 from the top, and the max-input text, rounded to "-6.0". The reduction value (-12)
  // drives the GR meter: 48/72. The hold (-18) drives the GR marker, (12 + 18)/72, and the max-GR
  // text. A threshold of -30 puts the slider at 0.5.
  SetBandReadings(1, Lin(-24.0), Lin(-6.04), Lin(-12.0), Lin(-18.0));
  plug.UpdateMeterDisplay();
  const int* idx = plug.Editor().mBandMeterIdx[1];
  EXPECT_NEAR(Value(idx[kBandMeterLevelBar]), 36.0 / 72.0, 1e-9);
  EXPECT_NEAR(Value(idx[kBandMeterLevelMarker]), 1.0 - 53.96 / 72.0, 1e-9);
  EXPECT_NEAR(Value(idx[kBandMeterThresholdSlider]), 0.5, 1e-12);
  EXPECT_NEAR(Value(idx[kBandMeterGRMeter]), 48.0 / 72.0, 1e-9);
  EXPECT_NEAR(Value(idx[kBandMeterGRMarker]), 1.0 - 42.0 / 72.0, 1e-9);
  EXPECT_EQ(Text(idx[kBandMeterMaxInputText]), "-6.0");
  EXPECT_EQ(Text(idx[kBandMeterMaxGRText]), "-18.0");
  // What the scope reads.
  EXPECT_NEAR(plug.Editor().mBandLevelDb[1], -24.0, 1e-9);
  EXPECT_NEAR(plug.Editor().mBandGainReductionDb[1], -12.0, 1e-9);
  EXPECT_NEAR(plug.Editor().mBandMaxGainReductionDb[1], -18.0, 1e-9);
}

TEST_F(MeterDisplay, ThreeDecibelModeFillsAsTwelveDoes)
{
  // Mode 2 is the 3 dB scale. A zoom of 4 turns -3 dB of reduction into -12 dB on the display: the
  // meter shows BarValue(-12) = 48/72 and the marker (12 + 12)/72 = 1 - 48/72.
  host.Set(kGRMeterMode, 2);
  SetBandReadings(0, Lin(-10.0), Lin(-10.0), Lin(-3.0), Lin(-3.0));
  plug.UpdateMeterDisplay();
  const int* idx = plug.Editor().mBandMeterIdx[0];
  EXPECT_NEAR(Value(idx[kBandMeterGRMeter]), MS::BarValue(-12.0), 1e-9);
  EXPECT_NEAR(Value(idx[kBandMeterGRMarker]), 1.0 - 48.0 / 72.0, 1e-9);
  EXPECT_EQ(Text(idx[kBandMeterMaxGRText]), "-3.0");  // the text stays in dB
}

TEST_F(MeterDisplay, BypassedBandsShowNothingButStillFeedTheScope)
{
  // With kAB at 0, the band controls fall back to their rest positions: an empty bar, the marker
  // at the bottom, the GR meter at BarValue(0) = 60/72 and the GR marker on the 12/72 zero line.
  // The scope's level still takes the -20 dB envelope.
  host.Set(kAB, 0);
  SetBandReadings(2, Lin(-20.0), Lin(-10.0), Lin(-6.0), Lin(-9.0));
  plug.UpdateMeterDisplay();
  const int* idx = plug.Editor().mBandMeterIdx[2];
  EXPECT_EQ(Value(idx[kBandMeterLevelBar]), 0.0);
  EXPECT_EQ(Value(idx[kBandMeterLevelMarker]), 1.0);
  EXPECT_NEAR(Value(idx[kBandMeterGRMeter]), 60.0 / 72.0, 1e-12);
  EXPECT_NEAR(Value(idx[kBandMeterGRMarker]), 12.0 / 72.0, 1e-12);
  EXPECT_EQ(Text(idx[kBandMeterMaxInputText]), "-inf");
  EXPECT_EQ(Text(idx[kBandMeterMaxGRText]), "0.0");
  EXPECT_NEAR(plug.Editor().mBandLevelDb[2], -20.0, 1e-9);
}

TEST_F(MeterDisplay, MainMetersShowReadingMaximumAndOverLed)
{
  // Half-scale DC on the peak meters: -6.02 dB in, the same out.
  std::vector<double> in(22050, 0.5), outL, outR;
  // 22050 samples at 0.5 is -6.02 dB. The input bar should read (db + 60)/72 ≈ 53.98/72 and both
  // maximum texts "-6.0".
  host.Render(in, in, outL, outR, 512);
  plug.UpdateMeterDisplay();
  const int* idx = plug.Editor().mMainMeterIdx;
  const double db = 20.0 * std::log10(0.5);
  EXPECT_NEAR(Value(idx[kMainMeterInputBar]), (db + 60.0) / 72.0, 1e-6);
  EXPECT_NEAR(Value(idx[kMainMeterInputMarker]), 1.0 - (db + 60.0) / 72.0, 1e-6);
  EXPECT_EQ(Text(idx[kMainMeterInputMaxText]), "-6.0");
  EXPECT_EQ(Text(idx[kMainMeterOutputMaxText]), "-6.0");
  EXPECT_EQ(Value(idx[kMainMeterInputOverLed]), 0.0);

  // An over lights the LED at once; +12 dB and more fill the bar.
  std::vector<double> loud(4410, 4.0);
  // 4.0 is about +12.04 dB, above the +12 top of the scale. The bar saturates at 1 and the marker
  // at 0, and the LED is lit in the same tick.
  host.Render(loud, loud, outL, outR, 512);
  plug.UpdateMeterDisplay();
  EXPECT_EQ(Value(idx[kMainMeterInputOverLed]), 1.0);
  EXPECT_EQ(Value(idx[kMainMeterInputBar]), 1.0);
  EXPECT_EQ(Value(idx[kMainMeterInputMarker]), 0.0);
}

TEST_F(MeterDisplay, SilentMainMetersShowMinusInfinity)
{
  std::vector<double> silence(4410, 0.0), outL, outR;
  // Digital silence goes through the -144 floor, so the text shows "-inf", the bar is empty and
  // the output marker is at the bottom.
  host.Render(silence, silence, outL, outR, 512);
  plug.UpdateMeterDisplay();
  const int* idx = plug.Editor().mMainMeterIdx;
  EXPECT_EQ(Text(idx[kMainMeterInputMaxText]), "-inf");
  EXPECT_EQ(Value(idx[kMainMeterInputBar]), 0.0);
  EXPECT_EQ(Value(idx[kMainMeterOutputMarker]), 1.0);
}

TEST_F(MeterDisplay, TimerTickRedrawsTheScopeOncePerMeterPeriod)
{
  IControl* scope = gui->GetControl(plug.Editor().mScopeControlIdx);
  ASSERT_NE(scope, nullptr);
  // This first tick consumes whatever update construction left pending. With the scope then marked
  // clean, a tick with nothing due must leave it clean.
  plug.OnGUITimer();  // whatever the set-up left due
  scope->SetClean();
  scope->SetClean();
  plug.OnGUITimer();
  EXPECT_FALSE(scope->IsDirty());

  // New readings set the due flag. One tick must clear it, mark the scope dirty and copy the -30
  // dB envelope into the editor's band level.
  SetBandReadings(0, Lin(-30.0), Lin(-30.0), 1.0, 1.0);
  ASSERT_TRUE(plug.mMeterUpdateDue);
  plug.OnGUITimer();
  EXPECT_FALSE(plug.mMeterUpdateDue);
  EXPECT_TRUE(scope->IsDirty());
  EXPECT_NEAR(plug.Editor().mBandLevelDb[0], -30.0, 1e-9);
}
}  // namespace
