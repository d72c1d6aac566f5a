/*
 * Keeps the scope's derived geometry in order: placement sets the plot and strips, zoom sets the
 * scale steps and ranges, and both end by rebuilding the band handle rectangles from the current
 * axes. Text metrics go first, as handle size comes from them. Other threads mark the geometry
 * stale, and the main thread rebuilds it in ApplyStaleGeometry.
 */
#include "editor/ScopeModel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

ScopeModel::ScopeModel(const IRECT& rect, int commandId, double freqMin, double freqMax, double sampleRate)
    : mFreqMin(freqMin),
      mFreqMax(freqMax),
      mSampleRate(sampleRate),
      mViewFreqMin(freqMin),
      mViewFreqMax(freqMax),
      mFullDecades(std::log10(freqMax) - std::log10(freqMin)),
      mCommandId(commandId)
{
  FillScopeColors(mColors);
  PlaceInRect(rect, 1.0, 1.0);
  UpdateTextMetrics(1.0, 1.0, ScopeTextMeasure());
  BuildFrequencyGrid(mGridFreqs, mGridLabels);
}

void ScopeModel::PlaceInRect(const IRECT& rect, double sx, double sy)
{
  // Insets 8 by 5 pixels, scaled (sx 1.5 gives 12). The strips stay kScaleStripW wide and overlap
  // at the bottom corners, where StripTest favours the frequency strip.
  const int dx = static_cast<int>(8.0 * sx);
  const int dy = static_cast<int>(5.0 * sy);
  mPlotRECT = IRECT(rect.L + dx, rect.T + dy, rect.R - dx, rect.B - dy);
  mPlotH = mPlotRECT.H();
  mPlotW = mPlotRECT.W();
  const IRECT& p = mPlotRECT;
  mLeftScaleRECT = IRECT(p.L, p.T, p.L + kScaleStripW, p.B);
  mRightScaleRECT = IRECT(p.R - kScaleStripW, p.T, p.R, p.B);
  mFreqScaleRECT = IRECT(p.L, p.B - kScaleStripW, p.R, p.B);
  UpdateHandleRects();
}

void ScopeModel::UpdateTextMetrics(double sx, double sy, const ScopeTextMeasure& measure)
{
  mMetrics.Update(sx, sy, measure);
}

void ScopeModel::Rescale(const IRECT& rect, double sx, double sy, const ScopeTextMeasure& measure)
{
  // Metrics go first: PlaceInRect ends in UpdateHandleRects, which sizes handles from mMetrics.
  UpdateTextMetrics(sx, sy, measure);
  PlaceInRect(rect, sx, sy);
}

void ScopeModel::LevelStepsForZoom(double zoom, double out[4])
{
  // Level-scale steps (1, minor, major, label) by the zoom below which they apply.
  struct Steps
  {
    double below;
    double steps[4];
  };
  static const Steps kLevelSteps[] = {{0.08, {1, 1, 3, 3}},  {0.2, {1, 3, 3, 6}},   {0.3, {1, 3, 6, 6}},
                                      {0.4, {1, 6, 9, 9}},   {0.5, {1, 6, 12, 12}},
                                      {std::numeric_limits<double>::infinity(), {1, 12, 24, 24}}};
  for (const Steps& s : kLevelSteps)
  {
    // Takes the first row whose bound exceeds the zoom: 0.25 gives {1, 3, 6, 6}, and 1.0 gives the
    // last row.
    if (zoom < s.below)
    {
      std::copy(s.steps, s.steps + 4, out);
      return;
    }
  }
  // NaN compares false everywhere: the widest steps.
  std::copy(kLevelSteps[5].steps, kLevelSteps[5].steps + 4, out);
}

void ScopeModel::SetGainZoom(double zoom)
{
  mGainZoom = zoom;
  double steps[4];
  LevelStepsForZoom(zoom, steps);
  std::copy(steps, steps + 4, mLevelSteps);

  // The level range zooms about its centre, never narrower than twice the
  // minimum half-range, and moves by the dB offset.
  const double lc = 0.5 * (mLevelBase[0] + mLevelBase[1]);
  const double lh = 0.5 * (mLevelBase[1] - mLevelBase[0]);
  // With base -96..0 (centre -48, half 48), zoom 0.5 gives half-range 24, so -72..-24 before the
  // offset; zoom 0.01 is held at half-range 3.
  const double s = std::max(std::max(zoom, mMinHalfRange / lh) * lh, mMinHalfRange);
  mLevelRange[0] = lc - s + mDbOffset;
  mLevelRange[1] = lc + s + mDbOffset;

  // The EQ range follows the EQ zoom and moves down with it, so that more of
  // the range lies below 0 dB than above.
  const double gc = 0.5 * (mGainBase[0] + mGainBase[1]);
  const double gh = 0.5 * (mGainBase[1] - mGainBase[0]);
  // Uses mEQZoom, not the zoom passed in: at 1 with shift 12 the range is -60..36, and at 0.5 it
  // is -30..18.
  const double f = std::max<double>(mEQZoom, mMinHalfRange / gh);
  mGainRange[0] = gc - gh * f - mGainShift * f;
  mGainRange[1] = gc + gh * f - mGainShift * f;

  UpdateHandleRects();
}

void ScopeModel::UpdateHandleRects()
{
  // Reads the band arrays, which must be set whenever mNumBands is above zero; with no bands, the
  // per-pixel values are left as they were.
  if (mNumBands == 0)
    return;
  const ScopeAxes axes = Axes();
  const int r = mMetrics.mHandleRadius;
  const int n = BandCount();
  for (int k = 0; k < n; ++k)
  {
    const int cx = axes.FreqX(mBandFreq[k]);
    const int cy = axes.GainY(mBandGain[k]);
    mHandleRECT[k] = IRECT(cx - r, cy - r, cx + r, cy + r);
    mHandleCentre[k] = IRECT(cx, cy, 0, 0);
    // The hover area reaches four radii each way, so highlights start before the handle itself is
    // touched.
    mHoverRECT[k] = IRECT(cx - 4 * r, cy - 4 * r, cx + 4 * r, cy + 4 * r);
  }
  mDbPerPixel = (mGainRange[1] - mGainRange[0]) / axes.PlotH();
  mDecadesPerPixel = axes.Decades() / axes.PlotW();
}

void ScopeModel::ApplyStaleGeometry()
{
  // exchange clears the flag as it reads it, so each mark rebuilds once; later marks wait for the
  // next call.
  if (mGeometryStale.exchange(false, std::memory_order_acq_rel))
    UpdateHandleRects();
}

void ScopeModel::ResetBandHover()
{
  std::fill(std::begin(mHighlight), std::end(mHighlight), 0.0);
  std::fill(std::begin(mHover), std::end(mHover), 0);
}

ScopeAxes ScopeModel::Axes() const
{
  const double gain[2] = {mGainRange[0], mGainRange[1]};
  const double level[2] = {mLevelRange[0], mLevelRange[1]};
  return ScopeAxes(mPlotRECT, mViewFreqMin, mViewFreqMax, gain, level);
}
