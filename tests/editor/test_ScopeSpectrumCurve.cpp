/*
 * Checks the curve-drawing helpers and the spectrogram strip by drawing into a
 * RecordingScopeCanvas and comparing the recorded line and rect calls. It covers the Bezier
 * control points of one spline piece, the rounded pixels walked along that piece, and piece
 * drawing as lines or fills against a clip rectangle. It then covers whole curves, where points
 * are culled to the view, clamped to the plot or drawn as bars. The spectrogram tests cover the
 * colour ramp, the level-to-colour scale, level interpolation between points, and the strip rows
 * drawn through ScopeSpectrumRenderer. The helpers in the anonymous namespace build axes over one
 * fixed plot, flat magnitude arrays and calls that carry bins alone.
 */
#include "editor/ScopeSpectrogram.h"
#include "editor/ScopeSpectrumCurve.h"
#include "editor/ScopeSpectrumRenderer.h"
#include "tests/editor/RecordingScopeCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The plot is 848 wide (954 − 106) and 340 high (399 − 59); every pixel expectation below is in
// these coordinates.
const IRECT kPlot(106, 59, 954, 399);
const IColor kLine(255, 1, 2, 3);
const IColor kFill(64, 4, 5, 6);

// The frequency view runs from vmin to vmax, the EQ gain range is -60..36 dB and the level range
// is -96..0 dB.
ScopeAxes Axes(double vmin = 10.0, double vmax = 30000.0)
{
  const double gain[2] = {-60.0, 36.0};
  const double level[2] = {-96.0, 0.0};
  return ScopeAxes(kPlot, vmin, vmax, gain, level);
}

// Only the frequency and the pixel position are set here. y fills both trailing fields, and the
// three middle fields stay zero.
ScopeCurvePoint Point(double freq, double x, double y)
{
  return {freq, 0.0, 0.0, 0.0, x, y, y};
}

// The piece from (10, 0) to (20, 10) with neighbours (0, 0) and (30, 10).
const ScopeCurveXY kPiece[4] = {{0, 0}, {10, 0}, {20, 10}, {30, 10}};

// Each value is the linear magnitude of the level, 10^(db/20); for example, -60 dB gives 0.001.
std::vector<double> Flat(int n, double db)
{
  return std::vector<double>(size_t(n), std::pow(10.0, db / 20.0));
}

// A spectrogram pass over bins alone (Smoothed and Raw Data read no display grid).
ScopeSpectrumCall StripCall(const std::vector<double>& bins, int style, int pass, int analyzer)
{
  ScopeSpectrumCall call;
  // No display grid (count, freqs, values) is set, so only styles that read bins can use this
  // call.
  call.spectrum.binCount = int(bins.size());
  call.spectrum.bins = bins.data();
  call.style = style;
  call.pass = pass;
  call.analyzer = analyzer;
  return call;
}

// With n bins, bin b lies at b × (sampleRate / 2) / (n − 1); the view always starts at 10 Hz.
ScopeRenderContext Context(double sampleRate, double vmax = 30000.0)
{
  ScopeRenderContext ctx;
  ctx.axes = Axes(10.0, vmax);
  ctx.sampleRate = sampleRate;
  return ctx;
}
}  // namespace

TEST(ScopeSpectrumSegments, ControlPointsPullAlongTheNeighbours)
{
  ScopeCurveXY c1, c2;
  // The expected values fit c1 = p1 + (p2 − p0) / 4 = (10, 0) + (5, 2.5) and c2 = p2 − (p3 − p1) /
  // 4 = (20, 10) − (5, 2.5).
  SegmentControlPoints(kPiece, c1, c2);
  EXPECT_EQ(c1.x, 15.0);
  EXPECT_EQ(c1.y, 2.5);
  EXPECT_EQ(c2.x, 15.0);
  EXPECT_EQ(c2.y, 7.5);
}

TEST(ScopeSpectrumSegments, PieceIsWalkedThroughRoundedBezierPoints)
{
  // The buffer holds the most points the walk can return.
  ScopeCurveXY px[kMaxSegmentSteps + 1];
  // u = 0, 1/4, 1/2, 3/4 of the Bezier curve (10,0) (15,2.5) (15,7.5) (20,10), then the end.
  ASSERT_EQ(SegmentPixels(kPiece, 4, px), 5);
  // At u = 1/4 the curve lies at (12.97, 2.27), which rounds to (13, 2); the end point (20, 10) is
  // added exactly.
  const double expected[5][2] = {{10, 0}, {13, 2}, {15, 5}, {17, 8}, {20, 10}};
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(px[i].x, expected[i][0]) << i;
    EXPECT_EQ(px[i].y, expected[i][1]) << i;
  }
  // A single step yields just the two ends of the piece.
  EXPECT_EQ(SegmentPixels(kPiece, 1, px), 2);
  EXPECT_EQ(px[1].x, 20.0);
  // A request for 25 steps is capped, so the count never exceeds kMaxSegmentSteps + 1.
  EXPECT_EQ(SegmentPixels(kPiece, 25, px), kMaxSegmentSteps + 1);
}

TEST(ScopeSpectrumSegments, LineModeJoinsThePiecesAndEndsWithAPlainLine)
{
  RecordingScopeCanvas c;
  // Four steps give four lines, one per pair of walked points; only the last line is drawn plain,
  // in the line colour.
  DrawSpectrumSegments(c, IRECT(0, 0, 100, 100), kPiece, kLine, kFill, 4, true, 100, false);
  ASSERT_EQ(c.lines.size(), 4u);
  EXPECT_TRUE(c.rects.empty());
  EXPECT_EQ(c.lines[0].x1, 10.0f);
  EXPECT_EQ(c.lines[0].x2, 13.0f);
  EXPECT_EQ(c.lines[0].y2, 2.0f);
  EXPECT_EQ(c.lines[2].kind, ScopeLineKind::kBlended);
  EXPECT_EQ(c.lines[3].kind, ScopeLineKind::kPlain);
  EXPECT_EQ(c.lines[3].x1, 17.0f);
  EXPECT_EQ(c.lines[3].y2, 10.0f);
  EXPECT_EQ(c.lines[3].color, kLine);

  // Pieces wholly left of the plot are skipped; one that reaches in is cut at its edge.
  RecordingScopeCanvas cut;
  // The clip's left edge is 14. The step from 10 to 13 lies wholly left of it and is dropped. The
  // next step, from (13, 2), starts at x 14 but keeps its start y of 2.
  DrawSpectrumSegments(cut, IRECT(14, 0, 100, 100), kPiece, kLine, kFill, 4, true, 100, false);
  ASSERT_EQ(cut.lines.size(), 3u);
  EXPECT_EQ(cut.lines[0].x1, 14.0f);
  EXPECT_EQ(cut.lines[0].y1, 2.0f);
  EXPECT_EQ(cut.lines[0].x2, 15.0f);
}

TEST(ScopeSpectrumSegments, FillModeFillsUnderEachPieceDownToTheBottom)
{
  RecordingScopeCanvas c;
  // In fill mode, each step fills from its start x to its end x, from its start y down to the
  // given bottom of 90. No line is drawn because the line flag is false.
  DrawSpectrumSegments(c, IRECT(0, 0, 100, 100), kPiece, kLine, kFill, 4, false, 90, true);
  EXPECT_TRUE(c.lines.empty());
  ASSERT_EQ(c.rects.size(), 4u);
  EXPECT_EQ(c.rects[0].rect, IRECT(10, 0, 13, 90));
  EXPECT_EQ(c.rects[1].rect, IRECT(13, 2, 15, 90));
  EXPECT_EQ(c.rects[3].rect, IRECT(17, 8, 20, 90));
  EXPECT_EQ(c.rects[3].color, kFill);
}

TEST(ScopeSpectrumCurve, DrawsOnlyPairsThatReachIntoTheView)
{
  // A pair is drawn when its span meets 10..30000 Hz, so (5, 8) and (50000, 60000) are skipped.
  const std::vector<ScopeCurvePoint> p = {Point(5, 106, 200),     Point(8, 116, 200),     Point(20, 126, 200),
                                          Point(40, 136, 208),    Point(50000, 146, 200), Point(60000, 156, 200)};
  ScopeCurveStyle style;
  style.line = kLine;
  style.fill = kFill;
  style.straight = true;
  RecordingScopeCanvas c;
  DrawSpectrumCurve(c, Axes(), p.data(), int(p.size()), style);
  // (8, 20), (20, 40) and (40, 50000) reach into 10 .. 30000 Hz.
  ASSERT_EQ(c.lines.size(), 3u);
  EXPECT_EQ(c.lines[0].x1, 116.0f);
  EXPECT_EQ(c.lines[2].x2, 146.0f);
  // Raw Data fills one-pixel columns under each segment.
  ASSERT_EQ(c.rects.size(), 30u);
  EXPECT_EQ(c.rects[10].rect, IRECT(126, 200, 127, 399));
  EXPECT_EQ(c.rects[15].rect, IRECT(131, 204, 132, 399));

  // A max curve is outlined only.
  style.maxCurve = true;
  RecordingScopeCanvas m;
  DrawSpectrumCurve(m, Axes(), p.data(), int(p.size()), style);
  EXPECT_EQ(m.lines.size(), 3u);
  EXPECT_TRUE(m.rects.empty());
}

TEST(ScopeSpectrumCurve, SplineCurveClampsItsPointsToThePlot)
{
  // The first point lies left of and above the plot, and the second lies below it. Both are pulled
  // to the plot's edges before the spline is walked.
  const std::vector<ScopeCurvePoint> p = {Point(100, 90, 50), Point(200, 300, 500), Point(300, 400, 200)};
  ScopeCurveStyle style;
  style.line = kLine;
  style.fill = kFill;
  RecordingScopeCanvas c;
  DrawSpectrumCurve(c, Axes(), p.data(), int(p.size()), style);
  ASSERT_FALSE(c.lines.empty());
  for (const auto& l : c.lines)
  {
    EXPECT_GE(l.x1, 106.0f);
    EXPECT_LE(l.x2, 954.0f);
    EXPECT_GE(l.y1, 59.0f);
    EXPECT_LE(l.y2, 399.0f);
  }
  EXPECT_EQ(c.lines.front().x1, 106.0f);
  EXPECT_EQ(c.lines.front().y1, 59.0f);
  EXPECT_EQ(c.lines.back().x2, 400.0f);
  EXPECT_EQ(c.lines.back().y2, 200.0f);
  EXPECT_FALSE(c.rects.empty());
}

TEST(ScopeSpectrumCurve, BarsSkipPointsOutsideTheViewAndKeepInsideThePlot)
{
  // The 5 Hz point is outside the view and draws no bar. The 15 Hz bar spans 110 ± 3 and has its
  // top at y 30, which is raised to the plot's top, 59. The 900 Hz bar spans 950 ± 3, inside the
  // plot's right edge of 954.
  const std::vector<ScopeCurvePoint> p = {Point(5, 106, 200), Point(15, 110, 30), Point(900, 950, 300)};
  ScopeCurveStyle style;
  style.fill = kFill;
  style.barStep = 7;  // half width 9 x 7 / 20 = 3
  RecordingScopeCanvas c;
  DrawSpectrumCurve(c, Axes(), p.data(), int(p.size()), style);
  ASSERT_EQ(c.rects.size(), 2u);
  EXPECT_EQ(c.rects[0].rect, IRECT(107, 59, 113, 399));
  EXPECT_EQ(c.rects[1].rect, IRECT(947, 300, 953, 399));
  // The half width is 9 × step / 20, truncated but never below 1. Step 2 gives 0.9, which becomes
  // 1; step 47 gives 21.15, which becomes 21.
  EXPECT_EQ(SpectrumBarHalfWidth(2), 1);
  EXPECT_EQ(SpectrumBarHalfWidth(3), 1);
  EXPECT_EQ(SpectrumBarHalfWidth(5), 2);
  EXPECT_EQ(SpectrumBarHalfWidth(47), 21);
}

TEST(ScopeSpectrogram, ColourRunsThroughBlueYellowGreenToRed)
{
  struct Case
  {
    double t;
    IColor c;
  };
  // Alpha rises from 0 to 128 by t = 0.25 and then stays at 128. The hue passes blue, yellow,
  // green and red at the quarter points, and each eighth point lies halfway between its
  // neighbours.
  const Case cases[] = {{0.0, IColor(0, 0, 0, 0)},          {0.125, IColor(64, 0, 0, 127)},
                        {0.25, IColor(128, 0, 0, 255)},     {0.375, IColor(128, 127, 127, 127)},
                        {0.5, IColor(128, 255, 255, 0)},    {0.625, IColor(128, 127, 255, 0)},
                        {0.75, IColor(128, 0, 255, 0)},     {0.875, IColor(128, 127, 127, 0)},
                        {1.0, IColor(128, 255, 0, 0)}};
  for (const Case& c : cases)
    EXPECT_EQ(SpectrogramColor(c.t), c.c) << c.t;
}

TEST(ScopeSpectrogram, HeatMapIsRelativeToThePeakOnlyAboveMinus90)
{
  // Without the relative flag, the level maps linearly onto lo..hi and is clamped to 0..1: -48 on
  // -96..0 gives 0.5.
  EXPECT_EQ(SpectrogramScale(-48.0, -96.0, 0.0, false, -20.0), 0.5);
  EXPECT_EQ(SpectrogramScale(-120.0, -96.0, 0.0, false, -20.0), 0.0);
  EXPECT_EQ(SpectrogramScale(6.0, -96.0, 0.0, false, -20.0), 1.0);
  // With the flag and a peak of -20, the window is hi − lo = 96 dB ending at the peak: -68 lies 48
  // dB into -116..-20, giving 0.5.
  EXPECT_EQ(SpectrogramScale(-20.0, -96.0, 0.0, true, -20.0), 1.0);
  EXPECT_EQ(SpectrogramScale(-68.0, -96.0, 0.0, true, -20.0), 0.5);
  EXPECT_EQ(SpectrogramScale(-116.0, -96.0, 0.0, true, -20.0), 0.0);
  // With a peak of -90 or lower, the window ends at 0 dB instead. In the last case a span of 48
  // makes the window -48..0, where -24 gives 0.5.
  EXPECT_EQ(SpectrogramScale(-48.0, -96.0, 0.0, true, -90.0), 0.5);  // absolute
  EXPECT_EQ(SpectrogramScale(-24.0, -72.0, -24.0, true, -90.0), 0.5);  // span 48, absolute
}

TEST(ScopeSpectrogram, LevelsInterpolateBetweenPointsAndNeverLeaveTheArray)
{
  // A point's level plus its fourth field gives its effective level, -38, -26 and -50 here.
  // Between 100 and 200 Hz the level at 150 Hz is halfway, at -32.
  std::vector<ScopeCurvePoint> p = {{100, -40, 0, 2, 0, 0, 0}, {200, -30, 0, 4, 0, 0, 0}, {300, -50, 0, 0, 0, 0, 0}};
  EXPECT_DOUBLE_EQ(SpectrogramLevel(p.data(), 3, 0, 150.0), -32.0);  // -38 .. -26
  // The last point has no right neighbour, so the slope from -26 to -50 per 100 Hz is continued
  // 100 Hz further, to -74.
  EXPECT_DOUBLE_EQ(SpectrogramLevel(p.data(), 3, 2, 400.0), -74.0);  // extrapolated from -26, -50
  EXPECT_DOUBLE_EQ(SpectrogramLevel(p.data(), 1, 0, 400.0), -38.0);  // a single point
  p[1].freq = 100.0;
  EXPECT_DOUBLE_EQ(SpectrogramLevel(p.data(), 3, 0, 150.0), -38.0);  // no slope between equal frequencies
}

TEST(ScopeSpectrogram, StripRowsStopAtTheNyquistFrequency)
{
  // At a 16 kHz sample rate the top bin is 8 kHz, and 8 kHz lies at column 708.007. Columns 0..708
  // give 709 lines.
  const std::vector<double> bins = Flat(4097, -60.0);
  ScopeSpectrumCall call = StripCall(bins, kSpectrumSmoothed, 1, 0);
  const ScopeRenderContext ctx = Context(16000.0);
  ScopeSpectrumRenderer r;
  ScopePeak pre, post;
  RecordingScopeCanvas c;
  r.DrawSpectrum(call, ctx, c, pre, post);
  // Columns up to 8 kHz: 848 log10(800) / log10(3000) = 708.007.
  ASSERT_EQ(c.lines.size(), 709u);
  for (size_t i = 0; i < c.lines.size(); ++i)
  {
    EXPECT_EQ(c.lines[i].x1, float(106 + i));
    // Analyzer 0's row is 16 pixels high, from 67 above the plot's bottom. Analyzer 1's row starts
    // 48 above the bottom, and analyzer 2 gets no row.
    EXPECT_EQ(c.lines[i].y1, 399.0f - 67.0f);
    EXPECT_EQ(c.lines[i].y2, 399.0f - 67.0f + 16.0f);
    // Pass 1 colours on the absolute scale: -60 dB is 36 dB into -96..0, so t = 0.375.
    EXPECT_EQ(c.lines[i].color, IColor(128, 127, 127, 127)) << i;  // -60 dB: between blue and yellow
  }

  RecordingScopeCanvas postRow;
  call.analyzer = 1;
  r.DrawSpectrum(call, ctx, postRow, pre, post);
  EXPECT_EQ(postRow.lines[0].y1, 399.0f - 48.0f);

  RecordingScopeCanvas other;
  call.analyzer = 2;
  r.DrawSpectrum(call, ctx, other, pre, post);
  EXPECT_TRUE(other.lines.empty());
}

TEST(ScopeSpectrogram, HeatMapShowsTheLoudestPointRed)
{
  std::vector<double> bins = Flat(4097, -20.0);
  // Pass 2 with analyzer 1 colours relative to the peak that DrawSpectrum stores in post.
  ScopeSpectrumCall call = StripCall(bins, kSpectrumSmoothed, 2, 1);
  const ScopeRenderContext ctx = Context(44100.0);
  ScopeSpectrumRenderer r;
  ScopePeak pre, post;
  RecordingScopeCanvas c;
  r.DrawSpectrum(call, ctx, c, pre, post);
  ASSERT_FALSE(c.lines.empty());
  // The strip's column through the loudest point (Smoothed: a point every 4 columns).
  int loudest = 0;
  // The loudest point is the one whose frequency matches post.freq. Smoothed places a point every
  // fourth column, so its column is 4 × the index.
  for (int i = 0; i < r.Count(); ++i)
    if (r.Points()[i].freq == post.freq)
      loudest = i;
  EXPECT_EQ(c.lines[size_t(4 * loudest)].color, IColor(128, 255, 0, 0));
  // 96 dB and more below it: transparent.
  // Silence from 5.4 to 16 kHz; 10 kHz lies at column 731.6.
  std::fill(bins.begin() + 1000, bins.begin() + 3000, 0.0);
  RecordingScopeCanvas dip;
  r.DrawSpectrum(call, ctx, dip, pre, post);
  EXPECT_EQ(dip.lines[732].color, IColor(0, 0, 0, 0));

  // A quiet spectrum (peak -95 dB) is shown on the absolute scale: t = 1 / 96.
  bins = Flat(4097, -95.0);
  call.spectrum.bins = bins.data();
  RecordingScopeCanvas quiet;
  r.DrawSpectrum(call, ctx, quiet, pre, post);
  // Column 100 is near 26 Hz, still -95 dB; t = 1/96 lies low on the first ramp, which is almost
  // transparent.
  EXPECT_EQ(quiet.lines[100].color, IColor(5, 0, 0, 10));
}

TEST(ScopeSpectrogram, RawDataWithOnlyTheZeroHertzBinInViewDrawsItsLevel)
{
  // Bins at 0, 12 and 24 kHz; a view up to 10 kHz holds only bin 0.
  const std::vector<double> bins = Flat(3, -60.0);
  const ScopeSpectrumCall call = StripCall(bins, kSpectrumRawData, 1, 0);
  const ScopeRenderContext ctx = Context(48000.0, 10000.0);
  ScopeSpectrumRenderer r;
  ScopePeak pre, post;
  RecordingScopeCanvas c;
  r.DrawSpectrum(call, ctx, c, pre, post);
  EXPECT_EQ(r.Count(), 1);
  // The single point still colours every one of the 848 columns at its own level.
  ASSERT_EQ(c.lines.size(), 848u);
  EXPECT_EQ(c.lines[0].color, IColor(128, 127, 127, 127));
  EXPECT_EQ(c.lines[847].color, IColor(128, 127, 127, 127));
}
