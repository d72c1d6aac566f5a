#pragma once

#include "plugin/NubrikParams.h"

// The scope's display settings the handler hands on one by one, in the
// order of NubrikEditorMirrors::display.
enum EScopeDisplay
{
  kScopeShowPre,
  kScopeShowSideChain,
  kScopeShowPost,
  kScopeDeltaMode,
  kScopeShowGrid,
  kScopeShowPreFilterCurves,
  kScopeShowMusicalNote,
  kScopeCheatSheet,
  kScopeCurveKind,
  kScopeFrequencyTracking,
  kScopeSpectrogramMode,
  kScopePredictivePost,
  kNumScopeDisplays
};

// The mirrors the editor shows besides the bands and the view, taken
// together under the plug-in mutex.
struct NubrikEditorMirrors
{
  // The scope's settings.
  int filtersOn = 1;  // kAB
  int analyzerMode = 0;
  int display[kNumScopeDisplays] = {};
  bool showMaxCurve = false;
  bool showSmoothedCurve = true;
  bool showAverageCurve = false;
  int showCurve[5] = {};  // kShowCurveAll .. kShowCurveSide
  double sampleRate = 44100.0;
  // The layout's.
  int largeScope = 0;
  int linkEQ = 1;
  int mainChannelMode = 0;
  int grMeterMode = 0;
};
