#pragma once

#include "editor/ScopeCanvas.h"

struct ScopeCurvePoint;
struct ScopeRenderContext;

// Colour of a spectrogram cell for t in [0, 1]: transparent black, blue,
// yellow, green, red; half opaque from blue on.
IColor SpectrogramColor(double t);

// Level (value plus tilt) at freq from the points, found through the bin
// map: linear between point i and the next, extrapolated from the last two
// at the end; a single point's level everywhere.
double SpectrogramLevel(const ScopeCurvePoint* points, int count, int i, double freq);

// Position in [0, 1] of a level on the colour scale: within the level range,
// or in the heat map relative to the peak (when that is above -90 dB) over a
// span of the level range's width.
double SpectrogramScale(double level, double levelMin, double levelMax, bool heatMap, double peakLevel);

// One strip of the pre-filter (analyzer 0) or post-filter (1) spectrum: a
// one-column line per plot column up to the Nyquist frequency. Other
// analysers draw none.
void DrawSpectrogram(ScopeCanvas& canvas, const ScopeRenderContext& ctx, const ScopeCurvePoint* points, int count,
                     const int* binMap, int binCount, double peakLevel, bool heatMap, int analyzer);
