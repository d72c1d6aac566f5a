/*
 * Checks how ScopeSpectrumRenderer turns an analyser's arrays into curve points and draws them.
 * BuildPoints is called directly to test the points of each style: raw bins, smoothed bins, the
 * ISO display grid and the ISO bars. The tests also cover the slope tilt, the delta against a
 * second spectrum, the predicted response, the silence floor and the bin-to-point map.
 * DrawSpectrum draws the points and reports the loudest in-view point through one of two ScopePeak
 * arguments, chosen by the call's analyzer. Flat spectra on one fixed plot keep every expected row
 * and column computable by hand.
 */
#include "editor/ScopeSpectrumRenderer.h"
#include "tests/editor/RecordingScopeCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
const IRECT kPlot(106, 59, 954, 399);  // the compact plot, 848 x 340
// This factor turns the natural log of a magnitude into dB: 20 / ln 10 ≈ 8.686.
const double kDbPerLn = 20.0 / std::log(10.0);

double Magnitude(double db)
{
  return std::pow(10.0, db / 20.0);
}

ScopeRenderContext Context(double sampleRate = 44100.0, double vmin = 10.0, double vmax = 30000.0)
{
  const double gain[2] = {-60.0, 36.0};
  const double level[2] = {-96.0, 0.0};
  ScopeRenderContext ctx;
  ctx.axes = ScopeAxes(kPlot, vmin, vmax, gain, level);
  ctx.sampleRate = sampleRate;
  return ctx;
}

// An analyser's arrays: n bins from 0 Hz to Nyquist and a display grid.
struct Spectrum
{
  std::vector<double> bins;
  std::vector<double> freqs;
  std::vector<double> values;

  // The result has n bins at the level, plus a display grid from 10 Hz rising by a factor of
  // 1.0292 per step, ending exactly at 22050 Hz.
  static Spectrum Flat(double db, int n = 4097)
  {
    Spectrum s;
    s.bins.assign(size_t(n), Magnitude(db));
    for (double f = 10.0; f < 22050.0; f *= 1.0292)  // about R80
      s.freqs.push_back(f);
    s.freqs.push_back(22050.0);
    s.values.assign(s.freqs.size(), Magnitude(db));
    return s;
  }

  // The arrays point into this object's vectors, so the Spectrum must outlive any call built from
  // them.
  ScopeSpectrumArrays Arrays() const
  {
    ScopeSpectrumArrays a;
    a.binCount = int(bins.size());
    a.bins = bins.data();
    a.count = int(freqs.size());
    a.freqs = freqs.data();
    a.values = values.data();
    return a;
  }
};

// The line colour is opaque and the fill colour has alpha 64; style picks how the arrays are read.
ScopeSpectrumCall Call(const Spectrum& s, int style)
{
  ScopeSpectrumCall c;
  c.line = IColor(255, 90, 95, 100);
  c.fill = IColor(64, 90, 95, 100);
  c.spectrum = s.Arrays();
  c.style = style;
  return c;
}

// Column of the plot at frequency f on the compact plot's full view.
double ColumnFreq(double c)
{
  // This is the inverse of the log axis 10..30000 Hz over 848 columns: c = 0 gives 10 Hz and c =
  // 848 gives 30000 Hz.
  return std::pow(10.0, 1.0 + c / 848.0 * std::log10(3000.0));
}
}  // namespace

TEST(ScopeSpectrumRenderer, BarStepsDivideThePlotIntoThirdsOfTheBandsPerOctave)
{
  // The step in columns between bars depends on both the ISO bar style and the plot width. A
  // 10-pixel plot still gets a step of 1.
  const int steps848[5] = {47, 23, 11, 7, 5};
  const int steps424[5] = {23, 11, 5, 3, 2};
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(ScopeSpectrumRenderer::BarStep(kSpectrumISOBar6 + i, 848), steps848[i]) << i;
    EXPECT_EQ(ScopeSpectrumRenderer::BarStep(kSpectrumISOBar6 + i, 424), steps424[i]) << i;
    EXPECT_EQ(ScopeSpectrumRenderer::BarStep(kSpectrumISOBar6 + i, 10), 1) << i;
  }
}

TEST(ScopeSpectrumRenderer, FlatSpectrumAtMinusFiftyDrawsBarTopsAtTheSameRow)
{
  const Spectrum s = Spectrum::Flat(-50.0);
  ScopeSpectrumRenderer r;
  RecordingScopeCanvas canvas;
  ScopePeak pre, post;
  r.DrawSpectrum(Call(s, kSpectrumISOBar6), Context(), canvas, pre, post);

  // A bar every 47 columns up to 22050 Hz (column 815): columns 0 .. 799.
  ASSERT_EQ(canvas.rects.size(), 18u);
  EXPECT_TRUE(canvas.lines.empty());
  for (size_t i = 0; i < canvas.rects.size(); ++i)
  {
    const int x = 106 + 47 * int(i);
    // -50 dB on -96..0: 399 - (int)(340 x 46 / 96) = 237; half width 9 x 47 / 20 = 21.
    EXPECT_EQ(canvas.rects[i].rect, IRECT(std::max(x - 21, 106), 237, x + 21, 399)) << i;
    EXPECT_EQ(canvas.rects[i].color, IColor(192, 90, 95, 100)) << i;
  }
}

TEST(ScopeSpectrumRenderer, MaxCurveBarsAreTwoLinesAtTheBarTop)
{
  const Spectrum s = Spectrum::Flat(-50.0);
  ScopeSpectrumCall call = Call(s, kSpectrumISOBar6);
  call.maxCurve = true;
  call.fillArea = false;
  ScopeSpectrumRenderer r;
  RecordingScopeCanvas canvas;
  ScopePeak pre, post;
  r.DrawSpectrum(call, Context(), canvas, pre, post);
  ASSERT_EQ(canvas.lines.size(), 36u);
  EXPECT_TRUE(canvas.rects.empty());
  const RecordingScopeCanvas::LineCall& a = canvas.lines[2];
  const RecordingScopeCanvas::LineCall& b = canvas.lines[3];
  EXPECT_EQ(a.kind, ScopeLineKind::kFloat);
  EXPECT_EQ(a.x1, 153.0f - 21.0f);
  EXPECT_EQ(a.x2, 153.0f + 21.0f);
  EXPECT_EQ(a.y1, 237.0f);
  EXPECT_EQ(a.y2, 237.0f);
  EXPECT_EQ(b.y1, 238.0f);
}

TEST(ScopeSpectrumRenderer, SlopeTiltsAboutOneKilohertz)
{
  // 49 bins at 48 kHz: bin b at b x 500 Hz.
  Spectrum s = Spectrum::Flat(-40.0, 49);
  ScopeSpectrumCall call = Call(s, kSpectrumRawData);
  call.slope = 3.0;
  ScopeSpectrumRenderer r;
  ASSERT_EQ(r.BuildPoints(call, Context(48000.0)), 49);
  const ScopeCurvePoint* p = r.Points();
  EXPECT_EQ(p[1].freq, 500.0);
  EXPECT_DOUBLE_EQ(p[1].slope, -3.0);
  EXPECT_DOUBLE_EQ(p[2].slope, 0.0);
  EXPECT_DOUBLE_EQ(p[4].slope, 3.0);
  // Drawn at -43, -40 and -37 dB.
  EXPECT_EQ(p[1].y, 399 - 187);  // 340 x 53 / 96 = 187.7
  EXPECT_EQ(p[2].y, 399 - 198);  // 340 x 56 / 96 = 198.3
  EXPECT_EQ(p[4].y, 399 - 208);  // 340 x 59 / 96 = 208.96
  // Without a delta, levelY is the same row as y.
  EXPECT_EQ(p[4].levelY, p[4].y);
  // Below 1 Hz the tilt is that of 1 Hz.
  EXPECT_DOUBLE_EQ(p[0].slope, -3.0 * std::log2(1000.0));
}

TEST(ScopeSpectrumRenderer, RawDataHasAPointPerBinUpToTheViewsTopAndBinZeroAtTheLeftEdge)
{
  const Spectrum s = Spectrum::Flat(-30.0, 4097);
  ScopeSpectrumRenderer r;
  const int n = r.BuildPoints(Call(s, kSpectrumRawData), Context(96000.0, 10.0, 30000.0));
  // Bins 48000 / 4096 Hz apart; the last at or below 30 kHz is 2560.
  ASSERT_EQ(n, 2561);
  EXPECT_EQ(r.Points()[0].freq, 0.0);
  EXPECT_EQ(r.Points()[0].x, 106.0);
  EXPECT_DOUBLE_EQ(r.Points()[n - 1].freq, 30000.0);
  EXPECT_NEAR(r.Points()[7].level, -30.0, 1e-9);
  // Each bin maps to its own point; bins above the view to the last.
  for (int b : {0, 1, 2000, 2560})
    EXPECT_EQ(r.BinMap()[b], b);
  // Bin 4096 (48 kHz) lies above the view, so it maps to the last point.
  EXPECT_EQ(r.BinMap()[4096], 2560);
}

TEST(ScopeSpectrumRenderer, ISOStylesEndAt22050HzWhateverTheSampleRate)
{
  const Spectrum s = Spectrum::Flat(-30.0);
  ScopeSpectrumRenderer r;
  for (int style : {int(kSpectrumISOSmoothed), int(kSpectrumISOBar24)})
  {
    const int n = r.BuildPoints(Call(s, style), Context(96000.0));
    ASSERT_GT(n, 0);
    EXPECT_LE(r.Points()[n - 1].freq, 22050.0) << style;
    // ISOSmoothed places a point every 2 columns and ISOBar24 every 11. At 96 kHz both still stop
    // at the last column at or below 22050 Hz.
    const int step = style == kSpectrumISOSmoothed ? 2 : 11;
    EXPECT_GT(ColumnFreq(step * n), 22050.0) << style;  // the next column lies beyond
  }
  // Smoothed reaches the view's upper edge: every 4th column of the plot.
  EXPECT_EQ(r.BuildPoints(Call(s, kSpectrumSmoothed), Context(96000.0)), 212);
  EXPECT_GT(r.Points()[211].freq, 28000.0);
  // At 44.1 kHz it stops at the Nyquist frequency.
  const int n = r.BuildPoints(Call(s, kSpectrumSmoothed), Context(44100.0));
  EXPECT_LE(r.Points()[n - 1].freq, 22050.0);
  EXPECT_GT(ColumnFreq(4 * n), 22050.0);
}

TEST(ScopeSpectrumRenderer, ISOStylesInterpolateTheDisplayGridInDecibels)
{
  Spectrum s = Spectrum::Flat(-30.0);
  // Interpolation is linear in dB against linear frequency between grid points, and the level is
  // held at the last grid value beyond 10 kHz.
  s.freqs = {10.0, 100.0, 1000.0, 10000.0};
  s.values = {Magnitude(-80.0), Magnitude(-60.0), Magnitude(-40.0), Magnitude(-20.0)};
  ScopeSpectrumRenderer r;
  const int n = r.BuildPoints(Call(s, kSpectrumISOSmoothed), Context());
  ASSERT_GT(n, 300);
  for (int i = 0; i < n; ++i)
  {
    const double f = r.Points()[i].freq;
    double expected = -20.0;  // from the grid's last frequency on
    if (f < 100.0)
      expected = -80.0 + (f - 10.0) / 90.0 * 20.0;
    else if (f < 1000.0)
      expected = -60.0 + (f - 100.0) / 900.0 * 20.0;
    else if (f < 10000.0)
      expected = -40.0 + (f - 1000.0) / 9000.0 * 20.0;
    EXPECT_NEAR(r.Points()[i].level, expected, 1e-9) << f;
    // The points fall on every second column of the view.
    EXPECT_NEAR(f, ColumnFreq(2 * i), 1e-9 * f);
  }
}

TEST(ScopeSpectrumRenderer, SmoothedAveragesWideWindowsAndInterpolatesNarrowOnes)
{
  // Magnitude of bin b is b: an interpolation gives k f, a mean the middle of its bins.
  Spectrum s = Spectrum::Flat(0.0, 4097);
  for (size_t b = 0; b < s.bins.size(); ++b)
    s.bins[b] = double(b);
  const double k = 4096.0 / 22050.0;
  ScopeSpectrumRenderer r;
  const int n = r.BuildPoints(Call(s, kSpectrumSmoothed), Context());
  int narrow = 0, wide = 0;
  for (int i = 0; i < n; ++i)
  {
    const int c = 4 * i;
    const int lo = int(k * ColumnFreq(std::max(c - 4, 0)));
    // The window runs 4 columns either side of the point. Windows spanning fewer than 2 bins are
    // expected to interpolate, and windows reaching the last bin are not checked.
    const int hi = int(k * ColumnFreq(std::min(c + 4, 847)));
    const double f = ColumnFreq(c);
    if (hi - lo < 2)
    {
      EXPECT_NEAR(r.Points()[i].level, kDbPerLn * std::log(k * f), 1e-6) << f;
      ++narrow;
    }
    else if (hi < 4096)
    {
      EXPECT_NEAR(r.Points()[i].level, kDbPerLn * std::log((lo + hi) / 2.0), 1e-9) << f;
      ++wide;
    }
  }
  EXPECT_GT(narrow, 20);
  EXPECT_GT(wide, 20);
}

TEST(ScopeSpectrumRenderer, SilenceIsMinus360DecibelsAndDeltaOfSilenceIsZero)
{
  Spectrum silent = Spectrum::Flat(0.0, 49);
  silent.bins.assign(49, 0.0);
  ScopeSpectrumRenderer r;
  r.BuildPoints(Call(silent, kSpectrumRawData), Context(48000.0));
  // Zero magnitude is given a level of -360 dB, which maps below the plot's bottom row of 399.
  EXPECT_EQ(r.Points()[3].level, -360.0);
  EXPECT_GT(r.Points()[3].y, 399.0);

  // Drawn, the curve is held at the plot's bottom.
  RecordingScopeCanvas canvas;
  ScopePeak pre, post;
  r.DrawSpectrum(Call(silent, kSpectrumRawData), Context(48000.0), canvas, pre, post);
  ASSERT_FALSE(canvas.lines.empty());
  for (const auto& l : canvas.lines)
    EXPECT_EQ(l.y2, 399.0f);

  ScopeSpectrumCall delta = Call(silent, kSpectrumRawData);
  delta.delta = true;
  delta.second = silent.Arrays();
  r.BuildPoints(delta, Context(48000.0));
  // A silent spectrum against a silent second spectrum gives a delta of 0. Delta rows use the EQ
  // range: 0 dB lies (0 + 60) / 96 = 0.625 up, so the row is 399 − 212 = 187.
  EXPECT_EQ(r.Points()[3].value, 0.0);
  // 0 dB on the EQ range -60..36: 399 - (int)(340 x 0.625).
  EXPECT_EQ(r.Points()[3].y, 187.0);
}

TEST(ScopeSpectrumRenderer, DeltaIsTheDifferenceFloorlessAboveMinus144OnTheEQRange)
{
  const Spectrum post = Spectrum::Flat(-20.0, 49);
  const Spectrum pre = Spectrum::Flat(-26.0, 49);
  Spectrum silent = Spectrum::Flat(0.0, 49);
  silent.bins.assign(49, 0.0);

  ScopeSpectrumCall call = Call(post, kSpectrumRawData);
  call.delta = true;
  call.second = pre.Arrays();
  call.slope = 4.5;  // no tilt on a delta
  ScopeSpectrumRenderer r;
  r.BuildPoints(call, Context(48000.0));
  // The delta is the post level minus the second level, -20 − (-26) = 6, and the level stays -20.
  // On the EQ range, (6 + 60) / 96 × 340 = 233.75, truncated to 233.
  EXPECT_NEAR(r.Points()[5].value, 6.0, 1e-9);
  EXPECT_NEAR(r.Points()[5].level, -20.0, 1e-9);
  EXPECT_EQ(r.Points()[5].y, 399 - 233);  // 340 x 66 / 96 = 233.75

  call.second = silent.Arrays();
  r.BuildPoints(call, Context(48000.0));
  // The silent second spectrum counts as -144 dB, so -20 − (-144) = 124.
  EXPECT_NEAR(r.Points()[5].value, 124.0, 1e-9);

  call.deltaOffset = 10.0;
  call.second = pre.Arrays();
  r.BuildPoints(call, Context(48000.0));
  // deltaOffset is subtracted: 6 − 10 = -4.
  EXPECT_NEAR(r.Points()[5].value, -4.0, 1e-9);
}

TEST(ScopeSpectrumRenderer, PredictedSpectrumAddsTheLiveResponseOfTheAnalysedChannel)
{
  struct Seen
  {
    int calls = 0, mode = -1, band = 0, kind = -1;
    double freq = 0.0;
  } seen;
  // The callback records its arguments and returns 6 dB, which is added to each point's level: -30
  // + 6 = -24. It runs once per point, with the context's analyzerMode, band -1 and kind 0, and
  // its last call is at the last point's frequency.
  const auto response = [](void* ctx, int mode, int band, int kind, double f) {
    Seen& s = *static_cast<Seen*>(ctx);
    ++s.calls;
    s.mode = mode;
    s.band = band;
    s.kind = kind;
    s.freq = f;
    return 6.0;
  };
  const Spectrum s = Spectrum::Flat(-30.0, 49);
  ScopeSpectrumCall call = Call(s, kSpectrumRawData);
  call.predicted = true;
  ScopeRenderContext ctx = Context(48000.0);
  ctx.curveResponse.fn = response;
  ctx.curveResponse.ctx = &seen;
  ctx.analyzerMode = 3;
  ScopeSpectrumRenderer r;
  const int n = r.BuildPoints(call, ctx);
  EXPECT_EQ(seen.calls, n);
  EXPECT_EQ(seen.mode, 3);
  EXPECT_EQ(seen.band, -1);
  EXPECT_EQ(seen.kind, 0);
  EXPECT_EQ(seen.freq, r.Points()[n - 1].freq);
  EXPECT_NEAR(r.Points()[2].level, -24.0, 1e-9);
}

TEST(ScopeSpectrumRenderer, PeakIsTheFirstLoudestPointInViewAndGoesToItsAnalyser)
{
  Spectrum s = Spectrum::Flat(-60.0, 49);  // bins 500 Hz apart at 48 kHz
  // Bins 4 and 6 (2 and 3 kHz) tie at -10 dB, and the first one wins. Bin 40 (20 kHz) is louder
  // but lies outside the 10 kHz view.
  s.bins[4] = s.bins[6] = Magnitude(-10.0);
  s.bins[40] = Magnitude(0.0);  // 20 kHz: outside a view up to 10 kHz
  ScopeSpectrumCall call = Call(s, kSpectrumRawData);
  ScopeSpectrumRenderer r;
  RecordingScopeCanvas canvas;
  ScopePeak pre, post;
  call.analyzer = 1;
  r.DrawSpectrum(call, Context(48000.0, 10.0, 10000.0), canvas, pre, post);
  EXPECT_EQ(post.freq, 2000.0);
  EXPECT_NEAR(post.level, -10.0, 1e-9);
  // Analyzer 1 fills only post, so pre keeps its default of 0 Hz and -144 dB.
  EXPECT_EQ(pre.freq, 0.0);
  EXPECT_EQ(pre.level, -144.0);

  call.analyzer = 2;
  ScopePeak pre2, post2;
  r.DrawSpectrum(call, Context(48000.0), canvas, pre2, post2);
  // Analyzer 2 fills neither ScopePeak, but the renderer keeps its own peak, here the 0 dB bin at
  // 20 kHz in the full view.
  EXPECT_EQ(r.Peak().freq, 20000.0);
  EXPECT_EQ(pre2.level, -144.0);
  EXPECT_EQ(post2.level, -144.0);

  // An unknown style draws nothing and stores no peak.
  call.style = kNumSpectrumStyles;
  call.analyzer = 0;
  RecordingScopeCanvas none;
  // For an unknown style, DrawSpectrum still returns true.
  EXPECT_TRUE(r.DrawSpectrum(call, Context(48000.0), none, pre2, post2));
  EXPECT_TRUE(none.lines.empty() && none.rects.empty());
  EXPECT_EQ(pre2.level, -144.0);
}

TEST(ScopeSpectrumRenderer, BinMapHoldsTheLastPointAtOrBelowEachBin)
{
  Spectrum s = Spectrum::Flat(-30.0, 16385);
  for (int style : {int(kSpectrumSmoothed), int(kSpectrumISOSmoothed), int(kSpectrumISOBar6)})
  {
    ScopeSpectrumRenderer r;
    const ScopeRenderContext ctx = Context(48000.0, 20.0, 20000.0);
    const int n = r.BuildPoints(Call(s, style), ctx);
    ASSERT_EQ(r.BinCount(), 16385);
    // Every point overwriting the bins from its own upwards.
    std::vector<int> naive(16385, 0);
    // k = 16384 / 24000 bins per Hz. Each point claims the bins from floor(k f) upward, and later
    // points overwrite earlier ones, so each bin ends up with the last point at or below it.
    const double k = 16384.0 / 24000.0;
    for (int i = 0; i < n; ++i)
      for (int b = std::min(int(k * r.Points()[i].freq), 16384); b < 16385; ++b)
        naive[size_t(b)] = i;
    EXPECT_EQ(std::vector<int>(r.BinMap(), r.BinMap() + 16385), naive) << style;
  }
}
