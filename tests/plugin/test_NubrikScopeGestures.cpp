// The scope's gestures reaching the handler: the scope wired to the plug-in
// as the layout wires it, every event sent to the editor as the platform
// view sends it, and what the handler made of it read back from the
// parameters and mirrors.
#include "dsp/DspMath.h"
#include "editor/IBitmapControlExt.h"
#include "editor/IScope.h"
#include "tests/plugin/NubrikEditorFixture.h"
#include "tests/support/GuiEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace GuiEvents;

using dspmath::kPi;
// The scope at 100 %: its plot is the control inset by 8 and 5 pixels.
const IRECT kScopeRECT(98, 54, 962, 404);
constexpr int kPlotL = 106, kPlotT = 59, kPlotR = 954, kPlotB = 399;
constexpr int kPlotW = kPlotR - kPlotL, kPlotH = kPlotB - kPlotT;
// The EQ gain range at zoom 1.
constexpr double kGainMin = -60.0, kGainMax = 36.0;

const IMouseMod kShift = Left(true);
const IMouseMod kControl = Left(false, true);
const IMouseMod kOption = Left(false, false, true);

struct Point
{
  int x, y;
};

class ScopeGestures : public NubrikEditorFixture
{
protected:
  ScopeGestures()
  {
    scope = Attach(new IScope(plug, kScopeRECT, kCmdScope, plug->mAnalyzerMinFreq, 30000.0, plug->mSampleRate),
                   &plug->Editor().mScopeControlIdx);
    plug->Editor().WireScope(scope);
    for (int b = 0; b < kNumBands; ++b)
    {
      const IBitmap frame = Blank(150, 270, 2);
      Attach(new IBitmapControlExt(plug, 67 + 152 * b, 422, &frame), &plug->Editor().mBandControlIdx[b][kBandCtlFrame]);
      plug->Editor().mBandFrameIdx[b] = plug->Editor().mBandControlIdx[b][kBandCtlFrame];
    }
    gui->mHandleMouseOver = true;
  }

  // The scope takes the bands as the next frame starts.
  void NextFrame()
  {
    plug->Editor().TakeScopeFrame();
    scope->ApplyStaleGeometry();
  }
  Point Handle(int band)
  {
    NextFrame();
    return {scope->mHandleCentre[band].L, scope->mHandleCentre[band].T};
  }
  // Band b Static at f Hz and g dB.
  void PlaceBand(int band, double f, double g, int mode = 1)
  {
    SetBand(band, kFilter_Freq, f);
    SetBand(band, kFilter_Gain, g);
    SetBand(band, kFilter_Active, mode);
  }
  // The view's decades and the scales the band drags move by.
  double Decades() const { return std::log10(scope->mViewFreqMax / scope->mViewFreqMin); }
  double DbPerPixel() const { return (kGainMax - kGainMin) / kPlotH; }
  double DecadesPerPixel() const { return Decades() / kPlotW; }
  // Frequency and EQ gain at a point of the plot.
  double FreqAt(int x) const
  {
    return std::pow(10.0, std::log10(scope->mViewFreqMin) + double(x - kPlotL) / kPlotW * Decades());
  }
  double GainAt(int y) const { return kGainMin + double(kPlotB - y) / kPlotH * (kGainMax - kGainMin); }

  // A right click on band b's handle, the band menu answering path.
  void BandMenu(int band, std::vector<std::string> path, IMouseMod mod = Right())
  {
    const Point h = Handle(band);
    gui->mChooseInMenu = TestGraphics::ChoosePath(std::move(path));
    Press(*gui, h.x, h.y, mod);  // the menu swallows the release
    gui->mChooseInMenu = nullptr;
  }

  IScope* scope;
};

// ---- Band handles ----

TEST_F(ScopeGestures, DraggingAHandleMovesItsGainAndFrequency)
{
  PlaceBand(1, 1000.0, 0.0);
  const Point h = Handle(1);
  DragGesture(*gui, h.x, h.y, h.x + 40, h.y - 34);
  EXPECT_NEAR(plug->mBandGain[1], 34 * DbPerPixel(), 0.0051);
  EXPECT_NEAR(plug->mBandFreq[1], std::pow(10.0, 3.0 + 40 * DecadesPerPixel()), 0.0011);
  EXPECT_EQ(plug->mBandActive[1], 1);
  EXPECT_GE(Informed(Nubrik::GetBandParamIndex(kFilter_Gain, 1)), 1) << "the host hears of the move";
}

TEST_F(ScopeGestures, AShiftDragMovesATenthAsFarAndAControlDragOnlyTheFrequency)
{
  PlaceBand(2, 1000.0, 0.0);
  Point h = Handle(2);
  DragGesture(*gui, h.x, h.y, h.x + 40, h.y - 34, kShift);
  EXPECT_NEAR(plug->mBandGain[2], 3.4 * DbPerPixel(), 0.0051);
  EXPECT_NEAR(plug->mBandFreq[2], std::pow(10.0, 3.0 + 4.0 * DecadesPerPixel()), 0.0011);

  const double gain = plug->mBandGain[2];
  const double freq = plug->mBandFreq[2];
  h = Handle(2);
  DragGesture(*gui, h.x, h.y, h.x + 40, h.y - 34, kControl);
  EXPECT_EQ(plug->mBandGain[2], gain);
  EXPECT_NEAR(plug->mBandFreq[2], std::pow(10.0, std::log10(freq) + 40 * DecadesPerPixel()), 0.0011);
}

TEST_F(ScopeGestures, AnOptionDragMovesTheThresholdAndMakesTheBandDynamic)
{
  PlaceBand(0, 200.0, 0.0);
  SetBand(0, kFilter_Threshold, -20.0);
  const Point h = Handle(0);
  DragGesture(*gui, h.x, h.y, h.x, h.y + 20, kOption);  // down: lower
  EXPECT_NEAR(plug->mBandThreshold[0], -20.0 - 20 * DbPerPixel(), 0.051);
  EXPECT_EQ(plug->mBandActive[0], 2);
  EXPECT_EQ(plug->mBandLastActive[0], 2);
  EXPECT_EQ(BandValue(0, kFilter_Active), 2.0);

  // Option and Control: the range; with Shift too: nothing.
  DragGesture(*gui, h.x, h.y, h.x, h.y - 20, Left(false, true, true));
  EXPECT_NEAR(plug->mBandRange[0], -9.0 + 20 * DbPerPixel(), 0.051);
  const double range = plug->mBandRange[0], threshold = plug->mBandThreshold[0];
  DragGesture(*gui, h.x, h.y, h.x, h.y - 20, Left(true, true, true));
  EXPECT_EQ(plug->mBandRange[0], range);
  EXPECT_EQ(plug->mBandThreshold[0], threshold);
  EXPECT_EQ(plug->mBandGain[0], 0.0);
}

// The wheel over a handle: what each modifier set changes.
TEST_F(ScopeGestures, TheWheelOverAHandleChangesQChannelTypeThresholdOrRange)
{
  PlaceBand(3, 1000.0, 0.0);
  SetBand(3, kFilter_Source, 2);
  SetBand(3, kFilter_Threshold, -20.0);
  const Point h = Handle(3);
  const IParam* q = plug->GetParam(Nubrik::GetBandParamIndex(kFilter_Q, 3));

  // Q moves in normalised steps: 0.01, or 0.001 with Shift; up raises it.
  Wheel(*gui, h.x, h.y, 1);
  const double q1 = q->FromNormalized(q->ToNormalized(0.7) + 0.01);
  EXPECT_NEAR(plug->mBandQ[3], q1, 0.00051);
  Wheel(*gui, h.x, h.y, -1, kShift);
  EXPECT_NEAR(plug->mBandQ[3], q->FromNormalized(q->ToNormalized(q1) - 0.001), 0.00051);

  // Control: the channel one step, up the wheel down the list.
  Wheel(*gui, h.x, h.y, 1, kControl);
  EXPECT_EQ(plug->mBandSource[3], 1);
  Wheel(*gui, h.x, h.y, -3, kControl);
  EXPECT_EQ(plug->mBandSource[3], 2) << "one step whatever the wheel's amount";
  // Shift and Control: the type, limited to its range.
  Wheel(*gui, h.x, h.y, -1, Left(true, true));
  Wheel(*gui, h.x, h.y, -1, Left(true, true));
  EXPECT_EQ(plug->mBandType[3], 2);

  // Option: the threshold in dB (a tenth with Shift), and the band turns Dynamic.
  Wheel(*gui, h.x, h.y, 2, kOption);
  EXPECT_EQ(plug->mBandThreshold[3], -18.0);
  EXPECT_EQ(plug->mBandActive[3], 2);
  Wheel(*gui, h.x, h.y, -1, Left(true, false, true));
  EXPECT_EQ(plug->mBandThreshold[3], -18.1);
  // Option and Control: the range; with Shift too: nothing.
  Wheel(*gui, h.x, h.y, 1, Left(false, true, true));
  EXPECT_EQ(plug->mBandRange[3], -8.0);
  Wheel(*gui, h.x, h.y, 1, Left(true, true, true));
  EXPECT_EQ(plug->mBandRange[3], -8.0);
  EXPECT_EQ(plug->mBandThreshold[3], -18.1);
}

TEST_F(ScopeGestures, ADoubleClickTogglesABandBackToTheModeItLastHad)
{
  PlaceBand(4, 3000.0, 0.0, 2);
  const Point h = Handle(4);
  DoubleClick(*gui, h.x, h.y);
  EXPECT_EQ(plug->mBandActive[4], 0);
  EXPECT_EQ(plug->mBandLastActive[4], 2);
  EXPECT_EQ(BandValue(4, kFilter_Active), 0.0);
  DoubleClick(*gui, h.x, h.y);
  EXPECT_EQ(plug->mBandActive[4], 2) << "back to Dynamic";

  // A band never on comes on Static; Option does nothing.
  const Point h5 = Handle(5);
  DoubleClick(*gui, h5.x, h5.y, kOption);
  EXPECT_EQ(plug->mBandActive[5], 0);
  DoubleClick(*gui, h5.x, h5.y);
  EXPECT_EQ(plug->mBandActive[5], 1);
}

TEST_F(ScopeGestures, AControlDoubleClickResetsTheBandButItsModeSoloAndSource)
{
  PlaceBand(1, 2500.0, 6.0, 2);
  SetBand(1, kFilter_Type, 2);
  SetBand(1, kFilter_Q, 3.0);
  SetBand(1, kFilter_Ratio, 4.0);
  SetBand(1, kFilter_ExtSC, 2);
  const Point h = Handle(1);
  DoubleClick(*gui, h.x, h.y, kControl);
  for (int field : {kFilter_Type, kFilter_Freq, kFilter_Gain, kFilter_Q, kFilter_Ratio})
  {
    const double def = plug->GetParam(Nubrik::GetBandParamIndex(field, 1))->GetDefault();
    EXPECT_NEAR(BandValue(1, field), def, 1e-9 * std::max(1.0, def)) << field;
  }
  EXPECT_EQ(plug->mBandFreq[1], 150.0);
  EXPECT_EQ(plug->mBandType[1], 1);
  EXPECT_EQ(plug->mBandActive[1], 2);
  EXPECT_EQ(plug->mBandExtSC[1], 2);
}

// ---- Band menu ----

TEST_F(ScopeGestures, BandMenuActions)
{
  PlaceBand(1, 1000.0, 5.0);
  PlaceBand(2, 3000.0, -4.0, 2);

  BandMenu(1, {"Type", "HighShelf"});
  EXPECT_EQ(plug->mBandType[1], 2);
  BandMenu(1, {"Channel", "Side"});
  EXPECT_EQ(plug->mBandSource[1], 4);
  EXPECT_EQ(Value(kShowCurveSide), 1.0) << "the curve buttons follow the bands";
  BandMenu(1, {"Dynamic"});
  EXPECT_EQ(plug->mBandActive[1], 2);
  EXPECT_EQ(plug->mBandLastActive[1], 2);
  BandMenu(1, {"Dynamic"});
  EXPECT_EQ(plug->mBandActive[1], 1);
  BandMenu(1, {"Invert Gain"});
  EXPECT_EQ(plug->mBandGain[1], -5.0);
  EXPECT_EQ(plug->mBandGain[2], -4.0);
  BandMenu(1, {"Invert Gain All"});
  EXPECT_EQ(plug->mBandGain[1], 5.0);
  EXPECT_EQ(plug->mBandGain[2], 4.0);
  BandMenu(1, {"Filter 2"});
  EXPECT_EQ(plug->mBandActive[1], 0);
  EXPECT_EQ(plug->mBandLastActive[1], 1);
  BandMenu(1, {"Filter 2"});
  EXPECT_EQ(plug->mBandActive[1], 1);
  BandMenu(1, {"Reset"});
  EXPECT_EQ(plug->mBandType[1], 1);
  EXPECT_EQ(plug->mBandFreq[1], 150.0);
  EXPECT_EQ(plug->mBandGain[1], 0.0);
  EXPECT_EQ(plug->mBandSource[1], 0);
  EXPECT_EQ(plug->mBandActive[1], 1) << "Reset keeps the mode";
}

TEST_F(ScopeGestures, BandMenuSoloAddsToTheOthers)
{
  PlaceBand(0, 100.0, 0.0);
  PlaceBand(1, 1000.0, 0.0);
  SetBand(0, kFilter_Solo, 1);
  BandMenu(1, {"Solo"});
  EXPECT_EQ(plug->mBandSolo[1], 1);
  EXPECT_EQ(plug->mBandSolo[0], 1) << "the solo button would have turned band 1's off";
  EXPECT_EQ(BandValue(0, kFilter_Solo), 1.0);
  BandMenu(1, {"Solo"});
  EXPECT_EQ(plug->mBandSolo[1], 0);
}

TEST_F(ScopeGestures, BandMenuMoveOutForgetsTheBandsMode)
{
  PlaceBand(3, 1000.0, 3.0, 2);
  BandMenu(3, {"Move Out"});
  EXPECT_EQ(BandValue(3, kFilter_Freq), 20000.0);
  EXPECT_EQ(plug->mBandFreq[3], 20000.0);
  EXPECT_EQ(plug->mBandGain[3], 0.0) << "reset first";
  EXPECT_EQ(plug->mBandActive[3], 0);
  EXPECT_EQ(plug->mBandLastActive[3], 0);
  const Point h = Handle(3);
  DoubleClick(*gui, h.x, h.y);
  EXPECT_EQ(plug->mBandActive[3], 1) << "brought back Static";
}

TEST_F(ScopeGestures, OnlyAPlainRightClickOrAShiftControlClickAppliesTheMenu)
{
  PlaceBand(1, 1000.0, 5.0);
  BandMenu(1, {"Invert Gain"}, Right(true));
  EXPECT_EQ(plug->mBandGain[1], 5.0) << "Shift held: no action";
  BandMenu(1, {"Invert Gain"}, Left(true, true));
  EXPECT_EQ(plug->mBandGain[1], -5.0);
  BandMenu(1, {"Invert Gain"}, CommandLeft());
  EXPECT_EQ(plug->mBandGain[1], 5.0) << "a Command-click is a right click";
  // Other clicks never apply the last choice again.
  const Point h = Handle(1);
  for (IMouseMod mod : {Left(true), Left(false, true), Left(true, false, true), Left()})
  {
    Click(*gui, h.x, h.y, mod);
    EXPECT_EQ(plug->mBandGain[1], 5.0);
  }
  BandMenu(1, {});
  EXPECT_EQ(plug->mBandGain[1], 5.0) << "a dismissed menu does nothing";
}

// ---- The empty plot ----

TEST_F(ScopeGestures, APlainWheelOverAStripZoomsItOverThePlotItDoesNothing)
{
  Set(kFScale, 50.0);
  Wheel(*gui, 500, kPlotB - 10, -2);  // frequency strip
  EXPECT_DOUBLE_EQ(Value(kFScale), 60.0);
  EXPECT_DOUBLE_EQ(plug->mFScale, 60.0);
  Wheel(*gui, 500, 200, -2);  // the middle of the plot
  EXPECT_DOUBLE_EQ(Value(kFScale), 60.0);
  Wheel(*gui, 500, kPlotB - 10, -2, kShift);
  EXPECT_DOUBLE_EQ(Value(kFScale), 60.0) << "with a modifier nothing";

  // The level strip zooms the level scale and, linked, the EQ scale.
  Set(kGScale, 50.0);
  Set(kEQScale, 50.0);
  Wheel(*gui, kPlotL + 10, 200, 1);
  EXPECT_DOUBLE_EQ(Value(kGScale), 45.0);
  EXPECT_DOUBLE_EQ(Value(kEQScale), 45.0);
  EXPECT_DOUBLE_EQ(plug->mScopeView.mGainZoom, 0.45);
  Set(kLinkEQ, 0.0);
  Wheel(*gui, kPlotR - 10, 200, 1);  // the EQ strip alone
  EXPECT_DOUBLE_EQ(Value(kEQScale), 40.0);
  EXPECT_DOUBLE_EQ(Value(kGScale), 45.0);
}

TEST_F(ScopeGestures, OptionClicksOnTheStripsResetTheirViews)
{
  Set(kFScale, 40.0);
  Set(kFOffset, 70.0);
  Set(kGScale, 30.0);
  Set(kEQScale, 20.0);
  Set(kDBOffset, 6.0);
  Click(*gui, 500, 200, kOption);  // the middle: nothing
  EXPECT_DOUBLE_EQ(Value(kFScale), 40.0);
  Click(*gui, 500, kPlotB - 10, kOption);
  EXPECT_DOUBLE_EQ(Value(kFScale), 100.0);
  EXPECT_DOUBLE_EQ(Value(kFOffset), 30.0);
  EXPECT_DOUBLE_EQ(Value(kGScale), 30.0);
  Click(*gui, kPlotL + 10, 200, kOption);  // level strip, linked: both
  EXPECT_DOUBLE_EQ(Value(kGScale), 100.0);
  EXPECT_DOUBLE_EQ(Value(kDBOffset), 0.0);
  EXPECT_DOUBLE_EQ(Value(kEQScale), 100.0);
  EXPECT_EQ(plug->mScopeView.mLevelRange[0], -96.0);
}

TEST_F(ScopeGestures, DragsOnTheStripsPanAndShiftDragsZoom)
{
  Set(kFScale, 50.0);
  Set(kFOffset, 50.0);
  Press(*gui, 500, kPlotB - 10);
  Drag(*gui, 510, kPlotB - 10);
  // kFOffset + (kFScale / -100) x dX.
  EXPECT_DOUBLE_EQ(Value(kFOffset), 45.0);
  Release(*gui, 510, kPlotB - 10);

  Press(*gui, kPlotL + 10, 200);
  Drag(*gui, kPlotL + 10, 204);
  EXPECT_NEAR(Value(kDBOffset), -4.0, 1e-9);
  EXPECT_EQ(plug->mDBOffset, -4.0);
  Release(*gui, kPlotL + 10, 204);

  Set(kGScale, 50.0);
  Press(*gui, kPlotL + 10, 200, kShift);
  Drag(*gui, kPlotL + 10, 230, kShift);  // one step down, whatever the distance
  EXPECT_DOUBLE_EQ(Value(kGScale), 55.0);
  Release(*gui, kPlotL + 10, 230, kShift);
}

// ---- Audition ----

TEST_F(ScopeGestures, AControlPressAuditionsAtTheMouseUntilTheRelease)
{
  const int x = 600, y = 150;
  Move(*gui, x, y);  // a press reads where the mouse last moved to
  Press(*gui, x, y, kControl);
  EXPECT_TRUE(plug->mAudition.mActive);
  EXPECT_EQ(scope->mAuditionActive, 1);
  const double f = FreqAt(x);
  EXPECT_NEAR(plug->mAudition.mFreq, f, 1e-6 * f);
  EXPECT_NEAR(plug->mAudition.mGainDb, GainAt(y), 1e-9);
  // The band-pass w s / (s^2 + w s + 1) at f, w = 0.5005, at the bands' rate.
  const double K = 1.0 / std::tan(kPi * f / plug->mSampleRate);
  EXPECT_NEAR(plug->mAudition.mLeft.K, K, 1e-6 * K);
  EXPECT_NEAR(plug->mAudition.mRight.b0, 0.5005 * K / ((0.5005 + K) * K + 1.0), 1e-12);
  EXPECT_NEAR(plug->mAudition.mLeft.gain, std::pow(10.0, GainAt(y) / 20.0), 1e-9);

  // It follows a Control-drag, above the plot and past its right edge too,
  // up to 22 kHz and 30 dB.
  Drag(*gui, kPlotR + 50, kPlotT - 40, kControl);
  EXPECT_EQ(plug->mAudition.mFreq, 22000.0);
  EXPECT_EQ(plug->mAudition.mGainDb, 30.0);
  Release(*gui, kPlotR + 50, kPlotT - 40, kControl);
  EXPECT_FALSE(plug->mAudition.mActive);
  EXPECT_EQ(scope->mAuditionActive, 0);
}

TEST_F(ScopeGestures, TheAuditionRunsAtTheOversampledRate)
{
  Set(kos_mode, 1.0);
  Move(*gui, 600, 150);
  Press(*gui, 600, 150, kControl);
  const double K = 1.0 / std::tan(kPi * plug->mAudition.mFreq / (2.0 * plug->mSampleRate));
  EXPECT_NEAR(plug->mAudition.mLeft.K, K, 1e-9 * K);
  Release(*gui, 600, 150, kControl);
}

// ---- Mouse-over ----

TEST_F(ScopeGestures, TheStripOfTheBandUnderTheMouseLightsUp)
{
  PlaceBand(2, 1000.0, 0.0);
  const Point h = Handle(2);
  Move(*gui, h.x, h.y);
  for (int b = 0; b < kNumBands; ++b)
    EXPECT_EQ(gui->GetControlValue(plug->Editor().mBandFrameIdx[b]), b == 2 ? 1.0 : 0.0) << b;
  Move(*gui, h.x + 100, h.y + 100);
  for (int b = 0; b < kNumBands; ++b)
    EXPECT_EQ(gui->GetControlValue(plug->Editor().mBandFrameIdx[b]), 0.0) << b;
}

TEST_F(ScopeGestures, APlainClickOnAHandleShowsOnlyItsCurveWhenAskedTo)
{
  PlaceBand(0, 100.0, 0.0);
  PlaceBand(1, 1000.0, 0.0);
  SetBand(1, kFilter_Source, 1);
  Set(kShowOnlySelectedCurve, 1.0);
  const Point h = Handle(1);
  Click(*gui, h.x, h.y);
  EXPECT_EQ(plug->mShowCurveLeft, 1);
  EXPECT_EQ(plug->mShowCurveAll, 0);
  Click(*gui, 500, 200);  // the empty plot: no curve
  EXPECT_EQ(plug->mShowCurveLeft, 0);
  EXPECT_EQ(Value(kShowCurveLeft), 0.0);
}
}  // namespace
