// The editor half against a fake of the plug-in: what it shows of the
// copies it takes, when a view from a host thread reaches the scope, and
// the GUI hooks' resizing.
#include "editor/IScope.h"
#include "gui/IControl.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikEditor.h"
#include "tests/support/FakeNubrikEditorHost.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
double Db(double gain)
{
  return 20.0 * std::log10(gain);
}

// Bars and markers span -60 .. +12 dB; a marker counts from the top.
double Bar(double db)
{
  return (db + 60.0) / 72.0;
}

double Marker(double db)
{
  return (12.0 - db) / 72.0;
}

class NubrikEditorOnFake : public ::testing::Test
{
protected:
  NubrikEditorOnFake()
  {
    gui = new TestGraphics(&plug, 1060, 696);
    plug.AttachGraphics(gui);
  }

  // A plain control in every band meter slot.
  void AttachBandMeters()
  {
    for (int b = 0; b < kNumBands; ++b)
      for (int m = 0; m < kNumBandMeterSlots; ++m)
        editor.mBandControlIdx[b][kBandCtlLevelBar + m] =
            gui->AttachControl(new TestControl(&plug, IRECT(0, 0, 10, 10)));
  }

  double BandMeter(int band, int slot) const
  {
    return gui->GetControl(editor.mBandControlIdx[band][kBandCtlLevelBar + slot])->GetValue();
  }

  IScope* AttachScope()
  {
    auto* scope = new IScope(&plug, IRECT(98, 54, 962, 404), kCmdScope, 10.0, 30000.0, 44100.0);
    editor.mScopeControlIdx = gui->AttachControl(scope);
    editor.WireScope(scope);
    return scope;
  }

  TestGUIPlug plug;
  TestGraphics* gui = nullptr;
  FakeNubrikEditorHost host{plug};
  NubrikEditor editor{host};
};

TEST_F(NubrikEditorOnFake, BandMetersShowTheReadingsInDecibels)
{
  AttachBandMeters();
  host.mMeters.on = true;
  host.mMeters.grMeterMode = 1;  // 6 dB full scale: reductions drawn twice as large
  host.mMeters.bands[2] = {0.5, 1.0, 0.5, 0.25, -30.0};
  editor.UpdateMeterDisplay();

  EXPECT_NEAR(editor.mBandLevelDb[2], Db(0.5), 1e-12);
  EXPECT_NEAR(BandMeter(2, kBandMeterLevelBar), Bar(Db(0.5)), 1e-12);
  EXPECT_NEAR(BandMeter(2, kBandMeterLevelMarker), Marker(0.0), 1e-12);
  EXPECT_NEAR(BandMeter(2, kBandMeterThresholdSlider), 0.5, 1e-12);
  EXPECT_NEAR(editor.mBandGainReductionDb[2], Db(0.5), 1e-12);
  EXPECT_NEAR(BandMeter(2, kBandMeterGRMeter), Bar(2.0 * Db(0.5)), 1e-12);
  EXPECT_NEAR(editor.mBandMaxGainReductionDb[2], Db(0.25), 1e-12);
  EXPECT_NEAR(BandMeter(2, kBandMeterGRMarker), Marker(2.0 * Db(0.25)), 1e-12);

  // Bypassed: the bars rest (level at the floor, no reduction), the scope's
  // dB values still follow the readings.
  host.mMeters.on = false;
  editor.UpdateMeterDisplay();
  EXPECT_EQ(BandMeter(2, kBandMeterLevelBar), 0.0);
  EXPECT_NEAR(BandMeter(2, kBandMeterGRMeter), Bar(0.0), 1e-12);
  EXPECT_NEAR(BandMeter(2, kBandMeterGRMarker), Marker(0.0), 1e-12);
  EXPECT_NEAR(editor.mBandLevelDb[2], Db(0.5), 1e-12);
}

TEST_F(NubrikEditorOnFake, TheTimerShowsMetersOnlyWhenTheyAreDue)
{
  AttachBandMeters();
  host.mMeters.on = true;
  host.mMeters.bands[0] = {0.5, 0.5, 1.0, 1.0, 0.0};
  editor.OnGUITimer();
  EXPECT_EQ(BandMeter(0, kBandMeterLevelBar), 0.0);
  host.mMeterUpdateDue = true;
  editor.OnGUITimer();
  EXPECT_NEAR(BandMeter(0, kBandMeterLevelBar), Bar(Db(0.5)), 1e-12);
  EXPECT_FALSE(host.mMeterUpdateDue);
}

TEST_F(NubrikEditorOnFake, AViewFromAHostThreadReachesTheScopeWholeAtItsNextFrame)
{
  IScope* scope = AttachScope();
  const int readsAfterWiring = host.mViewReads;
  NubrikScopeView view;
  view.mFreqScale = 0.5;
  view.mFreqOffset = 0.25;
  view.mViewFreqMin = 100.0;
  view.mViewFreqMax = 2000.0;
  view.mEQZoom = 0.5;
  view.mLevelRange[0] = -90.0;
  view.mLevelRange[1] = -6.0;
  view.mGainRange[0] = -30.0;
  view.mGainRange[1] = 18.0;
  view.mDbOffset = 6.0;
  view.mSlope = 3.0;
  host.mView = view;

  std::thread handler([&] { editor.ScopeSetView(view); });
  handler.join();
  // Nothing of it yet: the scope still has the view it was wired with.
  EXPECT_EQ(scope->mViewFreqMin, 10.0);
  EXPECT_EQ(scope->mViewFreqMax, 30000.0);
  EXPECT_EQ(scope->mDbOffset, 0.0);

  editor.TakeScopeFrame();
  EXPECT_EQ(host.mViewReads, readsAfterWiring + 1);
  EXPECT_EQ(scope->mFreqScale, 0.5);
  EXPECT_EQ(scope->mFreqOffset, 0.25);
  EXPECT_EQ(scope->mViewFreqMin, 100.0);
  EXPECT_EQ(scope->mViewFreqMax, 2000.0);
  EXPECT_EQ(scope->mEQZoom, 0.5);
  EXPECT_EQ(scope->mLevelRange[0], -90.0);
  EXPECT_EQ(scope->mLevelRange[1], -6.0);
  EXPECT_EQ(scope->mGainRange[0], -30.0);
  EXPECT_EQ(scope->mGainRange[1], 18.0);
  EXPECT_EQ(scope->mDbOffset, 6.0);
  EXPECT_EQ(scope->mSlope, 3.0);
  // Taken once.
  editor.TakeScopeFrame();
  EXPECT_EQ(host.mViewReads, readsAfterWiring + 1);

  // The timer takes a published view too.
  host.mView.mSlope = -2.0;
  std::thread again([&] { editor.ScopeSetView(host.mView); });
  again.join();
  editor.OnGUITimer();
  EXPECT_EQ(scope->mSlope, -2.0);

  // On the main thread the view goes in at once, from the record handed over.
  view.mViewFreqMax = 5000.0;
  editor.ScopeSetView(view);
  EXPECT_EQ(scope->mViewFreqMax, 5000.0);
  EXPECT_EQ(host.mViewReads, readsAfterWiring + 2);
}

TEST_F(NubrikEditorOnFake, TheScopeDrawsFromTheFramesCopyOfTheBands)
{
  IScope* scope = AttachScope();
  host.mBands.freq[3] = 1234.0;
  host.mBands.active[3] = 2;
  EXPECT_NE(scope->mBandFreq[3], 1234.0);
  ASSERT_TRUE(scope->mRunAnalyzers);
  const int runs = host.mAnalyzerRuns;
  scope->mRunAnalyzers.fn(scope->mRunAnalyzers.ctx, gui);
  EXPECT_EQ(host.mAnalyzerRuns, runs + 1);
  EXPECT_EQ(scope->mBandFreq[3], 1234.0);
  EXPECT_EQ(scope->mBandActive[3], 2);

  scope->mHoldBandDisplay.fn(scope->mHoldBandDisplay.ctx);
  scope->mReleaseBandDisplay.fn(scope->mReleaseBandDisplay.ctx);
  EXPECT_EQ(host.mHolds, 1);
  EXPECT_EQ(host.mReleases, 1);
}

TEST_F(NubrikEditorOnFake, OpeningSizesTheEditorOnceAndTheTimerFollowsANewScale)
{
  host.mScale = 1.25;
  editor.OnGUIOpen();
  EXPECT_EQ(gui->Width(), 1325);
  EXPECT_EQ(gui->Height(), 870);
  EXPECT_EQ(gui->mGUIScaleX, 1.25);

  // Opened again: resizing is on already, nothing happens.
  host.mScale = 1.5;
  editor.OnGUIOpen();
  EXPECT_EQ(gui->Width(), 1325);

  // A pending scale waits for the timer, which clears it.
  host.mResizePending = true;
  editor.OnGUITimer();
  EXPECT_EQ(gui->Width(), 1590);
  EXPECT_EQ(gui->Height(), 1044);
  EXPECT_FALSE(host.mResizePending);
}
}  // namespace
