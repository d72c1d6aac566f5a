/*
 * Holds the editor's image table, one entry per resource id with its file base name and frame
 * count, and looks entries up by id. LoadEditorBitmap finds the entry, puts kEditorImageFolder in
 * front of the file name and hands the name, id and frame count to the editor's loader, so the id
 * also serves as the cache key. Lookup is a linear scan in table order, so if an id were listed
 * twice, only its first entry would ever be found.
 */
#include "editor/EditorBitmaps.h"

#include "gui/IGraphics.h"

#include <string>

// In the order the layout loads them.
const EditorBitmapInfo kEditorBitmaps[kNumEditorBitmaps] = {
  {kImgBackground, "background.png", 1},
  {kImgBackgroundLarge, "background1.png", 1},
  {kImgButtonPresets, "button_presets.png", 2},
  {kImgButtonPrevious, "button_previous.png", 2},
  {kImgButtonNext, "button_next.png", 2},
  {kImgSelectorOS, "selector_os.png", 3},
  {kImgFilterSource, "filter_source.png", 5},
  {kImgBandFrame, "bandframe.png", 2},
  {kImgSimpleKnob, "simple_knob.png", 3},
  {kImgSoloKnob, "solo_knob.png", 2},
  {kImgExtKnob, "ext_knob.png", 4},
  {kImgFilterSelector, "filter_selector.png", 3},
  {kImgSimpleParameter, "simple_parameter.png", 1},
  {kImgThresholdSet, "knob_threshold_set.png", 2},
  {kImgThresholdChange, "knob_threshold_change.png", 2},
  {kImgLinkEQ, "linkEQ.png", 2},
  {kImgScopeFreeze, "scope_button_freeze.png", 2},
  {kImgScopeAB, "scope_button_ab.png", 2},
  {kImgScopeReset, "scope_button_reset.png", 2},
  {kImgPelvo, "pelvo.png", 3},
  {kImgScopeMonitor, "scope_button_monitor.png", 2},
  {kImgShowCurveAll, "showcurveall.png", 2},
  {kImgShowCurveLeft, "showcurveleft.png", 2},
  {kImgShowCurveRight, "showcurveright.png", 2},
  {kImgShowCurveMid, "showcurvemid.png", 2},
  {kImgShowCurveSide, "showcurveside.png", 2},
  {kImgSetupButton, "setup_button.png", 2},
  {kImgZoomMinus, "zoomminus.png", 2},
  {kImgZoomPlus, "zoomplus.png", 2},
  {kImgZoomReset, "zoomreset.png", 2},
  {kImgResizeButton, "resize_button.png", 2},
  {kImgMeterInActive, "meter1_in_a.png", 1},
  {kImgMeterInBackground, "meter1_in_n.png", 1},
  {kImgMeterGRActive, "meter1_gr_a1.png", 1},
  {kImgMeterGRBackground1, "meter1_gr_n1.png", 1},
  {kImgMeterGRBackground2, "meter1_gr_n2.png", 1},
  {kImgMeterGRBackground3, "meter1_gr_n3.png", 1},
  // The two misspelt names are the files' real names.
  {kImgMeterSlider, "meter1_silder.png", 1},
  {kImgMainMeterInBackground, "meter2_in_n.png", 1},
  {kImgMainMeterOutBackground, "meter2_gr_n1.png", 1},
  {kImgPeakLED, "peak_LED.png", 11},
  {kImgMasterMeterMode, "mastermetermode.png", 5},
  {kImgMasterChannelMode, "mastermetechannelrmode.png", 6},
};

// Scans all 43 entries in table order and returns a pointer into the static table, which lives as
// long as the program, or null when no entry has the id.
const EditorBitmapInfo* FindEditorBitmap(int id)
{
  for (const EditorBitmapInfo& info : kEditorBitmaps)
    if (info.mId == id)
      return &info;
  return nullptr;
}

IBitmap LoadEditorBitmap(IGraphics* graphics, int id)
{
  const EditorBitmapInfo* info = FindEditorBitmap(id);
  // Without an editor, or for an id missing from the table, the result is a default-constructed
  // handle and nothing is loaded.
  if (!graphics || !info)
    return IBitmap();
  // Example: kImgPeakLED builds "resources/img/peak_LED.png" and loads it with 11 frames.
  const std::string name = std::string(kEditorImageFolder) + info->mFile;
  return graphics->LoadIBitmap(id, name.c_str(), info->mFrames);
}
