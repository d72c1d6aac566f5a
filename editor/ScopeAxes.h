#pragma once

#include "gui/IRECT.h"

#include <cmath>

// The scope's plot and its three axes: frequency on a log scale across the
// view range, EQ gain and analyser level upwards. Every pixel the scope
// computes from a frequency, a gain or a level goes through here.
//
// The plot's width and height pass through single precision before they
// scale a fraction, as the pixel positions of the whole scope do.
struct ScopeAxes
{
  IRECT mPlot;
  double mViewFreqMin = 10.0;
  double mViewFreqMax = 30000.0;
  double mGainMin = -60.0;
  double mGainMax = 36.0;
  double mLevelMin = -96.0;
  double mLevelMax = 0.0;

  ScopeAxes() = default;
  ScopeAxes(const IRECT& plot, double viewMin, double viewMax, const double gainRange[2], const double levelRange[2]);

  // W and H as the geometry multiplies with them.
  double PlotW() const { return static_cast<float>(mPlot.W()); }
  double PlotH() const { return static_cast<float>(mPlot.H()); }
  double LogViewMin() const { return mLogViewMin; }
  // d: decades across the view.
  double Decades() const { return mDecades; }

  // p(f) = W (log10 f - log10 vmin) / d; -inf for f <= 0.
  double FreqPos(double f) const;
  // L + (int) p(f), the column a frequency lies in; L for f <= 0.
  int FreqX(double f) const;
  // Frequency of plot column c (0 at L): 10^(log10 vmin + c / W d).
  double ColumnFreq(double c) const;

  // B - (int)(H (g - gmin) / (gmax - gmin)).
  int GainY(double gain) const;
  // B - (int)(H (l - lmin) / (lmax - lmin)).
  int LevelY(double level) const;

  // The mouse's frequency and EQ gain: 10^(log10 vmin + (x - L) / W d) and
  // gmin + (B - y) / H (gmax - gmin).
  double MouseFreq(int x) const;
  double MouseGainDb(int y) const;

  // Updates the cached logarithms after the view range changed.
  void SetViewRange(double viewMin, double viewMax);

private:
  double mLogViewMin = 1.0;
  double mDecades = 3.477121254719662;
};

// floor(v + 0.5): the scope's rounding where it rounds rather than truncates.
inline double ScopeNearest(double v)
{
  return std::floor(v + 0.5);
}

// A value limited to [lo, hi].
template <typename T>
inline T ScopeClamp(T v, T lo, T hi)
{
  return v < lo ? lo : (v > hi ? hi : v);
}
