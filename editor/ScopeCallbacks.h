#pragma once

class IGraphics;

// A function the plug-in gives the scope, with the context (the plug-in) it
// is called with.
template <typename Fn>
struct ScopeCallback
{
  Fn fn = nullptr;
  void* ctx = nullptr;

  explicit operator bool() const { return fn != nullptr; }
};

// Steps the analysers before a frame is drawn.
using ScopeRunAnalyzersFn = void (*)(void* ctx, IGraphics* graphics);
// Response in dB at freqHz of one band, or (band -1) of all bands of a
// channel mode; kind 0 live, 1 static, 2 full range.
using ScopeCurveResponseFn = double (*)(void* ctx, int channelMode, int band, int kind, double freqHz);
// Holds or releases the bands' live display filters around a summed curve.
using ScopeBandDisplayFn = void (*)(void* ctx);

// The loudest point of a spectrum in view, for the frequency tracker.
struct ScopePeak
{
  double freq = 0.0;
  double level = -144.0;
};
