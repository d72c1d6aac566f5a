// The editor's layout as the plug-in builds it: the control map, the
// rectangles and tooltips, the GUI scales, the large-scope layout and the
// graying of controls that mean nothing.
#include "editor/IBitmapControlExt.h"
#include "editor/IBitmapControlGRMeter.h"
#include "editor/IBitmapControlSlider2.h"
#include "editor/IClickControl.h"
#include "editor/IDragButton.h"
#include "editor/IScope.h"
#include "editor/ISwitchControl_ExtActive1.h"
#include "editor/ITextControlClick.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikParams.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/NubrikLayoutHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Frame sizes at 100 % of the images the tests place (image size / 2, the
// height also divided by the frame count).
constexpr int kZoomW = 16, kZoomH = 16;          // zoomminus.png 32 x 64, 2 frames
constexpr int kValueBarW = 70, kValueBarH = 24;  // simple_parameter.png 140 x 48
constexpr int kBandFrameW = 150;                 // bandframe.png 300 x 1064

// 1 panel, 7 header and scope, 6 x 14 strips, 12 all-bands buttons, 27
// analyser and output controls, 6 x 8 band meters, 10 main meters.
constexpr int kNumControls = 189;
constexpr int kFirstStrip = 8;
constexpr int kFirstAllBands = 92;
constexpr int kLargeScopeSwitch = 130;
constexpr int kFirstBandMeter = 131;
constexpr int kFirstMainMeter = 179;

IRECT Rect(const IControl* c)
{
  return c ? c->GetRECT() : IRECT();
}

std::string Tooltip(const IControl* c)
{
  return c && c->GetTooltip() ? c->GetTooltip() : "";
}

class NubrikLayout : public ::testing::Test
{
protected:
  // A parameter as the host sets it, then a timer tick on the editor's thread.
  void Set(int idx, double value)
  {
    host.Set(idx, value);
    host.plug->OnGUITimer();
  }
  const IScope& Scope() const { return *host.plug->Editor().mScope; }

  NubrikLayoutHost host;
  Nubrik& plug = *host.plug;
};

TEST_F(NubrikLayout, ControlsComeInTableOrderWithTheirIndicesKept)
{
  ASSERT_EQ(host.gui->NControls(), kNumControls);
  EXPECT_EQ(plug.Editor().mBackgroundIdx, 1);
  EXPECT_EQ(plug.Editor().mLargeBackgroundIdx, 2);
  EXPECT_EQ(plug.Editor().mScopeControlIdx, 7);
  EXPECT_EQ(host.Control(7), static_cast<IControl*>(plug.Editor().mScope));
  for (int b = 0; b < kNumBands; ++b)
  {
    EXPECT_EQ(plug.Editor().mBandFrameIdx[b], kFirstStrip + 14 * b);
    for (int k = 0; k < 14; ++k)
      EXPECT_EQ(plug.Editor().mBandControlIdx[b][k], kFirstStrip + 14 * b + k) << b << " " << k;
    for (int m = 0; m < 8; ++m)
      EXPECT_EQ(plug.Editor().mBandControlIdx[b][14 + m], kFirstBandMeter + 8 * b + m) << b << " " << m;
    for (int m = 0; m < 7; ++m)
      EXPECT_EQ(plug.Editor().mBandMeterIdx[b][m], kFirstBandMeter + 8 * b + m) << b << " " << m;
  }
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(plug.Editor().mAllBandsButtonIdx[i], kFirstAllBands + i);
  // Attached EQ out, Freq out, EQ in, Freq in, reset; kept by meaning.
  const int zoom[5] = {125, 127, 126, 128, 129};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(plug.Editor().mZoomButtonIdx[i], zoom[i]) << i;
  EXPECT_EQ(host.Control(kLargeScopeSwitch)->ParamIdx(), kLargeScope);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(plug.Editor().mMainMeterIdx[i], kFirstMainMeter + i);
  EXPECT_EQ(host.Control(kNumControls - 1)->ParamIdx(), kMainChannelMode);
}

TEST_F(NubrikLayout, BandStripsSitOneHundredFiftyTwoPixelsApart)
{
  for (int b = 0; b < kNumBands; ++b)
  {
    const int x0 = 67 + 152 * b;
    const int* idx = plug.Editor().mBandControlIdx[b];
    EXPECT_EQ(Rect(host.Control(idx[kBandCtlFrame])), IRECT(x0, 422, x0 + kBandFrameW, 422 + 266));
    EXPECT_EQ(Rect(host.Control(idx[kBandCtlFreq])), IRECT(x0, 492, x0 + kValueBarW, 492 + kValueBarH));
    EXPECT_EQ(Rect(host.Control(idx[kBandCtlRange])).T, 660);
    // Band b's parameters start at 4 + 13 b.
    EXPECT_EQ(host.Control(idx[kBandCtlActive])->ParamIdx(), 4 + 13 * b);
    EXPECT_EQ(host.Control(idx[kBandCtlExtSC])->ParamIdx(), 16 + 13 * b);
    EXPECT_EQ(host.Control(idx[kBandCtlRange])->ParamIdx(), 14 + 13 * b);
  }
  EXPECT_EQ(Rect(host.Control(plug.Editor().mBandFrameIdx[5])).L, 827);

  auto* active = dynamic_cast<ISwitchControl_ExtActive1*>(host.Control(plug.Editor().mBandControlIdx[2][kBandCtlActive]));
  ASSERT_NE(active, nullptr);
  EXPECT_STREQ(active->GetLabel(), "3");
}

TEST_F(NubrikLayout, BandMetersSendTheirBandsCommands)
{
  const int* meters = plug.Editor().mBandMeterIdx[5];
  auto* slider = dynamic_cast<IBitmapControlSlider2*>(host.Control(meters[kBandMeterThresholdSlider]));
  auto* maxIn = dynamic_cast<ITextControlClick*>(host.Control(meters[kBandMeterMaxInputText]));
  auto* maxGR = dynamic_cast<ITextControlClick*>(host.Control(meters[kBandMeterMaxGRText]));
  ASSERT_TRUE(slider && maxIn && maxGR);
  EXPECT_EQ(slider->GetCommandId(), 157);
  EXPECT_EQ(maxIn->GetCommandId(), 155);
  EXPECT_EQ(maxGR->GetCommandId(), 156);
  // Level bar and threshold slider of band 1; the slider starts on the 0 dB line.
  EXPECT_EQ(Rect(host.Control(plug.Editor().mBandMeterIdx[0][kBandMeterLevelBar])), IRECT(141, 453, 173, 669));
  EXPECT_EQ(Rect(slider).T, 489);
  EXPECT_EQ(Rect(host.Control(plug.Editor().mBandMeterIdx[0][kBandMeterThresholdSlider])), IRECT(141, 489, 173, 669));
  EXPECT_EQ(Rect(maxIn), IRECT(141 + 152 * 5 + 1, 670, 141 + 152 * 5 + 31, 682));
}

TEST_F(NubrikLayout, ButtonsSendTheirCommands)
{
  const int allBands[12] = {125, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139};
  for (int i = 0; i < 12; ++i)
  {
    IControl* c = host.Control(plug.Editor().mAllBandsButtonIdx[i]);
    if (auto* click = dynamic_cast<IClickControl*>(c))
      EXPECT_EQ(click->GetCommandId(), allBands[i]) << i;
    else if (auto* drag = dynamic_cast<IDragButton*>(c))
      EXPECT_EQ(drag->GetCommandId(), allBands[i]) << i;
    else
      ADD_FAILURE() << "all-bands button " << i << " is neither a click nor a drag button";
  }
  const int zoom[5] = {166, 167, 168, 169, 170};
  for (int i = 0; i < 5; ++i)
  {
    auto* click = dynamic_cast<IClickControl*>(host.Control(plug.Editor().mZoomButtonIdx[i]));
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->GetCommandId(), zoom[i]) << i;
  }
}

struct TooltipAt
{
  int x, y;
  const char* text;
};

TEST_F(NubrikLayout, TooltipsAtPoints)
{
  const TooltipAt cases[] = {
    {102, 428, "Filter solo"},
    {100, 500, "Filter frequency"},
    {950, 362, "EQ Zoom Out"},
    {990, 640, "Change release of all filte"},
    {1025, 640, "Set release of filter depending on current frequency"},
    {150, 500, "Input meter, mouse drag/wheel to change threshold"},
    {190, 500, "Right mouse click for menu"},
    {190, 675, "Max gain reduction, click to reset"},
    {985, 355, "Max value, click to reset"},
    {210, 20, "Preset menu"},
    {1000, 30, "Info menu"},
    {105, 62, "Toggle compact/large spectrum view"},
  };
  for (const TooltipAt& c : cases)
    EXPECT_EQ(Tooltip(host.ControlAt(c.x, c.y)), c.text) << c.x << ", " << c.y;
  EXPECT_EQ(Tooltip(host.ControlAt(500, 200)), "");  // the scope has none
}

TEST_F(NubrikLayout, EveryTooltipFitsSeventyNineCharacters)
{
  int withTooltip = 0;
  for (int i = 0; i < host.gui->NControls(); ++i)
  {
    const std::string t = Tooltip(host.Control(i));
    EXPECT_LE(t.size(), 79u) << i;
    withTooltip += t.empty() ? 0 : 1;
  }
  // Every control but the panel, the backgrounds, the scope, the band frames,
  // the meters' bars and markers and the main level bars and markers.
  EXPECT_EQ(withTooltip, kNumControls - 1 - 2 - 1 - 6 - 6 * 4 - 4);
}

struct ScaleCase
{
  int index;
  int w, h;
};

TEST_F(NubrikLayout, EditorSizeFollowsEveryGUIScale)
{
  const ScaleCase cases[] = {{0, 530, 348},   {1, 795, 522},   {2, 1060, 696},  {3, 1325, 870},
                             {4, 1590, 1044}, {5, 1855, 1218}, {6, 2120, 1392}};
  host.OpenAndTick();
  for (const ScaleCase& c : cases)
  {
    Set(kGUIScale, c.index);
    EXPECT_EQ(host.gui->Width(), c.w) << c.index;
    EXPECT_EQ(host.gui->Height(), c.h) << c.index;
    EXPECT_EQ(host.gui->mGUIScaleX, c.w / 1060.0);
  }
}

TEST_F(NubrikLayout, RescaleAtOneAndAHalfMovesScopeAndBars)
{
  host.OpenAndTick();
  Set(kGUIScale, 4);
  EXPECT_EQ(Rect(plug.Editor().mScope), IRECT(147, 81, 1443, 606));
  const IRECT freq = Rect(host.Control(plug.Editor().mBandControlIdx[0][kBandCtlFreq]));
  EXPECT_EQ(freq.L, 100);
  EXPECT_EQ(freq.T, 738);
  // Zoom buttons: their right and bottom edges scale whole, not their sizes.
  EXPECT_EQ(Rect(host.Control(plug.Editor().mZoomButtonIdx[kZoomEQOutButton])),
            IRECT(1420, 535, static_cast<int>((947 + kZoomW) * 1.5), static_cast<int>((357 + kZoomH) * 1.5)));
}

TEST_F(NubrikLayout, AScaleSetWhileTheEditorResizesWaitsForTheNextTick)
{
  // The layout fills the size the editor took: the background covers it,
  // the scope (98, 54, 962, 404) at 100 % sits at the same scale.
  const auto expectLayout = [&](double scale, int w, int h, const IRECT& scope) {
    EXPECT_EQ(host.gui->Width(), w);
    EXPECT_EQ(host.gui->Height(), h);
    EXPECT_EQ(host.gui->mGUIScaleX, scale);
    EXPECT_EQ(Rect(host.Control(plug.Editor().mBackgroundIdx)), IRECT(0, 0, w, h));
    EXPECT_EQ(Rect(plug.Editor().mScope), scope);
  };
  host.OpenAndTick();
  host.Set(kGUIScale, 1);
  // The host's next scale lands while the timer's resize to 75 % is under way.
  host.gui->mOnResize = [&] {
    host.gui->mOnResize = nullptr;
    host.Set(kGUIScale, 0);
  };
  plug.OnGUITimer();
  expectLayout(0.75, 795, 522, IRECT(73, 40, 721, 303));
  plug.OnGUITimer();
  expectLayout(0.5, 530, 348, IRECT(49, 27, 481, 202));
}

TEST_F(NubrikLayout, FirstOpeningRescalesAtTheUnchangedSize)
{
  auto* frame = dynamic_cast<IBitmapControlExt*>(host.Control(plug.Editor().mBandFrameIdx[0]));
  ASSERT_NE(frame, nullptr);
  // Built, the bitmap is as loaded: twice its size on screen.
  EXPECT_EQ(frame->GetBitmap().W, 2 * kBandFrameW);
  plug.OnGUIOpen();
  EXPECT_EQ(host.gui->Width(), 1060);
  EXPECT_EQ(frame->GetBitmap().W, kBandFrameW);
}

TEST_F(NubrikLayout, AScaleChosenBeforeTheFirstOpeningAppliesWhenItOpens)
{
  host.Set(kGUIScale, 4);
  plug.OnGUITimer();  // the editor was never opened: nothing yet
  EXPECT_EQ(host.gui->Width(), 1060);
  plug.OnGUIOpen();
  EXPECT_EQ(host.gui->Width(), 1590);
  EXPECT_EQ(host.gui->Height(), 1044);
  // Later openings leave the size alone.
  host.gui->Resize(1000, 600, true);
  plug.OnGUIOpen();
  plug.OnGUITimer();
  EXPECT_EQ(host.gui->Width(), 1000);
}

TEST_F(NubrikLayout, LargeLayoutHidesTheStripsAndGrowsTheScope)
{
  Set(kLargeScope, 1);
  EXPECT_EQ(Rect(plug.Editor().mScope), IRECT(98, 54, 962, 678));
  EXPECT_EQ(Scope().mPlotRECT, IRECT(106, 59, 954, 673));
  EXPECT_TRUE(host.Control(plug.Editor().mBackgroundIdx)->IsHidden());
  EXPECT_FALSE(host.Control(plug.Editor().mLargeBackgroundIdx)->IsHidden());
  for (int b = 0; b < kNumBands; ++b)
    for (int idx : plug.Editor().mBandControlIdx[b])
      EXPECT_TRUE(host.Control(idx)->IsHidden()) << idx;
  for (int idx : plug.Editor().mAllBandsButtonIdx)
    EXPECT_TRUE(host.Control(idx)->IsHidden()) << idx;
  // Hidden controls take no mouse and show no tooltip: the scope is there now.
  EXPECT_EQ(host.ControlAt(100, 500), static_cast<IControl*>(plug.Editor().mScope));
  EXPECT_EQ(host.ControlAt(990, 640), host.Control(plug.Editor().mLargeBackgroundIdx));
  const int largeY[5] = {631, 649, 667, 667, 667};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Rect(host.Control(plug.Editor().mZoomButtonIdx[i])).T, largeY[i]) << i;
  EXPECT_EQ(Tooltip(host.ControlAt(950, 362 + 274)), "EQ Zoom Out");

  Set(kLargeScope, 0);
  EXPECT_EQ(Rect(plug.Editor().mScope), IRECT(98, 54, 962, 404));
  EXPECT_FALSE(host.Control(plug.Editor().mBackgroundIdx)->IsHidden());
  EXPECT_TRUE(host.Control(plug.Editor().mLargeBackgroundIdx)->IsHidden());
  EXPECT_FALSE(host.Control(plug.Editor().mBandFrameIdx[3])->IsHidden());
  const int compactY[5] = {357, 375, 393, 393, 393};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Rect(host.Control(plug.Editor().mZoomButtonIdx[i])).T, compactY[i]) << i;
}

TEST_F(NubrikLayout, LargeLayoutSurvivesAScaleChange)
{
  host.OpenAndTick();
  Set(kLargeScope, 1);
  Set(kGUIScale, 6);
  EXPECT_EQ(Rect(plug.Editor().mScope), IRECT(196, 108, 1924, 1356));
  const IRECT eqOut = Rect(host.Control(plug.Editor().mZoomButtonIdx[kZoomEQOutButton]));
  EXPECT_EQ(eqOut.L, 1894);
  EXPECT_EQ(eqOut.T, 1262);
  EXPECT_TRUE(host.Control(plug.Editor().mBandFrameIdx[0])->IsHidden());
}

TEST_F(NubrikLayout, LinkEQGraysTheEQRangeBar)
{
  IControl* eqScale = host.ControlOf(kEQScale);
  ASSERT_NE(eqScale, nullptr);
  EXPECT_EQ(Rect(eqScale), IRECT(14, 364, 14 + kValueBarW, 364 + kValueBarH));
  Set(kLinkEQ, 1);
  EXPECT_TRUE(eqScale->IsGrayed());
  EXPECT_NE(host.ControlAt(20, 370), eqScale);  // a grayed control takes no mouse
  Set(kLinkEQ, 0);
  EXPECT_FALSE(eqScale->IsGrayed());
  EXPECT_EQ(host.ControlAt(20, 370), eqScale);
}

TEST_F(NubrikLayout, MainMetersOffGraysBarsMarkersTextsAndModeMenu)
{
  Set(kMainChannelMode, 5);
  const int* idx = plug.Editor().mMainMeterIdx;
  for (int slot : {kMainMeterInputBar, kMainMeterInputMarker, kMainMeterInputMaxText, kMainMeterOutputBar,
                   kMainMeterOutputMarker, kMainMeterOutputMaxText})
    EXPECT_TRUE(host.Control(idx[slot])->IsGrayed()) << slot;
  EXPECT_FALSE(host.Control(idx[kMainMeterInputOverLed])->IsGrayed());
  EXPECT_FALSE(host.Control(idx[kMainMeterOutputOverLed])->IsGrayed());
  EXPECT_TRUE(host.Control(kNumControls - 2)->IsGrayed());  // meter mode
  Set(kMainChannelMode, 0);
  EXPECT_FALSE(host.Control(idx[kMainMeterOutputMaxText])->IsGrayed());
  EXPECT_FALSE(host.Control(kNumControls - 2)->IsGrayed());
}

TEST_F(NubrikLayout, ParameterControlsShowTheParametersAfterBuilding)
{
  // Band 1's type is a low shelf (0 of 3), band 6's a high shelf.
  EXPECT_EQ(host.Control(plug.Editor().mBandControlIdx[0][kBandCtlType])->GetValue(), 0.0);
  EXPECT_EQ(host.Control(plug.Editor().mBandControlIdx[5][kBandCtlType])->GetValue(), 1.0);
  EXPECT_EQ(host.Control(kLargeScopeSwitch)->GetValue(), 0.0);
}
TEST_F(NubrikLayout, GainReductionMetersTakeTheMeterMode)
{
  for (int mode : {2, 1, 0})
  {
    Set(kGRMeterMode, mode);
    for (int b = 0; b < kNumBands; ++b)
    {
      auto* meter = dynamic_cast<IBitmapControlGRMeter*>(host.Control(plug.Editor().mBandControlIdx[b][kBandCtlGRMeter]));
      ASSERT_NE(meter, nullptr);
      EXPECT_EQ(meter->GetMeterMode(), mode) << b;
    }
  }
}

TEST_F(NubrikLayout, TooltipsGoAndComeBackWhileMouseOverStays)
{
  EXPECT_TRUE(host.gui->mEnableTooltips);
  EXPECT_TRUE(host.gui->mHandleMouseOver);
  Set(kToggleTooltips, 0);
  EXPECT_FALSE(host.gui->mEnableTooltips);
  EXPECT_TRUE(host.gui->mHandleMouseOver);
  Set(kToggleTooltips, 1);
  EXPECT_TRUE(host.gui->mEnableTooltips);
}
TEST_F(NubrikLayout, APressOnTheThresholdSliderSetsTheThresholdAndMakesTheBandDynamic)
{
  host.OpenAndTick();  // the slider measures its drawn (scaled) height
  host.Set(kFilter_Active, 1);  // band 1 Static
  for (int k : {30, 45, 0, 179})
  {
    GuiEvents::Click(*host.gui, 150, 489 + k);
    EXPECT_NEAR(plug.mBandThreshold[0], -k / 3.0, 0.05) << k;
    EXPECT_EQ(plug.mBandActive[0], 2) << k;
  }
  // Above the slider lies the level bar's marker: the threshold stays.
  GuiEvents::Click(*host.gui, 150, 480);
  EXPECT_NEAR(plug.mBandThreshold[0], -179 / 3.0, 0.05);
}
}  // namespace
