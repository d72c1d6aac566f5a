// The controls around the scope: the all-bands column, the analyser and
// output controls, the zoom buttons and the main meters.
#include "plugin/NubrikEditor.h"

#include "editor/EditorBitmaps.h"
#include "editor/IAnalyzerMenu.h"
#include "editor/IBitmapControlClick1.h"
#include "editor/IBitmapControlSlider2.h"
#include "editor/IClickControl.h"
#include "editor/IDragButton.h"
#include "editor/IMyPopupMenu.h"
#include "editor/ISwitchControl_Ext.h"
#include "editor/ITextControlClick.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikAnalyzerMenuItems.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikLayout.h"
#include "plugin/NubrikValueBars.h"

using NubrikLayout::Attach;

namespace
{
// A drag entry becomes an IDragButton with the change image; otherwise it is an IClickControl with
// the set image. Each sends its command.
struct AllBandsButton
{
  bool drag;  // an IDragButton, else an IClickControl
  int x;
  int y;
  int command;
  const char* tooltip;
};

// In the order of mAllBandsButtonIdx.
const AllBandsButton kAllBandsButtons[kNumAllBandsButtons] = {
  {false, 1021, 420, kCmdToggleAllBandsMode, "Toggle all filter static/dynamic; shift off/dynamic"},
  {true, 987, 492, kCmdAllBandsFreq, "Change frequency of all filter"},
  {true, 987, 516, kCmdAllBandsQ, "Change Q of all filter"},
  {true, 987, 540, kCmdAllBandsGain, "Change gain of all filter"},
  {true, 987, 564, kCmdAllBandsThreshold, "Change threshold of all filter"},
  {false, 1021, 564, kCmdThresholdFromLevel, "Set threshold of all filter depending on max. level"},
  {true, 987, 588, kCmdAllBandsRatio, "Change ratio of all filter"},
  {true, 987, 612, kCmdAllBandsAttack, "Change attack of all filter"},
  {false, 1021, 612, kCmdAttackFromFreq, "Set attack of filter depending on current frequency"},
  {true, 987, 636, kCmdAllBandsRelease, "Change release of all filte"},
  {false, 1021, 636, kCmdReleaseFromFreq, "Set release of filter depending on current frequency"},
  {true, 987, 660, kCmdAllBandsRange, "Change max. gain reduction of all filter"},
};

// image is an editor bitmap id, loaded by AttachSwitch on each call.
struct Switch
{
  int x;
  int y;
  int paramIdx;
  int image;
  const char* tooltip;
};

// slot keeps the stored index apart from attaching order, so the table can be attached in any
// order.
struct ZoomButton
{
  int slot;  // in mZoomButtonIdx
  int x;
  int y;
  int command;
  int image;
  const char* tooltip;
};

// In attaching order.
const ZoomButton kZoomButtons[kNumZoomButtons] = {
  {kZoomEQOutButton, 947, 357, kCmdEQZoomOut, kImgZoomMinus, "EQ Zoom Out"},
  {kZoomFreqOutButton, 911, 393, kCmdFreqZoomOut, kImgZoomMinus, "Freq. Zoom Out"},
  {kZoomEQInButton, 947, 375, kCmdEQZoomIn, kImgZoomPlus, "EQ Zoom In"},
  {kZoomFreqInButton, 929, 393, kCmdFreqZoomIn, kImgZoomPlus, "Freq. Zoom In"},
  {kZoomViewResetButton, 947, 393, kCmdViewReset, kImgZoomReset, "View reset"},
};

int AttachSwitch(IGraphics* g, IPlugBase* plug, const Switch& s)
{
  const IBitmap bmp = LoadEditorBitmap(g, s.image);
  return Attach(g, new ISwitchControl_Ext(plug, s.x, s.y, s.paramIdx, &bmp), s.tooltip);
}

// Every side bar uses kSideColor; band strips build their bars directly with band colours.
int AttachBar(IGraphics* g, IPlugBase* plug, NubrikValueBars::EBar kind, int x, int y, int paramIdx,
              const char* tooltip)
{
  return NubrikValueBars::AttachBar(g, plug, {kind, x, y, paramIdx, NubrikLayout::kSideColor, tooltip});
}
}  // namespace

// Loads the two bitmaps once. Each index is stored by table position, so mAllBandsButtonIdx
// follows kAllBandsButtons' order.
void NubrikEditor::BuildAllBandsColumn(IGraphics* g)
{
  IPlugBase* plug = mHost.EditorPlug();
  const IBitmap click = LoadEditorBitmap(g, kImgThresholdSet);
  const IBitmap drag = LoadEditorBitmap(g, kImgThresholdChange);
  for (int i = 0; i < kNumAllBandsButtons; ++i)
  {
    const AllBandsButton& b = kAllBandsButtons[i];
    IControl* c = b.drag ? static_cast<IControl*>(new IDragButton(plug, b.x, b.y, &drag, b.command,
                                                                  IChannelBlend::kBlendNone))
                         : new IClickControl(plug, b.x, b.y, b.command, &click);
    mAllBandsButtonIdx[i] = Attach(g, c, b.tooltip);
  }
}

// Attaches the view, analyzer, output and mix controls. Only the zoom buttons' indices are kept;
// the others are not stored.
void NubrikEditor::BuildSideControls(IGraphics* g)
{
  IPlugBase* plug = mHost.EditorPlug();
  using NubrikValueBars::EBar;
  AttachBar(g, plug, EBar::kPlain, 14, 116, kFScale, "Spectrum/EQ frequency range scale");
  AttachBar(g, plug, EBar::kPlain, 14, 156, kFOffset, "Spectrum/EQ frequency range offset");
  AttachBar(g, plug, EBar::kPlain, 14, 220, kGScale, "Spectrum/EQ magnitude range scale");
  AttachBar(g, plug, EBar::kStepped, 14, 260, kDBOffset, "Spectrum/EQ magnitude range offset");
  AttachBar(g, plug, EBar::kStepped, 14, 300, kSlope, "Spectrum-display slope");
  AttachSwitch(g, plug, {60, 346, kLinkEQ, kImgLinkEQ, "Links EQ and spectrum magnitude range"});
  AttachBar(g, plug, EBar::kPlain, 14, 364, kEQScale, "EQ magnitude range scale");
  AttachSwitch(g, plug, {574, 27, kHold, kImgScopeFreeze, "Spectrum analyzer freeze"});
  AttachSwitch(g, plug, {574, 7, kAB, kImgScopeAB, "Bypass filter"});

  // bmp is reused and loaded again before each control that needs a new image.
  IBitmap bmp = LoadEditorBitmap(g, kImgScopeReset);
  Attach(g, new IClickControl(plug, 630, 7, kCmdResetAnalyzer, &bmp), "Spectrum analyzer reset");
  bmp = LoadEditorBitmap(g, kImgPelvo);
  Attach(g, new IMyPopupMenu(plug, 645, 27, kLoudnessMatchMode, &bmp, true, false, false),
         "Pelvo Lite perceptual loudness matching: off/fast/slow");
  AttachSwitch(g, plug, {686, 7, kMonitor, kImgScopeMonitor, "Toggle Delta Monitor Mode"});

  AttachBar(g, plug, EBar::kPlain, 14, 60, kAnalyzerSpeed, "Spectrum analyzer update speed");
  AttachBar(g, plug, EBar::kStepped, 980, 377, kOutputGain, "Output Volume");
  AttachBar(g, plug, EBar::kPlain, 980, 65, kMix, "Mix input with processed signal");

  // Curve switches sit 16 pixels apart, from All to Side, the same order as the curve parameters.
  const Switch curves[] = {
    {482, 24, kShowCurveAll, kImgShowCurveAll, "Stereo spectrum response curve"},
    {498, 24, kShowCurveLeft, kImgShowCurveLeft, "Left spectrum response curve"},
    {514, 24, kShowCurveRight, kImgShowCurveRight, "Right spectrum response curve"},
    {530, 24, kShowCurveMid, kImgShowCurveMid, "Mid spectrum response curve"},
    {546, 24, kShowCurveSide, kImgShowCurveSide, "Side spectrum response curve"},
  };
  for (const Switch& s : curves)
    AttachSwitch(g, plug, s);

  bmp = LoadEditorBitmap(g, kImgSetupButton);
  // The menu's items are added before it is attached.
  auto* menu = new IAnalyzerMenu(plug, 943, 59, &bmp);
  AddNubrikAnalyzerMenuItems(menu);
  Attach(g, menu, "Analyzer options menu");

  for (const ZoomButton& z : kZoomButtons)
  {
    bmp = LoadEditorBitmap(g, z.image);
    mZoomButtonIdx[z.slot] = Attach(g, new IClickControl(plug, z.x, z.y, z.command, &bmp), z.tooltip);
  }

  AttachSwitch(g, plug, {101, 59, kLargeScope, kImgResizeButton, "Toggle compact/large spectrum view"});
}

// Builds both main meter columns from one loop over two sides. Each side attaches a bar, a marker,
// a max text and an over LED, with commands barCommand to barCommand + 3. Input uses
// kCmdResetMainMeters - 2 through + 1, and output uses + 2 through + 5.
void NubrikEditor::BuildMainMeters(IGraphics* g)
{
  IPlugBase* plug = mHost.EditorPlug();
  struct Side
  {
    int barX;
    int textL;
    int image;  // the level bar's background
    int barCommand;
  };
  // Bar, marker, max text and over LED send four commands in a row, 158 to
  // 161 on the input side and 162 to 165 on the output side; the texts' and
  // the LEDs' reset the meters.
  const Side sides[2] = {{978, 980, kImgMainMeterInBackground, kCmdResetMainMeters - 2},
                         {1018, 1018, kImgMainMeterOutBackground, kCmdResetMainMeters + 2}};
  const IBitmap strip = LoadEditorBitmap(g, kImgMeterInActive);
  const IBitmap led = LoadEditorBitmap(g, kImgPeakLED);
  const IText textStyle = NubrikLayout::MainMeterTextStyle();

  for (int s = 0; s < 2; ++s)
  {
    const Side& side = sides[s];
    // Each side writes its four indices through the input slot names, counted from its own base in
    // mMainMeterIdx.
    int* idx = mMainMeterIdx + (s == 0 ? kMainMeterInputBar : kMainMeterOutputBar);
    const IBitmap background = LoadEditorBitmap(g, side.image);
    idx[kMainMeterInputBar] =
        Attach(g, new IBitmapControlClick1(plug, side.barX, 132, &strip, side.barCommand, &background, true));
    idx[kMainMeterInputMarker] = Attach(
        g, new IBitmapControlSlider2(plug, side.barX, 132, &strip, side.barCommand + 1, NubrikLayout::kMarkerLineColor));
    idx[kMainMeterInputMaxText] =
        Attach(g,
               new ITextControlClick(plug, IRECT(side.textL, 348, side.textL + 30, 364), &textStyle, "-inf",
                                     side.barCommand + 2),
               "Max value, click to reset");
    idx[kMainMeterInputOverLed] =
        Attach(g, new IClickControl(plug, side.barX, 150, side.barCommand + 3, &led), "Over LED, click to reset");
  }

  // Both menus edit global parameters that OnGlobalParamChange applies to the meters.
  IBitmap bmp = LoadEditorBitmap(g, kImgMasterMeterMode);
  Attach(g, new IMyPopupMenu(plug, 992, 130, kMainMeterMode, &bmp, true, false, false), "Meter modes: Peak/RMS/EBU/VU");
  bmp = LoadEditorBitmap(g, kImgMasterChannelMode);
  Attach(g, new IMyPopupMenu(plug, 986, 110, kMainChannelMode, &bmp, true, false, false),
         "Meter Channels: IN/OUT, IN L/R, OUT L/R, IN M/S, OUT M/S");
}
