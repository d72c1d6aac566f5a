// The editor half against a fake of the plug-in: what it shows of the
// copies it takes, when a view from a host thread reaches the scope, the GUI
// hooks' resizing, and the main-thread check.
#include "editor/IScope.h"
#include "gui/IControl.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikEditor.h"
#include "plugin/NubrikMainThread.h"
#include "tests/support/FakeNubrikEditorHost.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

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

// Where the main-thread checks are on (the sanitizer test build turns them
// on whatever NDEBUG says), an editor function called from another thread
// stops the process; on the main thread the same call goes through.
TEST_F(NubrikEditorOnFake, AMainThreadFunctionOnAnotherThreadStopsTheProcess)
{
  if (!kNubrikThreadChecks)
    GTEST_SKIP() << "the main-thread checks are off in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  editor.SetConstructed();
  editor.OnGUITimer();
  EXPECT_DEATH(std::thread([this] { editor.OnGUITimer(); }).join(), "ran on another thread");
}
}  // namespace

namespace
{
// A plug-in with the full parameter table's indices, the band fields the
// commands read set up as the plug-in's are.
class CommandPlug : public TestPlug
{
public:
  CommandPlug() : TestPlug(kNumParams)
  {
    for (int b = 0; b < kNumBands; ++b)
    {
      GetParam(BandParam(kFilter_Active, b))->InitEnum("Active", 0, 3);
      GetParam(BandParam(kFilter_Type, b))->InitEnum("Type", 1, 3);
      GetParam(BandParam(kFilter_Freq, b))->InitDouble("Freq", 1000.0, 10.0, 20000.0, 0.001);
      GetParam(BandParam(kFilter_Gain, b))->InitDouble("Gain", 0.0, -48.0, 48.0, 0.01);
    }
  }
  ~CommandPlug() override
  {
    if (IGraphics* gui = GetGUI())
      gui->StopWorkerThread();
  }
};

// The fake logs band sets as "band B field F VALUE", F the field's
// kFilter_* index (kFilter_Active 4, kFilter_Freq 7, kFilter_Threshold 10).
using Calls = std::vector<std::string>;

class NubrikEditorCommandsOnFake : public ::testing::Test
{
protected:
  NubrikEditorCommandsOnFake()
  {
    gui = new TestGraphics(&plug, 1060, 696);
    plug.AttachGraphics(gui);
    scope = new IScope(&plug, IRECT(98, 54, 962, 404), kCmdScope, 10.0, 30000.0, 44100.0);
    editor.mScopeControlIdx = gui->AttachControl(scope);
    editor.WireScope(scope);
  }

  // The editor's last mouse event, and whether a button is still down.
  void Mouse(const IMouseMod& mod, bool down)
  {
    gui->mMouseMod.Set(mod);
    gui->mMouseDown = down;
  }

  Calls Command(int cmd)
  {
    host.mCalls.clear();
    NubrikParamChangeState state;
    editor.OnEditorCommand(cmd, state);
    lastState = state;
    return host.mCalls;
  }

  CommandPlug plug;
  TestGraphics* gui = nullptr;
  IScope* scope = nullptr;
  FakeNubrikEditorHost host{plug};
  NubrikEditor editor{host};
  NubrikParamChangeState lastState;
};

TEST_F(NubrikEditorCommandsOnFake, ZoomButtonsStepTheViewOnlyWhileTheButtonIsDown)
{
  struct Case
  {
    int cmd;
    int linkEQ;
    Calls expected;
  };
  const Case cases[] = {
    {kCmdEQZoomIn, 1, {"zoom eq -1", "zoom gain -1"}},
    {kCmdEQZoomOut, 1, {"zoom eq 1", "zoom gain 1"}},
    {kCmdEQZoomIn, 0, {"zoom eq -1"}},
    {kCmdFreqZoomIn, 1, {"zoom frequency -1"}},
    {kCmdFreqZoomOut, 0, {"zoom frequency 1"}},
    {kCmdViewReset, 1, {"reset view 0"}},
    {kCmdResetAnalyzerView, 1, {"reset view 1"}},
  };
  for (const Case& c : cases)
  {
    host.mMirrors.linkEQ = c.linkEQ;
    Mouse(IMouseMod(true, false), true);
    EXPECT_EQ(Command(c.cmd), c.expected) << c.cmd;
    // Replayed after the release: nothing.
    Mouse(IMouseMod(true, false), false);
    EXPECT_EQ(Command(c.cmd), Calls()) << c.cmd;
  }
}

TEST_F(NubrikEditorCommandsOnFake, MeterResetsAndTheAnalyzerReset)
{
  Mouse(IMouseMod(true, false), true);
  // Per band: max input text, max reduction text, threshold slider.
  EXPECT_EQ(Command(kCmdBandMeterReset + 3 * 4), Calls{"reset band meters 4"});
  EXPECT_EQ(Command(kCmdBandMeterReset + 3 * 4 + 1), Calls{"reset band meters 4"});
  // The main meters' max texts and over LEDs; the bars and markers between
  // them do nothing.
  for (int cmd : {int(kCmdResetMainMeters), kCmdResetMainMeters + 1, kCmdResetMainMeters + 4, kCmdResetMainMeters + 5})
    EXPECT_EQ(Command(cmd), Calls{"reset main meters"}) << cmd;
  for (int cmd : {int(kCmdResetMainMeters) + 2, int(kCmdResetMainMeters) + 3})
    EXPECT_EQ(Command(cmd), Calls()) << cmd;
  EXPECT_EQ(Command(kCmdResetAnalyzer), (Calls{"reset analyzers", "reset all band meters"}));
  // The plug-in writes the default preset before it takes its lock.
  EXPECT_EQ(Command(kCmdSaveDefaultPreset), Calls());
}

TEST_F(NubrikEditorCommandsOnFake, AllBandsButtonsTouchOnlyBandsThatAreOn)
{
  for (int b = 0; b < kNumBands; ++b)
    host.mBands.active[b] = b % 3 == 0 ? 0 : (b % 3 == 1 ? 1 : 2);  // off, static, dynamic, ...
  // Option: every threshold of a band that is on to 0 dB.
  Mouse(IMouseMod(true, false, false, false, true), true);
  EXPECT_EQ(Command(kCmdThresholdFromLevel),
            (Calls{"band 1 field 10 0", "band 2 field 10 0", "band 4 field 10 0", "band 5 field 10 0"}));
  EXPECT_TRUE(lastState.changed);
  EXPECT_EQ(lastState.band, -1);

  // Static and Dynamic swap, Off stays; each band keeps its new mode to come
  // back to.
  Mouse(IMouseMod(true, false), true);
  EXPECT_EQ(Command(kCmdToggleAllBandsMode),
            (Calls{"band 1 field 4 2", "last active 1 2", "band 2 field 4 1", "last active 2 1", "band 4 field 4 2",
                   "last active 4 2", "band 5 field 4 1", "last active 5 1", "curves -1"}));
  // With Shift: Off bands become Dynamic and the others Off.
  Mouse(IMouseMod(true, false, true), true);
  const Calls shifted = Command(kCmdToggleAllBandsMode);
  ASSERT_EQ(shifted.size(), 2u * kNumBands + 1);
  EXPECT_EQ(shifted[0], "band 0 field 4 2");
  EXPECT_EQ(shifted[2], "band 1 field 4 0");
  EXPECT_EQ(shifted[6], "band 3 field 4 2");
}

TEST_F(NubrikEditorCommandsOnFake, BandMenuMoveOutResetsTheBandThenParksItOff)
{
  scope->mHitBand = 2;
  scope->mMenuAction = kBandMenuMoveOut;
  scope->mRightDown = true;
  Mouse(IMouseMod(false, true), true);
  const Calls calls = Command(kCmdScope);
  ASSERT_GE(calls.size(), 5u);
  // The reset sets ten fields (Active, Solo and the detector source stay),
  // then the band goes far above the frequency range and off, forgetting
  // its mode.
  const Calls tail(calls.end() - 5, calls.end());
  EXPECT_EQ(tail, (Calls{"band 2 field 7 48000", "param " + std::to_string(BandParam(kFilter_Active, 2)) + " 0",
                         "forget mode 2", "reset all band meters", "curves 2"}));
  int resets = 0;
  for (const std::string& c : calls)
    if (c.rfind("band 2 field ", 0) == 0)
      ++resets;
  EXPECT_EQ(resets, 11);  // ten defaults and the frequency
  EXPECT_TRUE(lastState.changed);
  EXPECT_EQ(lastState.band, 2);
}

TEST_F(NubrikEditorCommandsOnFake, ADoubleClickTogglesTheBandBackToItsLastMode)
{
  scope->mHitBand = 1;
  scope->mInDblClick = true;
  Mouse(IMouseMod(true, false), true);
  host.mLastActive[1] = 2;
  // Off: back to the mode it had.
  EXPECT_EQ(Command(kCmdScope),
            (Calls{"band 1 field 4 2", "reset all band meters", "curves 1"}));
  // On: off, the mode kept.
  plug.GetParam(BandParam(kFilter_Active, 1))->Set(1.0);
  EXPECT_EQ(Command(kCmdScope),
            (Calls{"last active 1 1", "band 1 field 4 0", "reset all band meters", "curves 1"}));
  // Never on before: back Static.
  plug.GetParam(BandParam(kFilter_Active, 1))->Set(0.0);
  host.mLastActive[1] = 0;
  EXPECT_EQ(Command(kCmdScope).front(), "band 1 field 4 1");
}

TEST_F(NubrikEditorCommandsOnFake, ControlDragInThePlotAuditionsUnderTheMouse)
{
  scope->mHitBand = -1;
  scope->mInPlot = 1;
  scope->mInDrag = true;
  scope->mMouseFreq = 25000.0;
  scope->mMouseGainDb = 12.0;
  Mouse(IMouseMod(true, false, false, true), true);
  // The frequency stops at 22 kHz, the gain at 30 dB.
  EXPECT_EQ(Command(kCmdScope), (Calls{"audition 22000 Hz 12 dB", "design audition"}));
  EXPECT_EQ(scope->mAuditionActive, 1);
  scope->mInDrag = false;
  scope->mInMouseUp = true;
  EXPECT_EQ(Command(kCmdScope), Calls{"end audition"});
  EXPECT_EQ(scope->mAuditionActive, 0);
}
}  // namespace
