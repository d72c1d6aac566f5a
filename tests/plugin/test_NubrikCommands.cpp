// The editor commands driven through their controls: the all-bands column,
// the band threshold sliders, the meters' reset texts, the view buttons and
// "Save as Default", each attached where the plug-in's tables expect it.
#include "plugin/NubrikAllBands.h"
#include "tests/plugin/BandMirror.h"
#include "tests/plugin/NubrikEditorFixture.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace GuiEvents;

// Controls at their places in the editor's layout.
constexpr int kDragX = 987;
// The click buttons' left edge. Tests aim at kClickX + 5 so that the press lands inside the button
// rather than on its border.
constexpr int kClickX = 1021;
// Band meter columns are 152 pixels apart. For example, band 0 starts at x 141 and band 5 at 141 +
// 760 = 901.
int BandMeterX(int band)
{
  return 141 + 152 * band;
}
// Each band's gain-reduction column sits 38 pixels right of its level column. For example, band 2
// is at 179 + 304 = 483.
int BandGRMeterX(int band)
{
  return 179 + 152 * band;
}
// The top edge of every band's threshold slider. Presses are placed k pixels below it, and the
// tests expect 30 pixels to give -10 dB.
constexpr int kSliderTop = 489;

// The all-bands drag buttons: command, slot, field and row.
struct DragButtonPlace
{
  int cmd;
  int slot;
  int field;
  // The button's top edge. DragButton and WheelButton aim 5 pixels below it.
  int y;
};
// The rows are 24 pixels apart, from 492 to 660. The threshold (564), attack (612) and release
// (636) rows also carry the click buttons at kClickX that derive those values.
constexpr DragButtonPlace kDragButtons[] = {
  {kCmdAllBandsFreq, kAllBandsFreqButton, kFilter_Freq, 492},
  {kCmdAllBandsQ, kAllBandsQButton, kFilter_Q, 516},
  {kCmdAllBandsGain, kAllBandsGainButton, kFilter_Gain, 540},
  {kCmdAllBandsThreshold, kAllBandsThresholdButton, kFilter_Threshold, 564},
  {kCmdAllBandsRatio, kAllBandsRatioButton, kFilter_Ratio, 588},
  {kCmdAllBandsAttack, kAllBandsAttackButton, kFilter_Attack, 612},
  {kCmdAllBandsRelease, kAllBandsReleaseButton, kFilter_Release, 636},
  {kCmdAllBandsRange, kAllBandsRangeButton, kFilter_MaxGR, 660},
};

// A linear search by command. An unlisted command falls back to the frequency row instead of
// failing, so a wrong id in a test drives the frequency button.
const DragButtonPlace& PlaceOf(int cmd)
{
  for (const DragButtonPlace& p : kDragButtons)
    if (p.cmd == cmd)
      return p;
  return kDragButtons[0];
}

// Helpers that place controls at their layout positions and drive them through GuiEvents. The plug
// and gui pointers come from NubrikEditorFixture.
class Commands : public NubrikEditorFixture
{
protected:
  // Every all-bands button and the view buttons at their places.
  void AttachColumn()
  {
    // Each drag button is attached with its slot, so the editor's slot table finds it.
    for (const DragButtonPlace& b : kDragButtons)
      AttachDragButton(b.slot, b.cmd, kDragX, b.y);
    Nubrik& p = *plug;
    // Each click button's control index is stored in the editor's table at its slot. A control
    // attached without its slot is ignored, as ADragButtonTheLayoutDoesNotKeepChangesNothing
    // checks.
    AttachClickButton(&p.Editor().mAllBandsButtonIdx[kAllBandsToggleModeButton], kCmdToggleAllBandsMode, kClickX, 420);
    AttachClickButton(&p.Editor().mAllBandsButtonIdx[kAllBandsThresholdFromLevelButton], kCmdThresholdFromLevel, kClickX,
                      564);
    AttachClickButton(&p.Editor().mAllBandsButtonIdx[kAllBandsAttackFromFreqButton], kCmdAttackFromFreq, kClickX, 612);
    AttachClickButton(&p.Editor().mAllBandsButtonIdx[kAllBandsReleaseFromFreqButton], kCmdReleaseFromFreq, kClickX, 636);
    // The zoom buttons form a small grid. EQ out, EQ in and reset share x 947 at y 357, 375 and
    // 393, while frequency out and in sit at x 911 and 929 on row 393.
    AttachClickButton(&p.Editor().mZoomButtonIdx[kZoomEQOutButton], kCmdEQZoomOut, 947, 357);
    AttachClickButton(&p.Editor().mZoomButtonIdx[kZoomFreqOutButton], kCmdFreqZoomOut, 911, 393);
    AttachClickButton(&p.Editor().mZoomButtonIdx[kZoomEQInButton], kCmdEQZoomIn, 947, 375);
    AttachClickButton(&p.Editor().mZoomButtonIdx[kZoomFreqInButton], kCmdFreqZoomIn, 929, 393);
    AttachClickButton(&p.Editor().mZoomButtonIdx[kZoomViewResetButton], kCmdViewReset, 947, 393);
  }
  // The input and output meters' texts and over LEDs.
  void AttachMainMeterResets()
  {
    Nubrik& p = *plug;
    // Main meter command offsets: input text +0, input LED +1, output text +4, output LED +5. The
    // fake-editor test expects +2 and +3 to do nothing.
    AttachClickText(&p.Editor().mMainMeterIdx[kMainMeterInputMaxText], kCmdResetMainMeters, IRECT(980, 348, 1010, 364));
    AttachClickButton(&p.Editor().mMainMeterIdx[kMainMeterInputOverLed], kCmdResetMainMeters + 1, 978, 150);
    AttachClickText(&p.Editor().mMainMeterIdx[kMainMeterOutputMaxText], kCmdResetMainMeters + 4, IRECT(1018, 348, 1048, 364));
    AttachClickButton(&p.Editor().mMainMeterIdx[kMainMeterOutputOverLed], kCmdResetMainMeters + 5, 1018, 150);
  }
  // Band b's two meter texts.
  void AttachBandMeterTexts(int band)
  {
    // Each text rectangle starts one pixel right of its column and is 30 wide and 12 high (y 670
    // to 682). The reset test clicks at y 675, inside it.
    const int xm = BandMeterX(band), xg = BandGRMeterX(band);
    // Band meter commands come three per band: +0 is the max input text and +1 the max reduction
    // text. +2 is the threshold slider, which the fake-editor test's comment lists.
    AttachClickText(&plug->Editor().mBandMeterIdx[band][kBandMeterMaxInputText], kCmdBandMeterReset + 3 * band,
                    IRECT(xm + 1, 670, xm + 31, 682));
    AttachClickText(&plug->Editor().mBandMeterIdx[band][kBandMeterMaxGRText], kCmdBandMeterReset + 3 * band + 1,
                    IRECT(xg + 1, 670, xg + 31, 682));
  }
  // Some sound through the plug-in, so that the main meters hold a maximum.
  void RenderNoise()
  {
    // The same noise buffer feeds both main inputs, while the third and fourth inputs get the
    // zero-filled sc buffer.
    const int n = 4096;
    std::vector<double> in = Noise(n, 0.5, 12345u), o0(n), o1(n), sc(n, 0.0);
    double* ins[4] = {in.data(), in.data(), sc.data(), sc.data()};
    double* outs[2] = {o0.data(), o1.data()};
    // ProcessDoubleReplacing is called directly here, so the plug-in's own mutex is held around
    // it.
    WDL_MutexLock lock(&plug->GetMutex());
    plug->ProcessDoubleReplacing(ins, outs, n);
  }
  // Writes each band's held peak directly. Threshold-from-level and the meter resets then have a
  // known value without rendering.
  void SetPeaks(double peak)
  {
    for (CDynamicEQBand& b : plug->mBands)
      b.gainComputer.peak = peak;
  }
  // Presses 5 pixels into the button's row and moves straight down by dY. A negative dY moves
  // upward.
  void DragButton(int cmd, int dY, IMouseMod mod)
  {
    const int y = PlaceOf(cmd).y + 5;
    DragGesture(*gui, kDragX + 5, y, kDragX + 5, y + dY, mod);
  }
  void WheelButton(int cmd, int d, IMouseMod mod) { Wheel(*gui, kDragX + 5, PlaceOf(cmd).y + 5, d, mod); }
};

// ---- The mouse-down gate ----

// What a command may change: every parameter, the bands' held peaks and
// the main meters' maxima.
std::vector<double> Snapshot(const Nubrik& p)
{
  // Order: every parameter, then the bands' peaks, then the two main meter maxima. The vectors are
  // compared for exact equality, so a change anywhere counts.
  std::vector<double> s;
  for (int i = 0; i < p.NParams(); ++i)
    s.push_back(p.GetParam(i)->Value());
  for (const CDynamicEQBand& b : p.mBands)
    s.push_back(b.gainComputer.peak);
  s.push_back(p.mInputMeter.mMeter.GetMax());
  s.push_back(p.mOutputMeter.mMeter.GetMax());
  return s;
}

struct GateCase
{
  int cmd;
  // False for ids that must change nothing even with a button held.
  bool actsWithMouseDown;
};

// Runs every command in GateCases against one fixture state.
class CommandGate : public Commands, public testing::WithParamInterface<GateCase>
{
protected:
  // A state in which every gated command has something to change.
  void SetUp() override
  {
    // Noise first, so the main meters have a maximum to reset. The mixed modes give toggle and
    // derived values active bands, the view values sit off their defaults for zoom and reset, and
    // the peaks give thresholds and band resets something to change.
    RenderNoise();
    SetModes({1, 2, 0, 1, 2, 1});
    Set(kFScale, 50.0);
    Set(kFOffset, 10.0);
    Set(kGScale, 40.0);
    Set(kEQScale, 60.0);
    Set(kDBOffset, 5.0);
    Set(kSlope, 3.0);
    SetPeaks(0.1);
    // Guards the premise: without a held maximum, the main meter reset cases could pass without
    // acting.
    ASSERT_GT(plug->mInputMeter.mMeter.GetMax(), 0.0);
  }
};

TEST_P(CommandGate, ActsOnlyWhileAMouseButtonIsDown)
{
  const GateCase c = GetParam();
  const std::vector<double> before = Snapshot(*plug);
  // The first send has no button down, as when a command is replayed after the mouse is released.
  gui->mMouseDown = false;
  Send(c.cmd);
  EXPECT_EQ(Snapshot(*plug), before) << "a command replayed after the release changes nothing";
  gui->mMouseDown = true;
  Send(c.cmd);
  // Restored to false, the state WheelTurnsAndTheAnalyzerResetNeedNoButton asserts before its
  // events.
  gui->mMouseDown = false;
  if (c.actsWithMouseDown)
    EXPECT_NE(Snapshot(*plug), before);
  else
    EXPECT_EQ(Snapshot(*plug), before);
}

std::vector<GateCase> GateCases()
{
  std::vector<GateCase> cases = {{kCmdToggleAllBandsMode, true},
                                 {kCmdResetAnalyzerView, true},
                                 {kCmdThresholdFromLevel, true},
                                 {kCmdAttackFromFreq, true},
                                 {kCmdReleaseFromFreq, true},
                                 {kCmdResetMainMeters, true},
                                 {kCmdResetMainMeters + 1, true},
                                 {kCmdResetMainMeters + 4, true},
                                 {kCmdResetMainMeters + 5, true},
                                 {kCmdEQZoomOut, true},
                                 {kCmdEQZoomIn, true},
                                 {kCmdFreqZoomOut, true},
                                 {kCmdFreqZoomIn, true},
                                 {kCmdViewReset, true}};
  // Two reset commands per band are listed; the band's +2 threshold slider id is not.
  for (int b = 0; b < kNumBands; ++b)
  {
    cases.push_back({kCmdBandMeterReset + 3 * b, true});
    cases.push_back({kCmdBandMeterReset + 3 * b + 1, true});
  }
  // Ids that do nothing at all.
  for (int id : {120, 123, 126, 158, 159, 162, 163, 171, 200})
    cases.push_back({id, false});
  // The idle ids are appended after the gated ones.
  return cases;
}

// Each case is named "Id" plus its command number. Google Test needs unique names, so a duplicate
// id in GateCases would break the instantiation.
INSTANTIATE_TEST_SUITE_P(GatedAndIdle, CommandGate, testing::ValuesIn(GateCases()),
                         [](const testing::TestParamInfo<GateCase>& info) {
                           return "Id" + std::to_string(info.param.cmd);
                         });

// Wheel turns and kCmdResetAnalyzer act with no button down, unlike the gated commands.
TEST_F(Commands, WheelTurnsAndTheAnalyzerResetNeedNoButton)
{
  AttachColumn();
  SetModes({1, 0, 0, 0, 0, 0});
  SetBand(0, kFilter_Gain, 0.0);
  SetPeaks(0.25);
  ASSERT_FALSE(gui->mMouseDown);
  // A plain wheel step on the gain button adds 1 dB to band 0, the only active band.
  WheelButton(kCmdAllBandsGain, 1, Left());
  EXPECT_EQ(plug->mBandGain[0], 1.0);
  Send(kCmdResetAnalyzer);
  for (const CDynamicEQBand& b : plug->mBands)
    EXPECT_EQ(b.gainComputer.peak, 0.0) << "all six bands' readings start again";
}

// ---- All-bands drag buttons ----

struct StepCase
{
  int cmd;
  double start;     // every band's value before
  bool wheel;       // a wheel turn of amount, else a drag of amount pixels
  int amount;
  IMouseMod mod;
  double expected;  // the active bands' mirror after
};

class AllBandsStep : public Commands, public testing::WithParamInterface<StepCase>
{
};

TEST_P(AllBandsStep, MovesEveryActiveBandAndNoOffBand)
{
  const StepCase c = GetParam();
  // The field comes from the command's row, so one table covers all eight buttons.
  const int field = PlaceOf(c.cmd).field;
  AttachColumn();
  // Band 0 is Static, band 1 Dynamic, and bands 2 to 5 are Off. Only bands 0 to 2 get the start
  // value and are checked.
  SetModes({1, 2, 0, 0, 0, 0});
  for (int b = 0; b < 3; ++b)
    SetBand(b, field, c.start);
  // Band 2 is Off, and both its mirror and its parameter must be left unchanged.
  const double offBefore = BandMirror(*plug, 2, field);

  if (c.wheel)
    WheelButton(c.cmd, c.amount, c.mod);
  else
    DragButton(c.cmd, c.amount, c.mod);

  for (int b : {0, 1})
  {
    EXPECT_NEAR(BandMirror(*plug, b, field), c.expected, 1e-9) << "band " << b;
    // Informed counts what the host was told per parameter index. Each active band must be
    // reported at least once.
    EXPECT_GE(Informed(Nubrik::GetBandParamIndex(field, b)), 1) << "the host hears of band " << b;
  }
  EXPECT_EQ(BandMirror(*plug, 2, field), offBefore);
  EXPECT_EQ(BandValue(2, field), c.start);
  EXPECT_EQ(Informed(Nubrik::GetBandParamIndex(field, 2)), 0);
}

// Left takes shift, control and option in that order. In the frequency rows below, a plain wheel
// step multiplies by 10^0.1: 1000 becomes 1258.925. Control triples the step to 10^0.3 (1995.262),
// and Shift cuts it to 10^0.01 (1023.293), with or without Control. A drag of -10 pixels also
// gives 10^0.1, so one pixel is a hundredth of a decade, and Control gives 10^0.2 (1584.893).
const IMouseMod kNone = Left();
// Gain moves 1 dB per wheel step and 0.15 dB per dragged pixel. Control doubles these and Shift
// takes a tenth: -10 pixels give 1.5, or 3.0 with Control and 0.15 with Shift. For 1.26, the value
// is rounded to 1.3 before the step, giving 2.3.
const IMouseMod kShift = Left(true);
// Attack and release multiply by the square root of 2 per wheel step and by 2^(pixels/100) when
// dragged. For example, 10 ms with -10 pixels becomes 10·2^0.1 = 10.72, expected as 10.7. Release
// 20 ms dragged 100 pixels down halves to 10, and Control on attack doubles the wheel step, giving
// 20.
const IMouseMod kControl = Left(false, true);
// Q steps 0.1 per wheel step, 0.2 with Control and 0.01 with Shift. A drag of +10 pixels with
// Control takes 0.7 to 0.5. Threshold and range follow gain's steps: -20 dragged 10 pixels down
// becomes -21.5, and range with Shift over -20 pixels rises by 0.3.
const IMouseMod kShiftControl = Left(true, true);

// Drag amounts are the vertical movement: -10 is ten pixels upward.
INSTANTIATE_TEST_SUITE_P(
  Table, AllBandsStep,
  testing::Values(
    // Frequency: decades; Control triples a wheel step and doubles a drag step.
    StepCase{kCmdAllBandsFreq, 1000.0, true, 1, kNone, 1258.925},
    StepCase{kCmdAllBandsFreq, 1000.0, true, 1, kControl, 1995.262},
    StepCase{kCmdAllBandsFreq, 1000.0, true, 1, kShift, 1023.293},
    StepCase{kCmdAllBandsFreq, 1000.0, true, 1, kShiftControl, 1023.293},
    StepCase{kCmdAllBandsFreq, 1000.0, false, -10, kNone, 1258.925},
    StepCase{kCmdAllBandsFreq, 1000.0, false, -10, kControl, 1584.893},
    StepCase{kCmdAllBandsFreq, 1000.0, false, -10, kShift, 1023.293},
    // Q
    StepCase{kCmdAllBandsQ, 0.7, true, 1, kNone, 0.8}, StepCase{kCmdAllBandsQ, 0.7, true, 1, kControl, 0.9},
    StepCase{kCmdAllBandsQ, 0.7, true, -1, kShift, 0.69}, StepCase{kCmdAllBandsQ, 0.7, false, -10, kNone, 0.8},
    StepCase{kCmdAllBandsQ, 0.7, false, 10, kControl, 0.5},
    // Gain moves from the value rounded to 0.1.
    StepCase{kCmdAllBandsGain, 0.0, true, 1, kNone, 1.0}, StepCase{kCmdAllBandsGain, 0.0, true, 1, kControl, 2.0},
    StepCase{kCmdAllBandsGain, 0.0, true, 1, kShift, 0.1}, StepCase{kCmdAllBandsGain, 1.26, true, 1, kNone, 2.3},
    StepCase{kCmdAllBandsGain, 0.0, false, -10, kNone, 1.5},
    StepCase{kCmdAllBandsGain, 0.0, false, -10, kControl, 3.0},
    StepCase{kCmdAllBandsGain, 0.0, false, -10, kShift, 0.15},
    // Threshold
    StepCase{kCmdAllBandsThreshold, -20.0, true, 1, kNone, -19.0},
    StepCase{kCmdAllBandsThreshold, -20.0, false, 10, kNone, -21.5},
    // Ratio moves from the value rounded to 0.1.
    StepCase{kCmdAllBandsRatio, 2.0, true, 1, kNone, 3.0}, StepCase{kCmdAllBandsRatio, 2.04, true, 1, kNone, 3.0},
    StepCase{kCmdAllBandsRatio, 2.0, false, -10, kNone, 2.5},
    StepCase{kCmdAllBandsRatio, 2.0, false, -10, kControl, 3.0},
    // Attack and release double per two wheel steps.
    StepCase{kCmdAllBandsAttack, 10.0, true, 1, kNone, 14.1},
    StepCase{kCmdAllBandsAttack, 10.0, true, 1, kControl, 20.0},
    StepCase{kCmdAllBandsAttack, 10.0, false, -10, kNone, 10.7},
    StepCase{kCmdAllBandsRelease, 20.0, true, -1, kNone, 14.1},
    StepCase{kCmdAllBandsRelease, 20.0, false, 100, kNone, 10.0},
    // Range
    StepCase{kCmdAllBandsRange, -9.0, true, 1, kNone, -8.0},
    StepCase{kCmdAllBandsRange, -9.0, true, 1, kControl, -7.0},
    StepCase{kCmdAllBandsRange, -9.0, false, -20, kShift, -8.7}));

// A click without movement is not a drag, so no host event is logged and the gain stays at 0.
TEST_F(Commands, APressAloneOnADragButtonSendsNothing)
{
  AttachColumn();
  SetModes({1, 0, 0, 0, 0, 0});
  plug->mHostEvents.clear();
  Click(*gui, kDragX + 5, PlaceOf(kCmdAllBandsGain).y + 5);
  EXPECT_TRUE(plug->mHostEvents.empty());
  EXPECT_EQ(plug->mBandGain[0], 0.0);
}

// Attached with no slot in the editor's table, so the command arrives from a control the layout
// does not keep.
TEST_F(Commands, ADragButtonTheLayoutDoesNotKeepChangesNothing)
{
  SetModes({1, 0, 0, 0, 0, 0});
  // Not at the index the plug-in keeps for its command.
  const IBitmap b = Blank(30, 20, 2);
  Attach(new IDragButton(plug, kDragX, 540, &b, kCmdAllBandsGain));
  Wheel(*gui, kDragX + 5, 545, 1);
  EXPECT_EQ(plug->mBandGain[0], 0.0);
}

// ---- Values derived from the bands ----

TEST_F(Commands, AttackAndReleaseFollowEachActiveBandsFrequency)
{
  AttachColumn();
  // Bands 0 to 4 are active and band 5 is Off. The clicks below land on the attack (612) and
  // release (636) click buttons.
  SetModes({1, 2, 1, 2, 1, 0});
  // 5 Hz and 20 kHz are outside the formula's range. Bands 3 and 4 must give the same times, as 20
  // kHz is treated as 10 kHz.
  const double freqs[kNumBands] = {10.0, 10.0, 1000.0, 10000.0, 20000.0, 1000.0};
  for (int b = 0; b < kNumBands; ++b)
    SetBand(b, kFilter_Freq, freqs[b]);
  Click(*gui, kClickX + 5, 617);
  Click(*gui, kClickX + 5, 641);

  // exp(-1.5451 log10 f + 6.1804) and exp(-1.6031 log10 f + 7.1057) ms,
  // between 10 Hz and 10 kHz.
  const double attack[5] = {103.1, 103.1, 4.7, 1.0, 1.0};
  // Worked example at 1 kHz: exp(-1.5451·3 + 6.1804) = exp(1.5451) ≈ 4.69, shown as 4.7. Release
  // is exp(2.2964) ≈ 9.94, shown as 9.9. The mirrors hold tenths, while the parameters keep three
  // decimals.
  const double release[5] = {245.3, 245.3, 9.9, 2.0, 2.0};
  for (int b = 0; b < 5; ++b)
  {
    EXPECT_DOUBLE_EQ(plug->mBandAttack[b], attack[b]) << b;
    EXPECT_DOUBLE_EQ(plug->mBandRelease[b], release[b]) << b;
  }
  EXPECT_NEAR(BandValue(0, kFilter_Attack), 103.062, 1e-6);
  EXPECT_NEAR(BandValue(0, kFilter_Release), 245.323, 1e-6);
  EXPECT_EQ(plug->mBandAttack[5], 1.0) << "an Off band keeps its attack";
  EXPECT_EQ(plug->mBandRelease[5], 2.0);

  // With Option every active band goes to the parameter's least time.
  Click(*gui, kClickX + 5, 617, Left(false, false, true));
  // The expected least time is read from the parameter's own minimum, so the test follows the
  // parameter table.
  const double least = plug->GetParam(Nubrik::GetBandParamIndex(kFilter_Attack, 0))->GetMin();
  for (int b = 0; b < 5; ++b)
    EXPECT_EQ(plug->mBandAttack[b], least) << b;
  EXPECT_EQ(plug->mBandAttack[5], 1.0);
}

// The threshold is 20·log10 of the held peak. For example, 0.1 gives -20, and 0.5 gives -6.02,
// which the mirror holds as -6.0.
TEST_F(Commands, ThresholdsFollowEachActiveBandsHeldPeak)
{
  AttachColumn();
  SetModes({1, 2, 1, 0, 0, 0});
  plug->mBands[0].gainComputer.peak = 0.1;
  plug->mBands[1].gainComputer.peak = 0.5;
  plug->mBands[2].gainComputer.peak = 1e-9;  // silence: -144 dB, limited to -90
  plug->mBands[3].gainComputer.peak = 0.1;
  // Row 564 plus 5: the threshold-from-level click button.
  Click(*gui, kClickX + 5, 569);
  EXPECT_EQ(plug->mBandThreshold[0], -20.0);
  EXPECT_EQ(plug->mBandThreshold[1], -6.0);
  EXPECT_EQ(plug->mBandThreshold[2], -90.0);
  EXPECT_EQ(plug->mBandThreshold[3], 0.0) << "an Off band keeps its threshold";
  EXPECT_EQ(plug->mBandActive[0], 1) << "setting thresholds does not make bands dynamic";

  // With Option, every active band goes to 0 dB whatever its peak.
  Click(*gui, kClickX + 5, 569, Left(false, false, true));
  for (int b = 0; b < 3; ++b)
    EXPECT_EQ(plug->mBandThreshold[b], 0.0) << b;
}

// ThresholdFromLevel floors at -144, so both 0 and NaN give -144. Frequencies below 10 Hz give the
// 10 Hz time.
TEST(AllBandsArithmetic, DerivedTimesAndThresholds)
{
  using namespace NubrikAllBands;
  EXPECT_DOUBLE_EQ(AttackFromFrequency(10.0), 103.062);
  EXPECT_DOUBLE_EQ(AttackFromFrequency(5.0), 103.062);
  EXPECT_DOUBLE_EQ(AttackFromFrequency(10000.0), 1.0);
  EXPECT_DOUBLE_EQ(AttackFromFrequency(20000.0), 1.0);
  EXPECT_DOUBLE_EQ(ReleaseFromFrequency(10.0), 245.323);
  EXPECT_DOUBLE_EQ(ReleaseFromFrequency(10000.0), 2.0);
  EXPECT_DOUBLE_EQ(ThresholdFromLevel(0.1), -20.0);
  EXPECT_DOUBLE_EQ(ThresholdFromLevel(0.0), -144.0);
  EXPECT_DOUBLE_EQ(ThresholdFromLevel(std::nan("")), -144.0);
}

// ---- Band modes ----

TEST_F(Commands, ToggleAllSwapsStaticAndDynamicOrWithShiftTurnsOffBandsDynamic)
{
  AttachColumn();
  // Bands 0 and 5 are Off; the rest alternate Static (1) and Dynamic (2).
  SetModes({0, 1, 2, 1, 2, 0});
  Click(*gui, kClickX + 5, 425);
  const int swapped[kNumBands] = {0, 2, 1, 2, 1, 0};
  for (int b = 0; b < kNumBands; ++b)
  {
    EXPECT_EQ(plug->mBandActive[b], swapped[b]) << b;
    EXPECT_EQ(plug->mBandLastActive[b], swapped[b]) << b;
    EXPECT_EQ(BandValue(b, kFilter_Active), swapped[b]) << b;
  }
  // Band 0 was Off, so the host must not hear of its Active parameter at all.
  EXPECT_EQ(Informed(Nubrik::GetBandParamIndex(kFilter_Active, 0)), 0) << "an Off band is left alone";

  // With Shift, Off bands become Dynamic and every band that was on becomes Off. {0,2,1,2,1,0}
  // therefore gives {2,0,0,0,0,2}.
  Click(*gui, kClickX + 5, 425, Left(true));
  const int shifted[kNumBands] = {2, 0, 0, 0, 0, 2};
  for (int b = 0; b < kNumBands; ++b)
    EXPECT_EQ(plug->mBandActive[b], shifted[b]) << b;

  // The curve buttons follow the bands: only the stereo curve of the two
  // dynamic bands is shown.
  EXPECT_EQ(Value(kShowCurveAll), 1.0);
  // All Static, so Shift turns every band Off and no curve is left to show.
  SetModes({1, 1, 1, 1, 1, 1});
  Click(*gui, kClickX + 5, 425, Left(true));
  EXPECT_EQ(Value(kShowCurveAll), 0.0) << "every band Off: no curve";
}

// ---- Threshold sliders ----

TEST_F(Commands, APressOnTheThresholdSliderSetsTheThresholdAndMakesTheBandDynamic)
{
  // Every band has a slider, so band 5's press can only reach band 5 through its own control.
  for (int b = 0; b < kNumBands; ++b)
    AttachThresholdSlider(b, BandMeterX(b), kSliderTop);
  SetModes({1, 0, 0, 0, 0, 0});
  plug->mHostEvents.clear();

  // k pixels below the top: -60 k / 180 = -k / 3 dB.
  Press(*gui, BandMeterX(0) + 5, kSliderTop + 30);
  // 30 pixels below the top: -60·30/180 = -10 dB. The press also makes the Static band Dynamic.
  EXPECT_EQ(plug->mBandThreshold[0], -10.0);
  EXPECT_EQ(plug->mBandActive[0], 2);
  EXPECT_EQ(plug->mBandLastActive[0], 2);
  EXPECT_EQ(Informed(Nubrik::GetBandParamIndex(kFilter_Active, 0)), 1);
  EXPECT_EQ(Informed(Nubrik::GetBandParamIndex(kFilter_Threshold, 0)), 1);
  // The drag keeps the button down. At 90 pixels the threshold is -30.
  Drag(*gui, BandMeterX(0) + 5, kSliderTop + 90);
  EXPECT_EQ(plug->mBandThreshold[0], -30.0);
  Release(*gui, BandMeterX(0) + 5, kSliderTop + 90);

  // Band 6's slider sends its own command: band 6 alone changes.
  Press(*gui, BandMeterX(5) + 5, kSliderTop + 60, Left());
  Release(*gui, BandMeterX(5) + 5, kSliderTop + 60);
  // Band 5's slider is at x 901; 60 pixels down gives -20 dB.
  EXPECT_EQ(plug->mBandThreshold[5], -20.0);
  EXPECT_EQ(plug->mBandThreshold[0], -30.0);

  // Option-click: the top, 0 dB.
  Click(*gui, BandMeterX(0) + 5, kSliderTop + 150, Left(false, false, true));
  // Option-click goes to 0 dB even though 150 pixels down would otherwise give -50.
  EXPECT_EQ(plug->mBandThreshold[0], 0.0);
}

TEST_F(Commands, TheThresholdSlidersWheelMovesHalfADecibelPerStep)
{
  AttachThresholdSlider(1, BandMeterX(1), kSliderTop);
  SetModes({0, 0, 0, 0, 0, 0});
  SetBand(1, kFilter_Threshold, -20.0);
  ASSERT_FALSE(gui->mMouseDown);
  // Wheel steps need no button down.
  Wheel(*gui, BandMeterX(1) + 5, kSliderTop + 50, 1);
  EXPECT_EQ(plug->mBandThreshold[1], -19.5) << "wheel up raises the threshold";
  EXPECT_EQ(plug->mBandActive[1], 2) << "the wheel makes the band dynamic too";
  Wheel(*gui, BandMeterX(1) + 5, kSliderTop + 50, -3);
  // Three steps down from -19.5 at 0.5 dB each give -21.
  EXPECT_EQ(plug->mBandThreshold[1], -21.0);
  Wheel(*gui, BandMeterX(1) + 5, kSliderTop + 50, 100);
  // A hundred steps would pass 0 dB, so the parameter's maximum holds the threshold at 0.
  EXPECT_EQ(plug->mBandThreshold[1], 0.0) << "limited by the parameter";
}

// ---- Meter resets ----

TEST_F(Commands, BandMeterTextsResetTheirOwnBandsReadings)
{
  for (int b = 0; b < kNumBands; ++b)
    AttachBandMeterTexts(b);
  SetPeaks(0.3);
  // x 488 and y 675 fall inside band 2's gain-reduction text (483 to 513, 670 to 682). Band 2
  // alone is reset.
  Click(*gui, BandGRMeterX(2) + 5, 675);
  for (int b = 0; b < kNumBands; ++b)
    EXPECT_EQ(plug->mBands[b].gainComputer.peak, b == 2 ? 0.0 : 0.3) << b;
  Click(*gui, BandMeterX(4) + 5, 675);
  EXPECT_EQ(plug->mBands[4].gainComputer.peak, 0.0);
  EXPECT_EQ(plug->mBands[3].gainComputer.peak, 0.3);
}

TEST_F(Commands, MainMeterTextsAndLedsResetBothMeters)
{
  AttachMainMeterResets();
  // One point inside each of the four controls: input text, input LED, output text, output LED.
  const std::pair<int, int> places[] = {{990, 355}, {983, 155}, {1030, 355}, {1023, 155}};
  for (const auto& [x, y] : places)
  {
    // Rendered again before each click, so every control has maxima of its own to clear.
    RenderNoise();
    ASSERT_GT(plug->mInputMeter.mMeter.GetMax(), 0.0);
    ASSERT_GT(plug->mOutputMeter.mMeter.GetMax(), 0.0);
    Click(*gui, x, y);
    EXPECT_EQ(plug->mInputMeter.mMeter.GetMax(), 0.0) << x << "," << y;
    EXPECT_EQ(plug->mOutputMeter.mMeter.GetMax(), 0.0) << x << "," << y;
  }
}

// ---- View ----

TEST_F(Commands, ZoomButtonsStepTheirScalesAndTheLinkedLevelScale)
{
  AttachColumn();
  Set(kEQScale, 50.0);
  Set(kGScale, 50.0);
  Set(kFScale, 50.0);
  ASSERT_EQ(plug->mLinkEQ, 1);
  // EQ zoom out steps the scale by 5, and linked, the level scale follows. The scope's zoom is the
  // scale divided by 100: 55 gives 0.55.
  Click(*gui, 950, 360);  // EQ zoom out
  EXPECT_DOUBLE_EQ(Value(kEQScale), 55.0);
  EXPECT_DOUBLE_EQ(plug->mEQScale, 55.0);
  EXPECT_DOUBLE_EQ(Value(kGScale), 55.0) << "linked, the level scale follows";
  EXPECT_DOUBLE_EQ(plug->mGScale, 55.0);
  EXPECT_DOUBLE_EQ(plug->mScopeView.mGainZoom, 0.55);

  // Unlinked, so EQ zoom in moves only kEQScale, and kGScale stays at 55.
  Set(kLinkEQ, 0.0);
  Click(*gui, 950, 378);  // EQ zoom in
  EXPECT_DOUBLE_EQ(Value(kEQScale), 50.0);
  EXPECT_DOUBLE_EQ(plug->mScopeView.mEQZoom, 0.5);
  EXPECT_DOUBLE_EQ(Value(kGScale), 55.0);

  Click(*gui, 914, 396);  // frequency zoom out
  EXPECT_DOUBLE_EQ(Value(kFScale), 55.0);
  Click(*gui, 932, 396);  // frequency zoom in
  // Two steps in from 55 give 45.
  Click(*gui, 932, 396);
  EXPECT_DOUBLE_EQ(Value(kFScale), 45.0);
  EXPECT_DOUBLE_EQ(plug->mFScale, 45.0);
}

TEST_F(Commands, ViewResetKeepsOffsetAndSlopeAnalyzerViewResetDoesNot)
{
  AttachColumn();
  // Unlinked, so the EQ and level scales keep the separate values set below.
  Set(kLinkEQ, 0.0);
  const int changed[] = {kFScale, kFOffset, kGScale, kEQScale, kDBOffset, kSlope};
  const double values[] = {40.0, 70.0, 30.0, 20.0, 6.5, -4.0};
  for (int i = 0; i < 6; ++i)
    Set(changed[i], values[i]);

  // The view reset sets the four scale and offset parameters to their defaults but keeps the dB
  // offset and slope. kCmdResetAnalyzerView then zeroes those two.
  Click(*gui, 950, 396);  // view reset
  for (int idx : {kFScale, kFOffset, kGScale, kEQScale})
    EXPECT_EQ(Value(idx), plug->GetParam(idx)->GetDefault()) << idx;
  EXPECT_EQ(Value(kDBOffset), 6.5);
  EXPECT_EQ(Value(kSlope), -4.0);
  EXPECT_EQ(plug->mScopeView.mViewFreqMin, 10.0) << "the full range again";
  EXPECT_EQ(plug->mScopeView.mViewFreqMax, 30000.0);
  EXPECT_DOUBLE_EQ(plug->mScopeView.mEQZoom, 1.0);

  // The analyser menu's item sets the mouse-down flag itself.
  gui->mMouseDown = true;
  // Sent with the button flag set by hand, since the command is gated like the others.
  Send(kCmdResetAnalyzerView);
  gui->mMouseDown = false;
  EXPECT_EQ(Value(kDBOffset), 0.0);
  EXPECT_EQ(Value(kSlope), 0.0);
  EXPECT_EQ(plug->mDBOffset, 0.0);
  EXPECT_EQ(plug->mSlope, 0.0);
  EXPECT_EQ(plug->mScopeView.mDbOffset, 0.0);
}

// ---- Save as Default ----

TEST_F(Commands, SaveAsDefaultWritesTheDefaultFileOfThePresetFolder)
{
  // The path is built from the format folder. It is removed first, so the check below only passes
  // if the command writes the file.
  const std::filesystem::path file =
    std::filesystem::path(plug->IPlugPathes::mFormatFolder.Get()) / "default.nvx";
  std::filesystem::remove(file);
  Set(kMix, 37.0);
  Send(kCmdSaveDefaultPreset);
  EXPECT_TRUE(std::filesystem::exists(file));
  // Removed again, so no default preset is left for later tests.
  std::filesystem::remove(file);
}

// ---- Setting other parameters through the editor ----

class UnboundSolo : public NubrikEditorFixture
{
protected:
  // The fixture is built with band 4's Solo index, which, per the test name, leaves that parameter
  // without a control.
  UnboundSolo() : NubrikEditorFixture(Nubrik::GetBandParamIndex(kFilter_Solo, 4)) {}
};

TEST_F(UnboundSolo, AParameterWithoutAControlKeepsItsValueAndItsMirror)
{
  SetBand(4, kFilter_Solo, 1.0);
  SetBand(3, kFilter_Solo, 1.0);
  plug->mHostEvents.clear();
  // Soloing band 1 clears band 3's solo through its control and tells the host. Band 4 has no
  // control, so its value and mirror stay 1 and the host hears nothing of it.
  SetBand(1, kFilter_Solo, 1.0);
  EXPECT_EQ(plug->mBandSolo[3], 0) << "a bound control passes the value on";
  EXPECT_EQ(BandValue(3, kFilter_Solo), 0.0);
  EXPECT_EQ(Informed(Nubrik::GetBandParamIndex(kFilter_Solo, 3)), 1);
  EXPECT_EQ(BandValue(4, kFilter_Solo), 1.0);
  EXPECT_EQ(plug->mBandSolo[4], 1);
  EXPECT_EQ(Informed(Nubrik::GetBandParamIndex(kFilter_Solo, 4)), 0);
}

// ---- Editor settings the handler changes ----

TEST_F(Commands, LayoutChangesWaitForTheEditorsTimer)
{
  const IBitmap strip = Blank(20, 180), back = Blank(20, 180);
  // One background per meter mode; all three share one blank bitmap.
  const IBitmap* backs[IBitmapControlGRMeter::kNumMeterModes] = {&back, &back, &back};
  std::vector<IBitmapControlGRMeter*> meters;
  for (int b = 0; b < kNumBands; ++b)
    meters.push_back(Attach(new IBitmapControlGRMeter(plug, BandGRMeterX(b), 453, &strip, -1, backs, -60.0, 12.0),
                            &plug->Editor().mBandControlIdx[b][kBandCtlGRMeter]));
  // A -1 slot is skipped when the pending layout is applied, so band 3's meter stays in mode 0.
  plug->Editor().mBandControlIdx[3][kBandCtlGRMeter] = -1;  // a meter the layout does not know

  // The mirror changes at once. The meters wait for ApplyPendingLayout, which the editor's timer
  // calls.
  Set(kGRMeterMode, 2.0);
  EXPECT_EQ(plug->mGRMeterMode, 2);
  EXPECT_TRUE(plug->Editor().IsLayoutChangePending());
  EXPECT_EQ(meters[0]->GetMeterMode(), 0) << "not from the handler's thread";
  plug->Editor().ApplyPendingLayout();
  for (int b = 0; b < kNumBands; ++b)
    EXPECT_EQ(meters[b]->GetMeterMode(), b == 3 ? 0 : 2) << b;
  EXPECT_FALSE(plug->Editor().IsLayoutChangePending());

  for (int idx : {kLargeScope, kLinkEQ, kMainChannelMode})
  {
    // 1 - Value flips each of these parameters between 0 and 1, whichever value it starts at.
    Set(idx, 1.0 - Value(idx));
    EXPECT_TRUE(plug->Editor().IsLayoutChangePending()) << idx;
    plug->Editor().ApplyPendingLayout();
    EXPECT_FALSE(plug->Editor().IsLayoutChangePending());
  }
}

TEST_F(Commands, TooltipsGoAndComeBackWhileMouseOverHandlingStays)
{
  gui->mEnableTooltips = true;
  gui->mHandleMouseOver = true;
  // Turning tooltips off clears only mEnableTooltips. Turning them on sets both flags, so
  // mouse-over handling comes back even after it is cleared by hand.
  Set(kToggleTooltips, 0.0);
  EXPECT_FALSE(gui->mEnableTooltips);
  EXPECT_TRUE(gui->mHandleMouseOver);
  gui->mHandleMouseOver = false;
  Set(kToggleTooltips, 1.0);
  EXPECT_TRUE(gui->mEnableTooltips);
  EXPECT_TRUE(gui->mHandleMouseOver);
}
}  // namespace
