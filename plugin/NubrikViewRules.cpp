/*
 * Turns the view record's zoom and offset values into the ranges and grid steps the scope draws.
 * Frequencies are worked in decades, levels and gains in dB around fixed centres. Each Set
 * function stores one value and recomputes the ranges that depend on it, and SetEQZoom also
 * recomputes the grid steps.
 */
#include "plugin/NubrikViewRules.h"

#include <algorithm>
#include <cmath>

namespace NubrikViewRules
{
Range ViewFreqRange(double freqScale, double freqOffset)
{
  using V = NubrikScopeView;
  // The full width is log10(30000/10), about 3.48 decades. freqScale 0 shows one octave and 1
  // spans the whole range whatever the offset. freqOffset places the span within what is left, and
  // both ends are floored.
  const double full = std::log10(V::kFreqMax / V::kFreqMin);
  const double span = V::kMinViewDecades + (full - V::kMinViewDecades) * freqScale;
  const double offset = (full - span) * freqOffset;
  const double base = std::log10(V::kFreqMin);
  return {std::floor(std::pow(10.0, base + offset)), std::floor(std::pow(10.0, base + offset + span))};
}

Range LevelRange(double gainZoom, double dbOffset)
{
  using V = NubrikScopeView;
  const double h = V::kLevelHalf;
  // The half range is gainZoom times 48 dB, never under 3 dB. Zoom 1 gives -96..0 and zoom 0.5
  // gives -72..-24, each shifted by dbOffset.
  const double half = std::max(std::max(gainZoom, V::kMinHalfRange / h) * h, V::kMinHalfRange);
  return {V::kLevelCentre - half + dbOffset, V::kLevelCentre + half + dbOffset};
}

Range EQRange(double eqZoom)
{
  using V = NubrikScopeView;
  const double h = V::kGainHalf;
  const double f = std::max(eqZoom, V::kMinHalfRange / h);
  // The half range is 48f with the centre pulled down by 12f, so lo is -60f and hi is 36f, with f
  // at least 3/48. Zoom 1 gives -60..36 and zoom 0.5 gives -30..18.
  return {V::kGainCentre - h * f - V::kGainShift * f, V::kGainCentre + h * f - V::kGainShift * f};
}

void GainSteps(double eqZoom, double out[4])
{
  double minor = 12.0, major = 24.0, label = 12.0;
  if (eqZoom < 0.15)
    minor = 1.0, major = 3.0, label = 1.0;
  else if (eqZoom < 0.45)
    minor = 3.0, major = 6.0, label = 3.0;
  else if (eqZoom < 0.8)
    minor = 6.0, major = 12.0, label = 6.0;
  out[0] = 1.0;
  out[1] = minor;
  out[2] = major;
  out[3] = label;
}

void ApplyViewRange(NubrikScopeView& v)
{
  const Range r = ViewFreqRange(v.mFreqScale, v.mFreqOffset);
  v.mViewFreqMin = r.lo;
  v.mViewFreqMax = r.hi;
}

void ApplyRanges(NubrikScopeView& v)
{
  const Range level = LevelRange(v.mGainZoom, v.mDbOffset);
  v.mLevelRange[0] = level.lo;
  v.mLevelRange[1] = level.hi;
  const Range gain = EQRange(v.mEQZoom);
  v.mGainRange[0] = gain.lo;
  v.mGainRange[1] = gain.hi;
}

void SetGainZoom(NubrikScopeView& v, double zoom)
{
  v.mGainZoom = zoom;
  ApplyRanges(v);
}

void SetEQZoom(NubrikScopeView& v, double zoom)
{
  v.mEQZoom = zoom;
  GainSteps(zoom, v.mGainSteps);
  ApplyRanges(v);
}

void SetDbOffset(NubrikScopeView& v, double dbOffsetMirror)
{
  v.mDbOffset = -dbOffsetMirror;
  ApplyRanges(v);
}
}  // namespace NubrikViewRules
