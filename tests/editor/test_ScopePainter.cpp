#include "editor/ScopeColors.h"
#include "editor/ScopePainter.h"
#include "tests/editor/RecordingScopeCanvas.h"
#include "tests/editor/ScopeTestModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// The scope model with the plug-in's callbacks answered by the test: flat
// responses per kind, a record of the hold bracket and of every query.
class PaintedScope : public ::testing::Test
{
protected:
  ScopeTestModel s;
  ScopePainter painter{s};
  RecordingScopeCanvas c;

  // Responses in dB of the summed curves by kind (live, static, full range)
  // and of every single band.
  double summed[3] = {6.0, 0.0, -12.0};
  double single = -3.0;
  bool held = false;
  int holds = 0;
  int unheldSummedQueries = 0;
  int heldBandQueries = 0;
  int analyserRuns = 0;

  static PaintedScope* Self(void* ctx) { return static_cast<PaintedScope*>(ctx); }

  void SetUp() override
  {
    s.UpdateTextMetrics(1.0, 1.0, RecordingScopeCanvas::MeasureRule);
    s.mRunAnalyzers = {[](void* ctx, IGraphics*) { ++Self(ctx)->analyserRuns; }, this};
    s.mCurveResponse = {[](void* ctx, int, int band, int kind, double) {
                          PaintedScope* t = Self(ctx);
                          if (band < 0)
                          {
                            t->unheldSummedQueries += t->held ? 0 : 1;
                            return t->summed[kind];
                          }
                          t->heldBandQueries += t->held ? 1 : 0;
                          return t->single;
                        },
                        this};
    s.mHoldBandDisplay = {[](void* ctx) {
                            Self(ctx)->held = true;
                            ++Self(ctx)->holds;
                          },
                          this};
    s.mReleaseBandDisplay = {[](void* ctx) { Self(ctx)->held = false; }, this};
  }

  // Pixel row of an EQ gain as the band curves place it: B - nearest(H t)
  // on the default range -60..+36 of the compact plot.
  static int CurveY(double db) { return 399 - static_cast<int>(std::floor(340.0 * (db + 60.0) / 96.0 + 0.5)); }

  std::vector<RecordingScopeCanvas::LineCall> LinesIn(const IColor& color) const
  {
    std::vector<RecordingScopeCanvas::LineCall> out;
    for (const auto& l : c.lines)
      if (l.color == color)
        out.push_back(l);
    return out;
  }
  std::vector<RecordingScopeCanvas::CircleCall> CirclesAt(int x, int y) const
  {
    std::vector<RecordingScopeCanvas::CircleCall> out;
    for (const auto& k : c.circles)
      if (k.cx == x && k.cy == y)
        out.push_back(k);
    return out;
  }
  static IColor WithAlpha(IColor col, int a)
  {
    col.A = a;
    return col;
  }
};
}  // namespace

TEST_F(PaintedScope, StepsTheAnalysersButDrawsNothingUntilEveryCurveCallbackIsSet)
{
  const auto response = s.mCurveResponse;
  s.mCurveResponse = {};
  EXPECT_TRUE(painter.Draw(c, nullptr));
  EXPECT_EQ(analyserRuns, 1);
  EXPECT_EQ(c.order, "");

  s.mCurveResponse = response;
  s.mReleaseBandDisplay = {};
  painter.Draw(c, nullptr);
  EXPECT_EQ(c.order, "");

  // A scope switched off does not even step the analysers.
  s.mDrawEnabled = 0;
  painter.Draw(c, nullptr);
  EXPECT_EQ(analyserRuns, 2);
  EXPECT_EQ(c.order, "");
}

TEST_F(PaintedScope, AFrameEndsWithTheBandHandlesOverEverythingElse)
{
  ASSERT_TRUE(painter.Draw(c, nullptr));
  ASSERT_GE(c.order.size(), 12u);
  // Six static bands: a rim and an inner disc each, nothing after them.
  EXPECT_EQ(c.order.substr(c.order.size() - 12), std::string(12, 'c'));
  EXPECT_EQ(c.circles.size(), 12u);
  for (int b = 0; b < 6; ++b)
  {
    EXPECT_EQ(CirclesAt(s.mHandleCentre[b].L, s.mHandleCentre[b].T).size(), 2u) << b;
  }
}

TEST_F(PaintedScope, TheSummedCurveFillsBetweenItsStaticAndFullRangeResponsesUnderItsLiveLine)
{
  painter.DrawBandCurves(c);
  const IColor line = s.mColors[8];
  const IColor fill = WithAlpha(line, 32);

  // One fill column per plot column, from the static row down to the full-range row.
  int fills = 0;
  for (const auto& r : c.rects)
  {
    ASSERT_EQ(r.color, fill);
    EXPECT_EQ(r.rect.T, CurveY(0.0));
    EXPECT_EQ(r.rect.B, CurveY(-12.0));
    EXPECT_EQ(r.rect.W(), 1);
    EXPECT_EQ(r.rect.L, 106 + fills);
    ++fills;
  }
  EXPECT_EQ(fills, 848);

  // The live line at +6 dB, two pixels thick: each piece and its four
  // one-pixel shifts; the first piece starts one pixel inside the plot.
  const auto lines = LinesIn(line);
  ASSERT_EQ(lines.size(), 5u * 848u);
  EXPECT_EQ(lines[0].x1, 107.0f);
  EXPECT_EQ(lines[0].y1, CurveY(6.0));
  EXPECT_EQ(lines[1].y1, CurveY(6.0) + 1);
  EXPECT_EQ(lines[2].x1, 108.0f);
  EXPECT_EQ(lines[3].y1, CurveY(6.0) - 1);
  EXPECT_EQ(lines[4].x1, 106.0f);
  EXPECT_EQ(lines[5 * 847].x2, 954.0f);

  // Every summed query was held, and there was one hold for the one curve shown.
  EXPECT_EQ(holds, 1);
  EXPECT_EQ(unheldSummedQueries, 0);
}

TEST_F(PaintedScope, DetectorCurvesOfDynamicBandsAreThinLinesDrawnWithoutHoldingTheBands)
{
  s.active[2] = 2;
  s.mShowCurve[0] = 0;
  s.mShowCurve[3] = 1;  // Mid
  painter.DrawBandCurves(c);

  IColor detector = FrequencyPaletteColor(s.freq[2]);
  detector.A = 128;
  const auto lines = LinesIn(detector);
  ASSERT_EQ(lines.size(), 848u);
  for (const auto& l : lines)
    EXPECT_EQ(l.y1, CurveY(-3.0));
  EXPECT_EQ(heldBandQueries, 0);

  // The detector curve comes first, then the Mid curve in its own colour.
  EXPECT_EQ(c.lines.front().color, detector);
  EXPECT_EQ(c.lines.back().color, s.mColors[17]);
  EXPECT_EQ(holds, 1);
}

TEST_F(PaintedScope, CurvesLeavingThePlotDrawNoLinePiecesAndNoFill)
{
  summed[0] = summed[1] = summed[2] = 200.0;
  painter.DrawBandCurves(c);
  EXPECT_TRUE(c.lines.empty());
  EXPECT_TRUE(c.rects.empty());

  // Nothing at all while the bands are off or an audition runs.
  summed[0] = 0.0;
  s.mFiltersOn = 0;
  painter.DrawBandCurves(c);
  s.mFiltersOn = 1;
  s.mAuditionActive = 1;
  painter.DrawBandCurves(c);
  EXPECT_EQ(c.order, "");
}

TEST_F(PaintedScope, FrameShadowFadesInwardsAlongLeftRightAndBottom)
{
  painter.DrawFrameShadow(c);
  ASSERT_EQ(c.lines.size(), 3u * 32u);
  // i = 0 just outside the plot at full opacity.
  EXPECT_EQ(c.lines[0].x1, 104.0f);
  EXPECT_EQ(c.lines[0].y1, 401.0f);
  EXPECT_EQ(c.lines[0].x2, 956.0f);
  EXPECT_EQ(c.lines[1].y1, 59.0f);
  EXPECT_EQ(c.lines[2].x1, 956.0f);
  // Alpha: 255 sqrt(max(1 - i / 32, 0.3)), truncated.
  const struct
  {
    int i, alpha;
  } cases[] = {{0, 255}, {16, 180}, {22, 142}, {23, 139}, {31, 139}};
  for (const auto& k : cases)
  {
    EXPECT_EQ(c.lines[3 * k.i].color, IColor(k.alpha, 19, 19, 19)) << k.i;
    EXPECT_EQ(c.lines[3 * k.i + 1].x1, 104.0f + k.i) << k.i;
  }
}

TEST_F(PaintedScope, HandlesShowTheirModeHighlightAndChannel)
{
  s.active[0] = 0;
  s.active[1] = 2;
  s.mHighlight[1] = 1.0;
  s.mHighlight[3] = 0.75;  // 191
  s.channel[2] = 1;        // Left
  s.channel[3] = 3;        // Mid
  s.channel[4] = 4;        // Side
  s.channel[5] = 2;        // Right
  s.UpdateHandleRects();
  painter.DrawBandHandles(c);

  const auto centre = [&](int b) { return std::make_pair(s.mHandleCentre[b].L, s.mHandleCentre[b].T); };
  // The inactive band first: its rim and dark disc.
  ASSERT_GE(c.circles.size(), 2u);
  EXPECT_EQ(std::make_pair(c.circles[0].cx, c.circles[0].cy), centre(0));
  EXPECT_EQ(c.circles[0].r, 7.0f);
  EXPECT_EQ(c.circles[0].color, s.mColors[26]);
  EXPECT_EQ(c.circles[1].r, 5.0f);
  EXPECT_EQ(c.circles[1].color, s.mColors[25]);

  const auto rim = [&](int b) { return CirclesAt(centre(b).first, centre(b).second).at(0); };
  // Dynamic band 1, fully highlighted; static bands at the least alpha or their highlight.
  EXPECT_EQ(rim(1).color, IColor(255, 240, 100, 100));
  EXPECT_EQ(rim(2).color, IColor(128, 240, 235, 245));
  EXPECT_EQ(rim(3).color, IColor(191, 240, 235, 245));
  EXPECT_EQ(CirclesAt(centre(3).first, centre(3).second).at(1).color,
            WithAlpha(FrequencyPaletteColor(s.freq[3]), 191));
  // The table keeps the alpha of the last band drawn, for both rims.
  EXPECT_EQ(s.mColors[23].A, 128);
  EXPECT_EQ(s.mColors[24].A, 128);

  // Triangles (D = 20, size 7): Left, Mid, Side as Right then Left, Right.
  ASSERT_EQ(c.triangles.size(), 5u);
  const int x2 = centre(2).first, y2 = centre(2).second;
  EXPECT_EQ(c.triangles[0].x1, x2 - 20);
  EXPECT_EQ(c.triangles[0].x2, x2 - 13);
  EXPECT_EQ(c.triangles[0].y2, y2 - 7);
  EXPECT_EQ(c.triangles[0].y3, y2 + 7);
  EXPECT_EQ(c.triangles[0].color, IColor(64, 170, 170, 255));
  const int x3 = centre(3).first, y3 = centre(3).second;
  EXPECT_EQ(c.triangles[1].x1, x3 - 7);
  EXPECT_EQ(c.triangles[1].y1, y3 + 13);
  EXPECT_EQ(c.triangles[1].y3, y3 + 20);
  EXPECT_EQ(c.triangles[1].color, IColor(191, 255, 255, 170));
  EXPECT_EQ(c.triangles[2].x1, centre(4).first + 20);
  EXPECT_EQ(c.triangles[3].x1, centre(4).first - 20);
  EXPECT_EQ(c.triangles[2].color, IColor(64, 170, 255, 170));
  EXPECT_EQ(c.triangles[4].x1, centre(5).first + 20);
  EXPECT_EQ(c.triangles[4].color, IColor(64, 255, 170, 170));
  // No band was clicked: no ring.
  EXPECT_TRUE(c.arcs.empty());
}

TEST_F(PaintedScope, TheClickedDynamicBandShowsItsLevelAndGainReductionRingsAndNeedles)
{
  s.active[1] = 2;
  s.mClickedBand = 1;
  painter.DrawBandHandles(c);
  const int x = s.mHandleCentre[1].L, y = s.mHandleCentre[1].T;

  const auto disc = CirclesAt(x, y);
  ASSERT_EQ(disc.size(), 3u);
  EXPECT_EQ(disc[0].r, 20.0f);
  EXPECT_EQ(disc[0].color, IColor(128, 64, 64, 64));

  // Radii 2, 2.5 .. 20 for the level ring, then for the reduction.
  ASSERT_EQ(c.arcs.size(), 2u * 37u);
  const auto rad = [](double deg) { return static_cast<float>(deg * kPi / 180.0); };
  // -24 dB: 240 degrees; a reduction of 6 dB runs from 330 degrees to 360.
  EXPECT_FLOAT_EQ(c.arcs[0].r, 2.0f);
  EXPECT_FLOAT_EQ(c.arcs[36].r, 20.0f);
  EXPECT_FLOAT_EQ(c.arcs[0].from, rad(60.0));
  EXPECT_FLOAT_EQ(c.arcs[0].to, rad(240.0));
  EXPECT_EQ(c.arcs[0].color, IColor(255, 128, 128, 128));
  EXPECT_FLOAT_EQ(c.arcs[37].from, rad(330.0));
  EXPECT_FLOAT_EQ(c.arcs[37].to, rad(360.0));
  EXPECT_EQ(c.arcs[37].color, IColor(255, 171, 71, 71));

  // Threshold -30 dB at 210 degrees, the held reduction -9 dB at 315, each
  // drawn twice, the second one pixel right and down.
  ASSERT_EQ(c.lines.size(), 4u);
  EXPECT_FLOAT_EQ(c.lines[0].x2, x - 10.0f);
  EXPECT_NEAR(c.lines[0].y2, y + 17.3205f, 1e-3);
  EXPECT_EQ(c.lines[0].color, IColor(192, 255, 255, 127));
  EXPECT_FLOAT_EQ(c.lines[1].x1, x + 1.0f);
  EXPECT_NEAR(c.lines[1].y2, y + 18.3205f, 1e-3);
  EXPECT_NEAR(c.lines[2].x2, x - 14.1421f, 1e-3);
  EXPECT_NEAR(c.lines[2].y2, y - 14.1421f, 1e-3);

  // A boost beyond 0.1 dB runs on from 360 degrees; exactly 0.1 dB draws none.
  c.Clear();
  s.grDb[1] = 3.0;
  painter.DrawBandHandles(c);
  EXPECT_FLOAT_EQ(c.arcs[37].from, rad(360.0));
  EXPECT_FLOAT_EQ(c.arcs[37].to, rad(63.0 / 72.0 * 360.0 + 60.0));
  c.Clear();
  s.grDb[1] = 0.1;
  painter.DrawBandHandles(c);
  EXPECT_EQ(c.arcs.size(), 37u);

  // A static band that was last clicked shows no ring.
  c.Clear();
  s.active[1] = 1;
  painter.DrawBandHandles(c);
  EXPECT_TRUE(c.arcs.empty());
}

TEST_F(PaintedScope, HandlesWhoseRingWouldLeaveThePlotAreNotDrawn)
{
  // 10 Hz sits on the plot's left edge: no room for the ring's width.
  s.freq[0] = 10.0;
  s.active[1] = 0;
  s.freq[1] = 10.0;
  painter.DrawBandHandles(c);
  EXPECT_TRUE(CirclesAt(106, s.mHandleCentre[0].T).empty());
  EXPECT_EQ(c.circles.size(), 2u * 4u);
}

TEST_F(PaintedScope, MouseReadoutBoxesFollowTheHitBand)
{
  s.freq[2] = 1000.0;
  s.gain[2] = 6.0;
  s.UpdateHandleRects();
  s.mHitBand = 2;
  s.mMouseX = s.mHandleCentre[2].L;
  s.mMouseY = s.mHandleCentre[2].T;
  painter.DrawMouseReadout(c);

  ASSERT_EQ(c.texts.size(), 4u);
  ASSERT_EQ(c.rects.size(), 4u);
  // Frequency: "9999.9" is 36 pixels at 12; column (int) p(1000) = 487.
  EXPECT_EQ(c.texts[0].text, "1000.0");
  EXPECT_EQ(c.texts[0].rect, IRECT(575, 387, 611, 399));
  EXPECT_EQ(c.rects[0].rect, IRECT(570, 387, 616, 399));
  EXPECT_EQ(c.rects[0].color, IColor(128, 19, 19, 19));
  // Note with cents above it: "A#9 +99C" is 48 pixels; top 399 - 24 - 4.
  EXPECT_EQ(c.texts[1].text, "B 5 +21C");
  EXPECT_EQ(c.texts[1].rect, IRECT(569, 371, 617, 383));
  // Level at the left edge, in the level label's width ("-144": 24).
  EXPECT_EQ(c.texts[2].rect.L, 108);
  EXPECT_EQ(c.texts[2].rect.R, 132);
  // The band's gain in its colour at the right edge ("-48.0": 30), centred on its row.
  EXPECT_EQ(c.texts[3].text, "6.0");
  EXPECT_EQ(c.texts[3].rect, IRECT(924, 160, 954, 172));
  EXPECT_EQ(c.texts[3].style.color, IColor(255, 255, 196, 53));

  // Without the note line, and outside the plot nothing.
  c.Clear();
  s.mShowMusicalNote = 0;
  painter.DrawMouseReadout(c);
  EXPECT_EQ(c.texts.size(), 3u);
  c.Clear();
  s.mMouseX = -1;
  painter.DrawMouseReadout(c);
  EXPECT_EQ(c.order, "");
}

TEST_F(PaintedScope, MouseReadoutAwayFromBandsReadsTheAxesAndStaysInsideThePlot)
{
  s.mMouseX = 950;
  s.mMouseY = 60;
  painter.DrawMouseReadout(c);
  ASSERT_EQ(c.texts.size(), 4u);
  // 10^(1 + 844 / 848 log10 3000) Hz, above 9999: "99999" (30 pixels), kept 5 inside R.
  EXPECT_EQ(c.texts[0].text, std::to_string(static_cast<int>(
                                 std::floor(std::pow(10.0, 1.0 + 844.0 / 848.0 * std::log10(3000.0)) + 0.5))));
  EXPECT_EQ(c.texts[0].rect, IRECT(919, 387, 949, 399));
  EXPECT_EQ(c.texts[1].text, "---");  // above 20 kHz
  // The level box at the top edge: "-0", the gain box "35.7" (-60 + 339 / 340 x 96).
  EXPECT_EQ(c.texts[2].text, "-0");
  EXPECT_EQ(c.texts[2].rect.T, 59);
  EXPECT_EQ(c.texts[3].text, "35.7");
  EXPECT_EQ(c.texts[3].rect.T, 59);
}

TEST_F(PaintedScope, FrequencyTrackerShowsThePeakAndItsBoxes)
{
  s.mPrePeak = {1000.0, -30.0};
  painter.DrawFrequencyTracker(c, 1);
  ASSERT_EQ(c.circles.size(), 1u);
  EXPECT_EQ(c.circles[0].cx, 593);
  EXPECT_EQ(c.circles[0].cy, 166);
  EXPECT_EQ(c.circles[0].r, 2.0f);
  EXPECT_EQ(c.circles[0].color, kColorRed);
  // Tracker font 20: "99999Hz" is 70 pixels, "A#9  +99C" 90.
  ASSERT_EQ(c.texts.size(), 2u);
  EXPECT_EQ(c.texts[0].text, "1000Hz");
  EXPECT_EQ(c.texts[0].rect, IRECT(852, 59, 922, 79));
  EXPECT_EQ(c.rects[0].rect, IRECT(847, 59, 927, 79));
  EXPECT_EQ(c.texts[1].text, "B 5 +21C");
  EXPECT_EQ(c.texts[1].rect, IRECT(752, 59, 842, 79));

  // The post peak for mode 2; beyond the view only the boxes; at -90 dB nothing.
  c.Clear();
  s.mPostPeak = {25000.0, -20.0};
  s.mViewFreqMax = 20000.0;
  painter.DrawFrequencyTracker(c, 2);
  EXPECT_TRUE(c.circles.empty());
  EXPECT_EQ(c.texts.size(), 2u);
  c.Clear();
  s.mPostPeak = {1000.0, -90.0};
  painter.DrawFrequencyTracker(c, 2);
  EXPECT_EQ(c.order, "");
}

TEST_F(PaintedScope, AuditionBoxHangsFromTheMouseWithinThePlot)
{
  s.mMouseX = 120;
  s.mMouseY = 300;
  painter.DrawAuditionBox(c);
  ASSERT_EQ(c.rects.size(), 1u);
  EXPECT_EQ(c.rects[0].rect, IRECT(106, 300, 152, 399));
  EXPECT_EQ(c.rects[0].color, IColor(64, 255, 255, 127));
}

TEST_F(PaintedScope, HoveringAPianoKeyRedrawsItAndNamesItsNote)
{
  s.mCheatSheet = 1;
  s.freq[0] = 440.0;
  s.mHitBand = 0;
  s.mMouseX = 500;
  s.mMouseY = 200;
  painter.DrawCheatSheetHover(c);
  // The key of A4 filled in red, then the note box: p(440) = 400, "A#9" 18 wide, 20 below the top.
  ASSERT_EQ(c.rects.size(), 2u);
  EXPECT_EQ(c.rects[0].color, IColor(128, 255, 0, 0));
  ASSERT_EQ(c.texts.size(), 1u);
  EXPECT_EQ(c.texts[0].text, "A 4");
  EXPECT_EQ(c.texts[0].rect, IRECT(497, 79, 515, 91));
  EXPECT_EQ(c.rects[1].rect, IRECT(492, 79, 520, 91));

  // A band sheet: the hovered entry's name in white.
  c.Clear();
  s.mCheatSheet = 2;
  painter.DrawCheatSheetHover(c);
  ASSERT_EQ(c.texts.size(), 1u);
  EXPECT_EQ(c.texts[0].text, "LOWER MID");
  EXPECT_EQ(c.texts[0].style.color, kColorWhite);
  EXPECT_TRUE(c.texts[0].style.alignLeft);
}

TEST_F(PaintedScope, BandSheetNamesShrinkToFitTheirEntries)
{
  s.mCheatSheet = 2;  // "General 1"
  painter.DrawCheatSheet(c, false, 1.0);
  // 8 entries: two edge lines each, then the box, then the name (the sheet
  // font measures 7 pixels per character).
  EXPECT_EQ(c.lines.size(), 16u);
  ASSERT_EQ(c.texts.size(), 8u);
  EXPECT_EQ(c.texts[0].text, "SUB BASS");
  EXPECT_EQ(c.texts[0].rect, IRECT(108, 59, 126, 71));
  EXPECT_EQ(c.texts[2].text, "UB");  // 160..300 Hz: 66 pixels for 70 of "UPPER BASS"
  EXPECT_EQ(c.texts[0].style.color, s.mColors[0]);
}
