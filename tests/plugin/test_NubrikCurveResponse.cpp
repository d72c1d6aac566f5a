// The EQ curves the scope draws, against the sections' transfer functions
// evaluated on the unit circle: the kinds, channel modes, solo and the
// frequency limit.
#include "editor/IScope.h"
#include "plugin/NubrikParams.h"
#include "tests/plugin/NubrikTestHost.h"
#include "tests/support/SectionResponse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Band 1 a static low shelf on both channels, band 2 a dynamic peak on the
// left, band 3 a static high shelf on mid, band 4 off.
class CurveResponse : public ::testing::Test
{
protected:
  CurveResponse()
  {
    SetBand(0, kFilter_Active, 1);
    SetBand(0, kFilter_Type, 0);
    SetBand(0, kFilter_Freq, 120.0);
    SetBand(0, kFilter_Gain, 6.0);
    SetBand(1, kFilter_Active, 2);
    SetBand(1, kFilter_Type, 1);
    SetBand(1, kFilter_Source, 1);
    SetBand(1, kFilter_Freq, 1000.0);
    SetBand(1, kFilter_Q, 2.0);
    SetBand(1, kFilter_Gain, -4.0);
    SetBand(1, kFilter_MaxGR, -9.0);
    SetBand(2, kFilter_Active, 1);
    SetBand(2, kFilter_Type, 2);
    SetBand(2, kFilter_Source, 3);
    SetBand(2, kFilter_Freq, 8000.0);
    SetBand(2, kFilter_Gain, 3.0);
    SetBand(3, kFilter_Gain, 10.0);  // off: never counted
  }
  void SetBand(int b, EParams field, double v) { host.SetBand(b, field, v); }
  // Through the scope's callbacks, as it draws a frame: the frame starts,
  // the live filters are held, the curve is evaluated, they are released.
  double Curve(int channel, int band, int kind, double f)
  {
    const IScope& s = *plug.Editor().mScope;
    s.mRunAnalyzers.fn(s.mRunAnalyzers.ctx, plug.GetGUI());
    s.mHoldBandDisplay.fn(s.mHoldBandDisplay.ctx);
    const double r = s.mCurveResponse.fn(s.mCurveResponse.ctx, channel, band, kind, f);
    s.mReleaseBandDisplay.fn(s.mReleaseBandDisplay.ctx);
    return r;
  }
  double Rate() const { return plug.mSampleRate * plug.mOversampling; }
  double Static(int b, double f) const { return SectionDb(plug.mDisplayBands[b].audioFilter.set1, f, Rate()); }
  double Full(int b, double f) const { return SectionDb(plug.mDisplayBands[b].audioFilter.set2, f, Rate()); }
  double Live(int b, double f) const { return SectionDb(plug.mBands[b].liveDisplay.cur, f, Rate()); }
  double Detector(int b, double f) const
  {
    const CBiquad& d = plug.mDisplayBands[b].detector1;
    return SectionDb(d.rawB0, d.rawB1, d.rawB2, d.rawA0, d.rawA1, d.rawA2, f, Rate());
  }

  NubrikTestHost host;
  Nubrik& plug = *host.plug;
};

TEST_F(CurveResponse, SummedCurvesAddTheBandsOfTheirChannelAndOfAll)
{
  for (double f : {30.0, 120.0, 999.0, 4000.0, 12000.0})
  {
    EXPECT_NEAR(Curve(0, -1, 1, f), Static(0, f), 1e-9) << f;
    EXPECT_NEAR(Curve(1, -1, 1, f), Static(0, f) + Static(1, f), 1e-9) << f;
    EXPECT_NEAR(Curve(2, -1, 1, f), Static(0, f), 1e-9) << f;
    EXPECT_NEAR(Curve(3, -1, 1, f), Static(0, f) + Static(2, f), 1e-9) << f;
  }
  EXPECT_NEAR(Curve(0, -1, 1, 120.0), 3.0, 0.5);  // the shelf's half gain at its corner
}

TEST_F(CurveResponse, FullRangeCurveTakesTheRangeOfDynamicBandsOnly)
{
  for (double f : {200.0, 1000.0, 9000.0})
  {
    EXPECT_NEAR(Curve(1, -1, 2, f), Static(0, f) + Full(1, f), 1e-9) << f;
    EXPECT_NEAR(Curve(3, -1, 2, f), Static(0, f) + Static(2, f), 1e-9) << f;
  }
  EXPECT_NEAR(Full(1, 1000.0), -13.0, 0.01);  // -4 dB and 9 dB of range
}

TEST_F(CurveResponse, LiveCurveFollowsBankAsDisplayFilters)
{
  std::vector<double> noise = Noise(8192, 0.8, 3), outL, outR;
  host.SetBand(1, kFilter_Threshold, -40.0);
  host.Render(noise, noise, outL, outR, 512);
  for (double f : {100.0, 1000.0, 5000.0})
    EXPECT_NEAR(Curve(1, -1, 0, f), Live(0, f) + Live(1, f), 1e-9) << f;
  // The band works: its live gain is below its static gain.
  EXPECT_LT(Live(1, 1000.0), Static(1, 1000.0) - 0.5);
}

TEST_F(CurveResponse, SoloLeavesOnlyTheSoloedBands)
{
  SetBand(1, kFilter_Solo, 1);
  for (double f : {120.0, 1000.0})
  {
    EXPECT_NEAR(Curve(1, -1, 1, f), Static(1, f), 1e-9) << f;
    EXPECT_EQ(Curve(0, -1, 1, f), 0.0);  // band 2 is not on All
    EXPECT_EQ(Curve(3, -1, 1, f), 0.0);
  }
  EXPECT_EQ(Curve(0, 0, 1, 120.0), 0.0);  // band 1's own curve is not shown either
}

TEST_F(CurveResponse, ABandsOwnCurveIsItsDetectorFilter)
{
  for (double f : {100.0, 1000.0, 10000.0})
  {
    EXPECT_NEAR(Curve(5, 1, 0, f), Detector(1, f), 1e-9) << f;
    EXPECT_NEAR(Curve(0, 1, 2, f), Detector(1, f), 1e-9) << f;
  }
  // A band-pass: 0 dB at its centre, far down an octave and a half away.
  EXPECT_NEAR(Curve(0, 1, 1, 1000.0), 0.0, 0.1);
  EXPECT_LT(Curve(0, 1, 1, 3000.0), -6.0);
  EXPECT_EQ(Curve(0, 3, 1, 1000.0), 0.0);  // off
  EXPECT_EQ(Curve(0, 1, 3, 1000.0), 0.0);  // no such kind
  EXPECT_EQ(Curve(0, -1, 3, 1000.0), 0.0);
  EXPECT_EQ(Curve(0, 6, 1, 1000.0), 0.0);  // no such band
}

TEST_F(CurveResponse, FrequenciesAboveHalfTheBandRateAreEvaluatedThere)
{
  EXPECT_EQ(Curve(3, -1, 1, 40000.0), Curve(3, -1, 1, 22050.0));
  EXPECT_NEAR(Curve(3, -1, 1, 22050.0), Static(0, 22050.0) + Static(2, 22050.0), 1e-9);
  EXPECT_EQ(Curve(0, 1, 1, 30000.0), Curve(0, 1, 1, 22050.0));

  host.Set(kos_mode, 1);  // bands at 88.2 kHz
  EXPECT_EQ(Rate(), 88200.0);
  EXPECT_NEAR(Curve(3, -1, 1, 30000.0), Static(0, 30000.0) + Static(2, 30000.0), 1e-9);
  EXPECT_EQ(Curve(3, -1, 1, 60000.0), Curve(3, -1, 1, 44100.0));
}

TEST_F(CurveResponse, NoActiveBandGivesAFlatCurve)
{
  for (int b = 0; b < 3; ++b)
    SetBand(b, kFilter_Active, 0);
  for (int ch = 0; ch < 5; ++ch)
    EXPECT_EQ(Curve(ch, -1, 1, 1000.0), 0.0);
}

TEST_F(CurveResponse, HoldKeepsTheAudioThreadOffTheLiveFilters)
{
  const IScope& s = *plug.Editor().mScope;
  s.mHoldBandDisplay.fn(s.mHoldBandDisplay.ctx);
  for (const CDynamicEQBand& b : plug.mBands)
    EXPECT_EQ(b.displayHold.load(), 1);
  s.mReleaseBandDisplay.fn(s.mReleaseBandDisplay.ctx);
  for (const CDynamicEQBand& b : plug.mBands)
    EXPECT_EQ(b.displayHold.load(), 0);
}
}  // namespace
