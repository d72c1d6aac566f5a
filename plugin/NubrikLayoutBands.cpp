// The six band strips under the scope and their meters.
#include "plugin/NubrikEditor.h"

#include "editor/EditorBitmaps.h"
#include "editor/IBitmapControlClick1.h"
#include "editor/IBitmapControlExt.h"
#include "editor/IBitmapControlGRMeter.h"
#include "editor/IBitmapControlSlider2.h"
#include "editor/IKnobControlExt.h"
#include "editor/IMyPopupMenu.h"
#include "editor/IParameterButton_ColoredBar.h"
#include "editor/IParameterButton_ColoredBarHz.h"
#include "editor/IParameterButton_ColoredBarStepped.h"
#include "editor/ISwitchControl_Ext.h"
#include "editor/ISwitchControl_ExtActive1.h"
#include "editor/ITextControlClick.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikLayout.h"
#include "plugin/NubrikValueBars.h"

#include <cstdio>

using NubrikLayout::Attach;

namespace
{
// Strips repeat every kStripPitch pixels: band b starts at 67 + 152 × b, so band 2 starts at 371.
// The level and GR meter columns are offset from their own starts with the same pitch.
constexpr int kStripX0 = 67;
constexpr int kStripPitch = 152;
constexpr int kLevelMeterX0 = 141;
constexpr int kGRMeterX0 = 179;
constexpr int kMeterTop = 453;
constexpr int kThresholdSliderTop = 489;  // the strips' 0 dB line
constexpr int kMeterTextTop = 670;
constexpr int kMeterTextW = 30;
constexpr int kMeterTextH = 12;
// The range of every band's gain-reduction meter, -60 to +12 dB.
constexpr double kGRMeterMinDb = -60.0;
constexpr double kGRMeterMaxDb = 12.0;
}  // namespace

// Loads each bitmap and style once, then attaches each band's controls in a fixed order. Their
// indices go into that band's slots of mBandControlIdx. The label is the 1-based band number, so
// band 0 shows "1".
void NubrikEditor::BuildBandStrips(IGraphics* g)
{
  IPlugBase* plug = mHost.EditorPlug();
  using NubrikValueBars::EBar;
  const IBitmap frame = LoadEditorBitmap(g, kImgBandFrame);
  const IBitmap mode = LoadEditorBitmap(g, kImgSimpleKnob);
  const IBitmap solo = LoadEditorBitmap(g, kImgSoloKnob);
  const IBitmap extSC = LoadEditorBitmap(g, kImgExtKnob);
  const IBitmap type = LoadEditorBitmap(g, kImgFilterSelector);
  const IBitmap source = LoadEditorBitmap(g, kImgFilterSource);
  const IText active = NubrikLayout::BandNumberActiveStyle();
  const IText inactive = NubrikLayout::BandNumberInactiveStyle();

  for (int b = 0; b < kNumBands; ++b)
  {
    const int x0 = kStripX0 + kStripPitch * b;
    const auto param = [b](EParams field) { return BandParam(field, b); };
    int* idx = mBandControlIdx[b];
    char label[8];
    std::snprintf(label, sizeof label, "%d", b + 1);

    idx[kBandCtlFrame] = Attach(g, new IBitmapControlExt(plug, x0, 422, &frame, IChannelBlend::kBlendNone));
    // The frame index is also kept apart in mBandFrameIdx.
    mBandFrameIdx[b] = idx[kBandCtlFrame];
    idx[kBandCtlActive] =
        Attach(g,
               new ISwitchControl_ExtActive1(plug, x0 + 1, 420, param(kFilter_Active), &mode, &active, &inactive,
                                             label, IChannelBlend::kBlendNone),
               "Filter off/static/dynamic");
    idx[kBandCtlSolo] =
        Attach(g, new ISwitchControl_Ext(plug, x0 + 32, 426, param(kFilter_Solo), &solo), "Filter solo");
    idx[kBandCtlExtSC] = Attach(g, new IMyPopupMenu(plug, x0 + 48, 426, param(kFilter_ExtSC), &extSC, true, false, false),
                                 "Toggle intern/extern narrow band/full band side chain");
    idx[kBandCtlType] = Attach(g, new IMyPopupMenu(plug, x0, 444, param(kFilter_Type), &type, true, false, false),
                                "Filter type LS/Peak/HS");
    idx[kBandCtlChMode] =
        Attach(g, new IMyPopupMenu(plug, x0 + 8, 473, param(kFilter_Source), &source, true, false, false),
               "Filter channel stereo/left/right/mid/side");

    // Eight value bars run top to bottom, 24 pixels apart from y 492 to 660. Frequency, Q and gain
    // use the first colour; the dynamics use the second.
    const NubrikValueBars::Bar bars[] = {
      {EBar::kHz, x0, 492, param(kFilter_Freq), NubrikLayout::kBandColor1, "Filter frequency"},
      {EBar::kPlain, x0, 516, param(kFilter_Q), NubrikLayout::kBandColor1, "Filter Q"},
      {EBar::kStepped, x0, 540, param(kFilter_Gain), NubrikLayout::kBandColor1, "Filter (static) gain"},
      {EBar::kStepped, x0, 564, param(kFilter_Threshold), NubrikLayout::kBandColor2, "Filter threshold"},
      {EBar::kPlain, x0, 588, param(kFilter_Ratio), NubrikLayout::kBandColor2,
       "Filter ratio (Comp: ratio > 1.0, Expander: ratio < 1.0)"},
      {EBar::kPlain, x0, 612, param(kFilter_Attack), NubrikLayout::kBandColor2, "Filter attack"},
      {EBar::kPlain, x0, 636, param(kFilter_Release), NubrikLayout::kBandColor2, "Filter release"},
      {EBar::kStepped, x0, 660, param(kFilter_MaxGR), NubrikLayout::kBandColor2, "Filter max. gain reduction"},
    };
    // The bars fill consecutive slots from kBandCtlFreq in array order. The slot enum must
    // therefore list frequency, Q, gain, threshold, ratio, attack, release and max gain reduction
    // in this order.
    int slot = kBandCtlFreq;
    for (const NubrikValueBars::Bar& bar : bars)
      idx[slot++] = NubrikValueBars::AttachBar(g, plug, bar);
  }
}

// Attaches each band's level and gain-reduction meters, their markers, the threshold slider, the
// max texts and the meter-mode menu. Commands are spaced three apart per band: band 2's max-input
// text sends kCmdBandMeterReset + 6 and its max-GR text + 7. Bars and markers pass -1 as their
// command.
void NubrikEditor::BuildBandMeters(IGraphics* g)
{
  IPlugBase* plug = mHost.EditorPlug();
  const IBitmap levelStrip = LoadEditorBitmap(g, kImgMeterInActive);
  const IBitmap levelBackground = LoadEditorBitmap(g, kImgMeterInBackground);
  const IBitmap slider = LoadEditorBitmap(g, kImgMeterSlider);
  const IBitmap grStrip = LoadEditorBitmap(g, kImgMeterGRActive);
  // One gain-reduction background per meter mode, three in all, handed to each GR meter as an
  // array of pointers.
  const IBitmap grBackgrounds[IBitmapControlGRMeter::kNumMeterModes] = {
    LoadEditorBitmap(g, kImgMeterGRBackground1), LoadEditorBitmap(g, kImgMeterGRBackground2),
    LoadEditorBitmap(g, kImgMeterGRBackground3)};
  const IBitmap* grBackgroundPtrs[IBitmapControlGRMeter::kNumMeterModes] = {&grBackgrounds[0], &grBackgrounds[1],
                                                                            &grBackgrounds[2]};
  const IText textStyle = NubrikLayout::BandMeterTextStyle();

  for (int b = 0; b < kNumBands; ++b)
  {
    const int xm = kLevelMeterX0 + kStripPitch * b;
    const int xg = kGRMeterX0 + kStripPitch * b;
    const int resetCmd = kCmdBandMeterReset + 3 * b;
    int* idx = mBandControlIdx[b];

    idx[kBandCtlLevelBar] =
        Attach(g, new IBitmapControlClick1(plug, xm, kMeterTop, &levelStrip, -1, &levelBackground, true));
    idx[kBandCtlLevelMarker] =
        Attach(g, new IBitmapControlSlider2(plug, xm, kMeterTop, &levelStrip, -1, NubrikLayout::kMarkerLineColor));
    idx[kBandCtlThresholdSlider] =
        Attach(g,
               new IBitmapControlSlider2(plug, xm, kThresholdSliderTop, &slider, kCmdBandThresholdSlider + 3 * b,
                                         NubrikLayout::kThresholdLineColor),
               "Input meter, mouse drag/wheel to change threshold");
    idx[kBandCtlGRMeter] = Attach(g, new IBitmapControlGRMeter(plug, xg, kMeterTop, &grStrip, -1, grBackgroundPtrs,
                                                                kGRMeterMinDb, kGRMeterMaxDb));
    idx[kBandCtlGRMarker] =
        Attach(g, new IBitmapControlSlider2(plug, xg, kMeterTop, &grStrip, -1, NubrikLayout::kMarkerLineColor));
    idx[kBandCtlMaxInputText] = Attach(
        g,
        new ITextControlClick(plug, IRECT(xm + 1, kMeterTextTop, xm + 1 + kMeterTextW, kMeterTextTop + kMeterTextH),
                              &textStyle, "-inf", resetCmd),
        "Max input, click to reset");
    idx[kBandCtlMaxGRText] = Attach(
        g,
        new ITextControlClick(plug, IRECT(xg + 1, kMeterTextTop, xg + 1 + kMeterTextW, kMeterTextTop + kMeterTextH),
                              &textStyle, "0.0", resetCmd + 1),
        "Max gain reduction, click to reset");
    // The menu sits on the GR meter's own spot and edits the global kGRMeterMode. Every band
    // therefore switches the same parameter.
    idx[kBandCtlGRModeMenu] = Attach(g, new IMyPopupMenu(plug, xg, kMeterTop, kGRMeterMode, &grBackgrounds[0],
                                                          false, true, false),
                                      "Right mouse click for menu");

    // Copies kNumBandMeterSlots consecutive indices starting at kBandCtlLevelBar, so the meter
    // slots must directly follow one another in that order.
    for (int m = 0; m < kNumBandMeterSlots; ++m)
      mBandMeterIdx[b][m] = idx[kBandCtlLevelBar + m];
  }
}
