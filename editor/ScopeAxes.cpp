/*
 * Converts between plot pixels and frequency, gain and level. It caches log10 of the view's low
 * edge and the view's span in decades, so each mapping is a single linear step.
 */
#include "editor/ScopeAxes.h"

#include <cmath>
#include <limits>

ScopeAxes::ScopeAxes(const IRECT& plot, double viewMin, double viewMax, const double gainRange[2],
                     const double levelRange[2])
    : mPlot(plot), mGainMin(gainRange[0]), mGainMax(gainRange[1]), mLevelMin(levelRange[0]), mLevelMax(levelRange[1])
{
  // This recomputes the cached logs for the given range. The defaults 1.0 and 3.477 match 10 Hz to
  // 30 kHz.
  SetViewRange(viewMin, viewMax);
}

void ScopeAxes::SetViewRange(double viewMin, double viewMax)
{
  mViewFreqMin = viewMin;
  mViewFreqMax = viewMax;
  mLogViewMin = std::log10(viewMin);
  // For 20 Hz to 20 kHz the span is 3 decades. viewMin and viewMax must be positive and must
  // differ, or FreqPos divides by zero.
  mDecades = std::log10(viewMax) - mLogViewMin;
}

double ScopeAxes::FreqPos(double f) const
{
  if (f <= 0.0)
    return -std::numeric_limits<double>::infinity();
  // Example: on a 300 px wide plot viewing 20 Hz to 20 kHz, 200 Hz is one decade in and lies at
  // 100 px.
  return PlotW() * (std::log10(f) - mLogViewMin) / mDecades;
}

int ScopeAxes::FreqX(double f) const
{
  // 0 Hz (the first FFT bin) has no place on a log axis: it sits at the left edge.
  if (f <= 0.0)
    return mPlot.L;
  // The cast truncates, so a position of 99.9 px lands in column L + 99.
  return mPlot.L + static_cast<int>(FreqPos(f));
}

double ScopeAxes::ColumnFreq(double c) const
{
  return std::pow(10.0, mLogViewMin + c / PlotW() * mDecades);
}

int ScopeAxes::GainY(double gain) const
{
  // Example: with H 96 and gains from -60 to 36, 0 dB sits 60 px above B.
  return mPlot.B - static_cast<int>(PlotH() * (gain - mGainMin) / (mGainMax - mGainMin));
}

int ScopeAxes::LevelY(double level) const
{
  return mPlot.B - static_cast<int>(PlotH() * (level - mLevelMin) / (mLevelMax - mLevelMin));
}

double ScopeAxes::MouseFreq(int x) const
{
  // This inverts FreqPos for a mouse column, so x = L gives the view's low edge.
  return std::pow(10.0, mLogViewMin + (x - mPlot.L) / PlotW() * mDecades);
}

double ScopeAxes::MouseGainDb(int y) const
{
  return mGainMin + (mPlot.B - y) / PlotH() * (mGainMax - mGainMin);
}
