#pragma once

// What the scope shows of the frequency and level axes, kept by the plug-in
// and handed to the scope whole. The rules below are plain functions of the
// plug-in's values so that they hold with or without an editor.
struct NubrikScopeView
{
  static constexpr double kFreqMin = 10.0;
  static constexpr double kFreqMax = 30000.0;
  // One octave in decades: the narrowest view.
  static constexpr double kMinViewDecades = 0.3010299956639812;
  static constexpr double kLevelCentre = -48.0;
  static constexpr double kLevelHalf = 48.0;
  static constexpr double kGainCentre = 0.0;
  static constexpr double kGainHalf = 48.0;
  static constexpr double kMinHalfRange = 3.0;
  static constexpr double kGainShift = 12.0;

  double mFreqScale = 1.0;   // kFScale / 100
  double mFreqOffset = 0.3;  // kFOffset / 100
  double mViewFreqMin = kFreqMin;
  double mViewFreqMax = kFreqMax;
  double mGainZoom = 1.0;  // kGScale / 100
  double mEQZoom = 1.0;
  double mGainSteps[4] = {1.0, 12.0, 24.0, 12.0};
  double mLevelRange[2] = {-96.0, 0.0};
  double mGainRange[2] = {-60.0, 36.0};
  double mDbOffset = 0.0;  // minus the kDBOffset mirror
  double mSlope = 0.0;
};

namespace NubrikViewRules
{
struct Range
{
  double lo;
  double hi;
};

// Visible frequency range for a scale and an offset (both 0..1).
Range ViewFreqRange(double freqScale, double freqOffset);
// Analyser level range for a gain zoom and a dB offset added to it.
Range LevelRange(double gainZoom, double dbOffset);
// EQ gain range for an EQ zoom.
Range EQRange(double eqZoom);
// 1, minor grid step, major grid step, label step (dB) for an EQ zoom.
void GainSteps(double eqZoom, double out[4]);

// The same rules applied to a view record.
void ApplyViewRange(NubrikScopeView& v);
void ApplyRanges(NubrikScopeView& v);
void SetGainZoom(NubrikScopeView& v, double zoom);
void SetEQZoom(NubrikScopeView& v, double zoom);
void SetDbOffset(NubrikScopeView& v, double dbOffsetMirror);
}  // namespace NubrikViewRules
