// The scope wired to the plug-in as the layout builder wires it: it draws
// from the plug-in's bands, curves and analysers, takes what the handler
// changes on its own thread, and never reads an analyser array that a
// set-up may have freed.
#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikParams.h"
#include "tests/plugin/NubrikTestHost.h"
#include "tests/support/SectionResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
class NubrikScope : public ::testing::Test
{
protected:
  void SetUp() override
  {
    gui = plug().GetGUI();
    ASSERT_NE(gui, nullptr);
    scope = new IScope(&plug(), IRECT(98, 54, 962, 404), kCmdScope, plug().mAnalyzerMinFreq, 30000.0,
                       plug().mSampleRate);
    plug().Editor().mScopeControlIdx = gui->AttachControl(scope);
    plug().Editor().WireScope(scope);
  }

  Nubrik& plug() { return *host.plug; }

  // Band b static, a peak at f Hz, g dB, Q 1, on channel mode ch.
  void PeakBand(int b, double f, double g, int ch = 0)
  {
    host.SetBand(b, kFilter_Type, 1);
    host.SetBand(b, kFilter_Freq, f);
    host.SetBand(b, kFilter_Gain, g);
    host.SetBand(b, kFilter_Q, 1.0);
    host.SetBand(b, kFilter_Source, ch);
    host.SetBand(b, kFilter_Active, 1);
  }

  void RenderNoise(double seconds)
  {
    const auto n = static_cast<size_t>(seconds * 44100.0);
    std::vector<double> outL, outR;
    host.Render(Noise(n, 0.5, 1), Noise(n, 0.5, 2), outL, outR, 512);
  }

  LICE_pixel At(int x, int y) const
  {
    const LICE_IBitmap& bm = *gui->GetDrawBitmap();
    return bm.getBits()[y * bm.getRowSpan() + x];
  }

  NubrikTestHost host;
  IGraphics* gui = nullptr;
  IScope* scope = nullptr;
};
}  // namespace

TEST_F(NubrikScope, WiringPointsTheScopeAtThePlugInAndItsSettings)
{
  EXPECT_EQ(plug().Editor().mScope, scope);
  EXPECT_EQ(scope->mNumBands, 6);
  EXPECT_EQ(scope->mTypeParam, 5);
  EXPECT_EQ(scope->mChannelParam, 6);
  EXPECT_EQ(scope->mSampleRate, plug().mSampleRate);
  EXPECT_TRUE(scope->mRunAnalyzers && scope->mCurveResponse && scope->mHoldBandDisplay && scope->mReleaseBandDisplay);
  // The handler's settings as they stand, not the scope's own defaults.
  EXPECT_EQ(scope->mShowPreFilterCurves, plug().mShowPreFilterCurves);
  EXPECT_EQ(scope->mShowMusicalNote, plug().mShowMusicalNote);
  EXPECT_EQ(scope->mGainSteps[1], 12.0);
  EXPECT_EQ(scope->mGainRange[0], -60.0);
  // The band handles of the plug-in's bands (all at their defaults).
  for (int b = 0; b < kNumBands; ++b)
  {
    EXPECT_EQ(scope->mBandFreq[b], plug().mBandFreq[b]);
    EXPECT_FALSE(scope->mHandleRECT[b].Empty());
  }
}

TEST_F(NubrikScope, TheHandlersSettingsReachTheScope)
{
  struct Case
  {
    int param;
    double value;
    std::function<double(const IScope&)> field;
  };
  const Case cases[] = {
      {kAB, 0, [](const IScope& s) { return s.mFiltersOn; }},
      {kAnalyzerMode, 3, [](const IScope& s) { return s.mAnalyzerMode; }},
      {kPreFilterSpectrum, 0, [](const IScope& s) { return s.mShowPre; }},
      {kSidechainSpectrum, 1, [](const IScope& s) { return s.mShowSideChain; }},
      {kPostFilterSpectrum, 0, [](const IScope& s) { return s.mShowPost; }},
      {kDeltaInOutSpectrum, 1, [](const IScope& s) { return s.mDeltaMode; }},
      {kAnalyzerShowGrid, 0, [](const IScope& s) { return s.mShowGrid; }},
      {kShowPreFilterCurves, 1, [](const IScope& s) { return s.mShowPreFilterCurves; }},
      {kShowMusicalNote, 1, [](const IScope& s) { return s.mShowMusicalNote; }},
      {kEQCheatSheet, 5, [](const IScope& s) { return s.mCheatSheet; }},
      {kSmoothSpectrumCurve, 4, [](const IScope& s) { return s.mCurveKind; }},
      {kFrequencyTracking, 2, [](const IScope& s) { return s.mFrequencyTracking; }},
      {kSpectrogramMode, 2, [](const IScope& s) { return s.mSpectrogramMode; }},
      {kPredictivePostSpectrum, 1, [](const IScope& s) { return s.mPredictivePost; }},
      {kShowMax, 1, [](const IScope& s) { return s.mShowMaxCurve; }},
      {kShowCurveMid, 1, [](const IScope& s) { return s.mShowCurve[3]; }},
      {kSlope, 4.5, [](const IScope& s) { return s.mSlope; }},
      {kDBOffset, 12, [](const IScope& s) { return s.mLevelRange[1]; }},
  };
  for (const Case& c : cases)
  {
    host.Set(c.param, c.value);
    EXPECT_EQ(c.field(*scope), c.param == kDBOffset ? -12.0 : c.value) << c.param;
  }
  // A view change: the range at once, the handles with the next frame.
  host.Set(kGScale, 40.0);
  EXPECT_EQ(scope->mLevelSteps[3], 12.0);
  host.Set(kFScale, 50.0);
  EXPECT_LT(scope->mViewFreqMax - scope->mViewFreqMin, 30000.0 - 10.0);
}

TEST_F(NubrikScope, BandChangesFromTheHostMoveTheHandlesAtTheNextFrame)
{
  PeakBand(0, 1000.0, 6.0);
  scope->Draw(gui);
  EXPECT_EQ(scope->mHandleCentre[0], IRECT(593, 166, 0, 0));
  EXPECT_NE(At(593, 166), LICE_pixel(0));

  // The handler on a host thread: the scope keeps drawing the band it had
  // until it takes the next frame on its own thread.
  host.SetBand(0, kFilter_Freq, 100.0);
  EXPECT_EQ(scope->mBandFreq[0], 1000.0);
  scope->Draw(gui);
  EXPECT_EQ(scope->mBandFreq[0], 100.0);
  EXPECT_EQ(scope->mHandleCentre[0].L, 106 + 243);
}

TEST_F(NubrikScope, CurveResponsesFollowTheBandsSections)
{
  PeakBand(0, 1000.0, 6.0);
  PeakBand(1, 5000.0, -9.0, 1);  // Left only
  plug().Editor().TakeScopeFrame();
  const double fs = plug().mSampleRate * plug().mOversampling;
  const auto summed = [&](int mode, double f) {
    double sum = 0.0;
    for (int b = 0; b < 2; ++b)
    {
      if (b == 1 && mode != 1)
        continue;
      const CShelfPeakFilter::Coeffs& c = plug().mDisplayBands[b].audioFilter.set1;
      sum += SectionDb(c.b0, c.b1, c.b2, c.a0, c.a1, c.a2, f, fs);
    }
    return sum;
  };
  for (double f : {20.0, 300.0, 1000.0, 5000.0, 18000.0})
  {
    EXPECT_NEAR(plug().GetCurveResponse(0, -1, 1, f), summed(0, f), 1e-6) << f;
    EXPECT_NEAR(plug().GetCurveResponse(1, -1, 1, f), summed(1, f), 1e-6) << f;
  }
  EXPECT_NEAR(plug().GetCurveResponse(0, -1, 1, 1000.0), 6.0, 0.01);
  // One band alone: its detector filter (a band-pass for a peak).
  const CBiquad& d = plug().mDisplayBands[0].detector1;
  EXPECT_NEAR(plug().GetCurveResponse(0, 0, 1, 300.0),
              SectionDb(d.rawB0, d.rawB1, d.rawB2, d.rawA0, d.rawA1, d.rawA2, 300.0, fs), 1e-6);
  // With band 2 soloed, the sum holds it alone.
  host.SetBand(1, kFilter_Solo, 1);
  plug().Editor().TakeScopeFrame();
  EXPECT_NEAR(plug().GetCurveResponse(1, -1, 1, 1000.0), summed(1, 1000.0) - summed(0, 1000.0), 1e-6);
  EXPECT_EQ(plug().GetCurveResponse(0, 0, 1, 300.0), 0.0);
}

TEST_F(NubrikScope, AResolutionChangeNeverLeavesTheScopeReadingFreedArrays)
{
  RenderNoise(0.5);
  scope->Draw(gui);
  ASSERT_EQ(scope->mPreBins.count, Nubrik::kAnalyzerBins);
  double before = 0.0;
  for (int i = 0; i < scope->mPreBins.count; ++i)
    before += scope->mPreBins.smoothed[i];

  // The analysers free their arrays and make larger ones; until its next
  // frame the scope still reads what it copied.
  host.Set(kHiResAnalyzer, 1);
  double after = 0.0;
  for (int i = 0; i < scope->mPreBins.count; ++i)
    after += scope->mPreBins.smoothed[i];
  EXPECT_EQ(after, before);
  std::vector<ScopeSpectrumCall> calls;
  scope->SpectrumCalls(0, calls);
  EXPECT_FALSE(calls.empty());

  scope->Draw(gui);
  EXPECT_EQ(scope->mPreBins.count, 16384);
}

TEST_F(NubrikScope, TheEditorReadsTheBandsReadingsAsTheLastMeterPeriodLeftThem)
{
  host.SetBand(2, kFilter_Threshold, -40.0);
  host.SetBand(2, kFilter_Active, 2);
  RenderNoise(0.3);
  // Any handler run publishes them, as the audio thread does once per period.
  host.Set(kSlope, 1.0);
  const CGainComputer& gc = plug().mBands[2].gainComputer;
  const NubrikBandReadings& r = plug().mBandReadings[2];
  EXPECT_GT(r.peak.load(), 0.0);
  EXPECT_EQ(r.peak.load(), gc.peak);
  EXPECT_EQ(r.envelope.load(), gc.envelope);
  EXPECT_EQ(r.value.load(), gc.grValue);
  EXPECT_EQ(r.hold.load(), gc.grHold);
  EXPECT_LT(r.value.load(), 1.0);
}
