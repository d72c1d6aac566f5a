#pragma once

#include "gui/IBitmap.h"

class IGraphics;

// The editor's images: resource id, file (under kEditorImageFolder) and frame
// count. Every image holds its frames stacked vertically and is drawn at a
// resolution of 2.0, so an image of w x h pixels with n frames is a control
// of w / 2 by h / (2 n) editor pixels at 100 %. Every image is required.

// Resource ids, the keys of the editor's bitmap caches.
enum EEditorBitmap
{
  kImgBackground = 101,           // compact-layout background
  kImgBackgroundLarge = 102,      // large-scope background
  kImgSelectorOS = 103,           // oversampling drop-down
  kImgSimpleKnob = 107,           // band mode switch (Off, Static, Dynamic)
  kImgSimpleParameter = 108,      // background of every value bar
  kImgFilterSelector = 109,       // band filter-type drop-down
  kImgFilterSource = 111,         // analyser-mode and band channel-mode drop-downs
  kImgThresholdSet = 113,         // all-bands click buttons
  kImgThresholdChange = 114,      // all-bands drag buttons
  kImgMeterInActive = 115,        // level strip of the band and main level bars
  kImgMeterInBackground = 116,    // background of the band level bars
  kImgMeterGRActive = 117,        // gain-reduction strip
  kImgMeterGRBackground1 = 118,   // gain-reduction background, mode 0 (12 dB)
  kImgMeterSlider = 119,          // band threshold slider (sizes it only)
  kImgScopeAB = 120,              // bypass switch
  kImgScopeReset = 121,           // analyser reset button
  kImgScopeFreeze = 122,          // analyser freeze switch
  kImgSoloKnob = 128,             // band solo switch
  kImgExtKnob = 129,              // band detector-source drop-down
  kImgButtonPresets = 132,        // preset bar: preset button
  kImgButtonPrevious = 133,       // preset bar: previous arrow
  kImgButtonNext = 134,           // preset bar: next arrow
  kImgLinkEQ = 135,               // Link EQ switch
  kImgSetupButton = 136,          // analyser options menu button
  kImgShowCurveAll = 140,         // stereo curve switch
  kImgShowCurveLeft = 141,
  kImgShowCurveRight = 142,
  kImgShowCurveMid = 143,
  kImgShowCurveSide = 144,
  kImgResizeButton = 145,         // compact/large scope switch
  kImgBandFrame = 146,            // band frame
  kImgMeterGRBackground2 = 148,   // gain-reduction background, mode 1 (6 dB)
  kImgMeterGRBackground3 = 149,   // gain-reduction background, mode 2 (3 dB)
  kImgMasterMeterMode = 150,      // main meter-mode drop-down
  kImgPeakLED = 151,              // main over LEDs
  kImgMasterChannelMode = 152,    // main meter-channel drop-down
  kImgMainMeterInBackground = 153,   // background of the main input level bar
  kImgMainMeterOutBackground = 154,  // background of the main output level bar
  kImgPelvo = 155,                // loudness-matching drop-down
  kImgScopeMonitor = 156,         // delta monitor switch
  kImgZoomMinus = 157,            // zoom-out buttons; sizes all five zoom buttons
  kImgZoomPlus = 158,             // zoom-in buttons
  kImgZoomReset = 159             // view reset button
};

struct EditorBitmapInfo
{
  int mId;
  const char* mFile;  // base name, as it lies among the bundle's resources
  int mFrames;
};

// Prefix of every image name the editor asks the loader for.
inline constexpr const char* kEditorImageFolder = "resources/img/";
// Resolution of the images relative to editor pixels.
inline constexpr double kEditorBitmapScale = 2.0;

inline constexpr int kNumEditorBitmaps = 43;
extern const EditorBitmapInfo kEditorBitmaps[kNumEditorBitmaps];

// The entry of a resource id; null for an id the editor does not use.
const EditorBitmapInfo* FindEditorBitmap(int id);

// Loads the image of an id of the table (kEditorImageFolder + file, its
// frame count) through the editor's cache; an empty handle for an id the
// editor does not use.
IBitmap LoadEditorBitmap(IGraphics* graphics, int id);
