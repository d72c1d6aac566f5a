#pragma once

#include "editor/ScopeAxes.h"
#include "editor/ScopeCallbacks.h"
#include "editor/ScopeCanvas.h"

#include <vector>

// The analyser display styles ("Smooth Spectrum Curve").
enum EScopeSpectrumStyle
{
  kSpectrumSmoothed = 0,
  kSpectrumISOSmoothed,
  kSpectrumRawData,
  kSpectrumISOBar6,
  kSpectrumISOBar12,
  kSpectrumISOBar24,
  kSpectrumISOBar36,
  kSpectrumISOBar48,
  kNumSpectrumStyles
};

// One resampled point of a spectrum.
struct ScopeCurvePoint
{
  double freq;    // Hz; at least 1 but for the 0 Hz bin of Raw Data
  double value;   // dB drawn: the level, or for delta the difference
  double level;   // dB before the delta
  double slope;   // dB of the display tilt at freq
  double x;       // pixel column
  double y;       // pixel row of the value
  double levelY;  // pixel row of level plus slope
};

// One analyser spectrum as the renderer reads it.
struct ScopeSpectrumArrays
{
  int binCount = 0;                // bins from 0 Hz to the Nyquist frequency, equally spaced
  const double* bins = nullptr;
  int count = 0;                   // the analyser's display grid, ascending
  const double* freqs = nullptr;
  const double* values = nullptr;
};

// What to draw of one spectrum.
struct ScopeSpectrumCall
{
  IColor line;
  IColor fill;
  ScopeSpectrumArrays spectrum;
  ScopeSpectrumArrays second;  // delta: the spectrum subtracted
  int style = kSpectrumSmoothed;
  int pass = 0;                // 0 curves, 1 spectrogram strip, 2 heat-map strip
  bool maxCurve = false;
  int analyzer = 2;            // 0 pre-filter, 1 post-filter, 2 other
  bool outline = true;
  bool fillArea = true;
  bool predicted = false;      // add the analysed channel mode's live EQ response
  bool delta = false;          // value = this spectrum against the second, on the EQ range
  double dbOffset = 0.0;
  double slope = 0.0;          // dB per octave about 1 kHz
  double deltaOffset = 0.0;
};

// What the renderer needs of the scope.
struct ScopeRenderContext
{
  ScopeAxes axes;              // plot, view, gain (delta) and level ranges
  double sampleRate = 44100.0;
  ScopeCallback<ScopeCurveResponseFn> curveResponse;
  int analyzerMode = 0;        // channel mode of the predicted response
  int preStripOffset = 67;     // spectrogram rows, above the plot's bottom
  int postStripOffset = 48;
  int stripHeight = 16;
};

// Turns an analyser's arrays into points on plot columns in one of the eight
// styles, finds the loudest point in view, and draws the result as a curve,
// bars or a spectrogram strip. Keeps its arrays between calls, so that a
// frame allocates nothing once the sizes are known.
class ScopeSpectrumRenderer
{
public:
  // Builds the points, stores the peak of the pre- (analyzer 0) or post-
  // filter (1) spectrum, and draws. A style above 7 does nothing.
  bool DrawSpectrum(const ScopeSpectrumCall& call, const ScopeRenderContext& ctx, ScopeCanvas& canvas,
                    ScopePeak& prePeak, ScopePeak& postPeak);

  // The points of a call, its bin map and peak; the number of points.
  int BuildPoints(const ScopeSpectrumCall& call, const ScopeRenderContext& ctx);
  const ScopeCurvePoint* Points() const { return mPoints.data(); }
  int Count() const { return mCount; }
  // Per bin, the index of the last point at or below it (0 below the first).
  const int* BinMap() const { return mBinMap.data(); }
  int BinCount() const { return static_cast<int>(mBinMap.size()); }
  ScopePeak Peak() const { return mPeak; }

  // Columns between the bars of an ISO bar style on a plot of width w: w / (3
  // x 6, 12, 24, 36 or 48), at least 1.
  static int BarStep(int style, int plotW);

private:
  void AddPoint(const ScopeSpectrumCall& call, const ScopeRenderContext& ctx, double f, double level, double level2,
                double fc, int column);
  void BuildBinMap(const ScopeSpectrumCall& call, double binsPerHz);

  std::vector<ScopeCurvePoint> mPoints;
  std::vector<int> mBinMap;
  int mCount = 0;
  ScopePeak mPeak;
};
