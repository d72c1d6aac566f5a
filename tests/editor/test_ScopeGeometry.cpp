/*
 * Checks ScopeModel geometry through ScopeTestModel: the plot rectangle and its three 32-pixel
 * scale strips, the mapping of each band's frequency and gain to a handle centre with its handle
 * and hover rectangles, the text metrics derived from scale factors, and the level and gain ranges
 * set by gain zoom. Rescale, SetGainZoom and UpdateHandleRects each recompute handle positions
 * from the current axes. MarkGeometryStale defers that work until ApplyStaleGeometry runs.
 * ScopeAxes is also checked on its own as the mapping from pixels to frequency, gain and level and
 * back.
 */
#include "tests/editor/ScopeTestModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// About 3.477 decades. Expected columns below are derived as 848 x log10(f / 10) / kFullDecades.
const double kFullDecades = std::log10(3000.0);  // 10 Hz .. 30 kHz

// A text measure that makes every character 7 pixels wide per 12 pixels of font.
int FakeMeasure(const char* text, int fontSize)
{
  // The integer division truncates. At font size 9 a 4-character text is 4 x 7 x 9 / 12 = 21
  // pixels, not 4 x 5.25 rounded up.
  return static_cast<int>(std::string(text).size()) * 7 * fontSize / 12;
}
}  // namespace

// The default model gives an 848 x 340 plot, with 32-pixel strips along its left, right and bottom
// edges.
TEST(ScopeGeometry, CompactPlotIsTheRectangleInsetByEightAndFivePixels)
{
  ScopeTestModel s;
  EXPECT_EQ(s.mPlotRECT, IRECT(106, 59, 954, 399));
  EXPECT_EQ(s.mPlotW, 848);
  EXPECT_EQ(s.mPlotH, 340);
  EXPECT_EQ(s.mLeftScaleRECT, IRECT(106, 59, 138, 399));
  EXPECT_EQ(s.mRightScaleRECT, IRECT(922, 59, 954, 399));
  EXPECT_EQ(s.mFreqScaleRECT, IRECT(106, 367, 954, 399));
}

TEST(ScopeGeometry, ScaledPlotsKeepTheirStripsThirtyTwoPixelsWide)
{
  struct Case
  {
    double scale;
    IRECT rect;
    IRECT plot;
  };
  // The editor's scope rectangle at 50 % and 150 %; insets (int)(8 s) and (int)(5 s).
  const Case cases[] = {{0.5, IRECT(49, 27, 481, 202), IRECT(53, 29, 477, 200)},
                        {1.5, IRECT(147, 81, 1443, 606), IRECT(159, 88, 1431, 599)}};
  // Worked at 1.5: the insets are (int)12 = 12 and (int)7.5 = 7, so 147 + 12 = 159, 81 + 7 = 88,
  // 1443 - 12 = 1431 and 606 - 7 = 599. The strip width stays 32 and is not scaled.
  for (const Case& c : cases)
  {
    ScopeTestModel s;
    s.Rescale(c.rect, c.scale, c.scale, FakeMeasure);
    EXPECT_EQ(s.mPlotRECT, c.plot) << c.scale;
    EXPECT_EQ(s.mLeftScaleRECT.W(), 32) << c.scale;
    EXPECT_EQ(s.mFreqScaleRECT, IRECT(c.plot.L, c.plot.B - 32, c.plot.R, c.plot.B)) << c.scale;
  }
  // The smallest plot the layout makes.
  ScopeTestModel s;
  // 424 = 477 - 53 and 171 = 200 - 29, from the 0.5 case above.
  s.Rescale(IRECT(49, 27, 481, 202), 0.5, 0.5, FakeMeasure);
  EXPECT_EQ(s.mPlotW, 424);
  EXPECT_EQ(s.mPlotH, 171);
}

TEST(ScopeGeometry, ThousandHertzAtZeroDecibelsSitsAtTheCompactPlotsHandleCentre)
{
  ScopeTestModel s;
  s.freq[2] = 1000.0;
  s.gain[2] = 0.0;
  s.UpdateHandleRects();
  // x: 106 + (int)(848 x 2 / log10 3000) = 106 + 487; y: 399 - (int)(340 x 60 / 96) = 399 - 212.
  EXPECT_EQ(s.mHandleCentre[2], IRECT(593, 187, 0, 0));
  // The handle rectangle is the centre ±7 (radius 7), and the hover rectangle is ±28, twice the
  // 14-pixel diameter. dB per pixel is 96 / 340.
  EXPECT_EQ(s.mHandleRECT[2], IRECT(586, 180, 600, 194));
  EXPECT_EQ(s.mHoverRECT[2], IRECT(565, 159, 621, 215));
  EXPECT_NEAR(s.mDbPerPixel, 0.28235294, 1e-8);
  EXPECT_DOUBLE_EQ(s.mDecadesPerPixel, kFullDecades / 848.0);
}

// With the view at 100 Hz to 10 kHz, a band at 100 Hz maps to column 0, and -60 dB, the gain
// range's minimum, maps to the bottom row 399. The view is two decades wide, hence 2 / 848 decades
// per pixel.
TEST(ScopeGeometry, BandAtTheViewsLowerEdgeAndTheRangesMinimumSitsAtTheBottomLeft)
{
  ScopeTestModel s;
  s.mViewFreqMin = 100.0;
  s.mViewFreqMax = 10000.0;
  s.freq[0] = 100.0;
  s.gain[0] = -60.0;
  // Outside the view: nothing clamps the handle into the plot.
  s.freq[1] = 20000.0;
  s.UpdateHandleRects();
  EXPECT_EQ(s.mHandleCentre[0], IRECT(106, 399, 0, 0));
  EXPECT_GT(s.mHandleCentre[1].L, s.mPlotRECT.R);
  EXPECT_DOUBLE_EQ(s.mDecadesPerPixel, 2.0 / 848.0);
}

TEST(ScopeGeometry, HandlesStayZeroUntilTheBandsAreSet)
{
  class Bare : public ScopeModel
  {
  public:
    // A model built straight on ScopeModel, with no band values set by a test model.
    Bare() : ScopeModel(ScopeTestModel::CompactRect(), 122, 10.0, 30000.0, 44100.0) {}

  protected:
    // Do-nothing overrides: this model reports no gestures, and every menu reads as dismissed.
    void ReportGesture() override {}
    bool OpenBandMenu(int, const IMouseMod&, ScopeMenuId&, int&) override { return false; }
  };
  Bare s;
  // Rescale, PlaceInRect and SetGainZoom alone must leave every handle rectangle and centre empty.
  s.Rescale(IRECT(0, 0, 500, 300), 1.25, 1.25, FakeMeasure);
  s.PlaceInRect(IRECT(10, 10, 600, 400), 1.0, 1.0);
  s.SetGainZoom(0.5);
  for (int k = 0; k < ScopeModel::kMaxBands; ++k)
  {
    EXPECT_TRUE(s.mHandleRECT[k].Empty()) << k;
    EXPECT_TRUE(s.mHandleCentre[k].Empty()) << k;
  }
}

TEST(ScopeGeometry, RescaleMovesTheHandlesWithThePlot)
{
  ScopeTestModel s;
  s.freq[0] = 1000.0;
  // Rescale recomputes the handle for the new plot. 1272 x 2 / log10 3000 truncates to 731, giving
  // x = 890, and (int)(511 x 60 / 96) = 319, giving y = 280.
  s.Rescale(IRECT(147, 81, 1443, 606), 1.5, 1.5, FakeMeasure);
  // Plot (159, 88)-(1431, 599): 1272 x 511; radius (int)(7 x 1.5) = 10.
  EXPECT_EQ(s.mHandleCentre[0], IRECT(159 + int(1272.0 * 2.0 / kFullDecades), 599 - int(511.0 * 60.0 / 96.0), 0, 0));
  // The width is twice the scaled radius of 10.
  EXPECT_EQ(s.mHandleRECT[0].W(), 20);
  EXPECT_DOUBLE_EQ(s.mDbPerPixel, 96.0 / 511.0);
}

TEST(ScopeGeometry, HandlesMovedFromAnotherThreadFollowWhenTheMainThreadAppliesThem)
{
  ScopeTestModel s;
  const IRECT before = s.mHandleRECT[2];
  s.freq[2] = 1000.0;
  // Changing freq alone does not move the handle. MarkGeometryStale only sets a flag, and the
  // rectangle stays as before until ApplyStaleGeometry runs.
  s.MarkGeometryStale();
  EXPECT_EQ(s.mHandleRECT[2], before);
  s.ApplyStaleGeometry();
  EXPECT_EQ(s.mHandleCentre[2].L, 593);
  // Applied once; nothing more until marked again.
  s.freq[2] = 100.0;
  // The flag was consumed by the first apply, so freq 100 is ignored and the column stays at the
  // 1000 Hz value of 593.
  s.ApplyStaleGeometry();
  EXPECT_EQ(s.mHandleCentre[2].L, 593);
}

TEST(ScopeGeometry, TextMetricsFollowTheirOwnScaleFactor)
{
  ScopeTestModel s;
  // Vertical metrics from sy, horizontal ones from sx.
  s.UpdateTextMetrics(2.0, 0.75, FakeMeasure);
  const ScopeTextMetrics& m = s.mMetrics;
  // Each value matches a base times its factor, truncated. Font 12 x 0.75 = 9, radius (int)(7 x
  // 0.75) = 5, box margin 5 x 2 = 10 and pre-strip offset 67 x 2 = 134. The diameter is twice the
  // radius.
  EXPECT_EQ(m.mFontSize, 9);
  EXPECT_EQ(m.mSheetFontSize, 11);
  EXPECT_EQ(m.mHandleRadius, 5);
  EXPECT_EQ(m.mHandleDiameter, 10);
  EXPECT_EQ(m.mTrackerFontSize, 15);
  EXPECT_EQ(m.mShadowDepth, 64);
  EXPECT_EQ(m.mPreStripOffset, 134);
  EXPECT_EQ(m.mPostStripOffset, 96);
  EXPECT_EQ(m.mStripHeight, 32);
  EXPECT_EQ(m.mTrackerRightMargin, 64);
  EXPECT_EQ(m.mBoxMargin, 10);
  EXPECT_EQ(m.mTrackerGap, 20);
  EXPECT_EQ(m.mBandLabelHeight, 30);
  EXPECT_EQ(m.mBlackKeyHeight, 20);
  EXPECT_EQ(m.mSheetLabelW, 40);
  EXPECT_EQ(m.mSheetLabelH, 24);
  // Widths measured at the new font size: "-144", "-48", "-48.0" at 9 pixels.
  EXPECT_EQ(m.mLevelLabelW, 4 * 7 * 9 / 12);
  EXPECT_EQ(m.mGainLabelW, 3 * 7 * 9 / 12);
  EXPECT_EQ(m.mGainReadoutW, 5 * 7 * 9 / 12);

  // m is a reference to mMetrics, so after the second call it reads the new values: for example
  // (int)(7 x 1.25) = 8 and (int)(67 x 1.25) = 83.
  s.UpdateTextMetrics(1.25, 1.25, FakeMeasure);
  EXPECT_EQ(m.mFontSize, 15);
  EXPECT_EQ(m.mHandleRadius, 8);
  EXPECT_EQ(m.mHandleDiameter, 16);
  EXPECT_EQ(m.mPreStripOffset, 83);
  EXPECT_EQ(m.mBoxMargin, 6);
}

TEST(ScopeGeometry, SetGainZoomPicksTheLevelStepsByZoom)
{
  struct Case
  {
    double zoom;
    double steps[4];
  };
  // The steps change between the listed zooms. For example, 0.07 gives 1, 1, 3, 3 while 0.08 gives
  // 1, 3, 3, 6. The first step is 1 in every case, and every zoom from 0.5 up gives the widest
  // set.
  const Case cases[] = {{0.01, {1, 1, 3, 3}},  {0.07, {1, 1, 3, 3}},   {0.08, {1, 3, 3, 6}},   {0.19, {1, 3, 3, 6}},
                        {0.2, {1, 3, 6, 6}},   {0.29, {1, 3, 6, 6}},   {0.3, {1, 6, 9, 9}},    {0.4, {1, 6, 12, 12}},
                        {0.49, {1, 6, 12, 12}}, {0.5, {1, 12, 24, 24}}, {2.0, {1, 12, 24, 24}}};
  for (const Case& c : cases)
  {
    ScopeTestModel s;
    s.SetGainZoom(c.zoom);
    EXPECT_EQ(s.mGainZoom, c.zoom);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(s.mLevelSteps[i], c.steps[i]) << c.zoom << " step " << i;
  }
}

TEST(ScopeGeometry, SetGainZoomSetsBothRanges)
{
  struct Case
  {
    double zoom, dbOffset, eqZoom;
    double level[2], gain[2];
  };
  // Level: -48 -/+ max(max(z, 3/48) 48, 3) + offset. Gain: (-/+48 - 12) max(eqZoom, 3/48).
  const Case cases[] = {
      {1.0, 0.0, 1.0, {-96, 0}, {-60, 36}},
      {0.5, 0.0, 0.5, {-72, -24}, {-30, 18}},
      {0.01, 0.0, 0.01, {-51, -45}, {-3.75, 2.25}},
      {1.0, -2.0, 1.0, {-98, -2}, {-60, 36}},
      {2.0, 3.0, 2.0, {-141, 51}, {-120, 72}},
  };
  // Worked: a zoom of 0.01 is below 3/48, so the half-width is max(0.0625 x 48, 3) = 3 and the
  // level range is -51 to -45. The gain uses eqZoom 0.01 raised to 0.0625, so -60 x 0.0625 = -3.75
  // and 36 x 0.0625 = 2.25. At zoom 2 with offset 3, the range is -48 ∓ 96 + 3 = -141 to 51.
  for (const Case& c : cases)
  {
    ScopeTestModel s;
    s.mDbOffset = c.dbOffset;
    s.mEQZoom = c.eqZoom;
    s.SetGainZoom(c.zoom);
    EXPECT_DOUBLE_EQ(s.mLevelRange[0], c.level[0]) << c.zoom;
    EXPECT_DOUBLE_EQ(s.mLevelRange[1], c.level[1]) << c.zoom;
    EXPECT_DOUBLE_EQ(s.mGainRange[0], c.gain[0]) << c.zoom;
    EXPECT_DOUBLE_EQ(s.mGainRange[1], c.gain[1]) << c.zoom;
  }
}

TEST(ScopeGeometry, SetGainZoomMovesTheHandlesWithTheNewRange)
{
  ScopeTestModel s;
  s.gain[0] = 12.0;
  s.mEQZoom = 0.5;
  s.SetGainZoom(1.0);
  // -30..18 over 340 pixels: 12 dB is at 399 - (int)(340 x 42 / 48).
  EXPECT_EQ(s.mHandleCentre[0].T, 399 - 297);
  // The gain range comes from mEQZoom 0.5 and not from the zoom of 1.0 passed in, so 48 dB spreads
  // over 340 pixels.
  EXPECT_DOUBLE_EQ(s.mDbPerPixel, 48.0 / 340.0);
}

TEST(ScopeGeometry, ConstructionSetsTheFullViewAndDefaultRanges)
{
  ScopeTestModel s;
  EXPECT_EQ(s.mViewFreqMin, 10.0);
  EXPECT_EQ(s.mViewFreqMax, 30000.0);
  EXPECT_DOUBLE_EQ(s.mFullDecades, kFullDecades);
  // log10 2 is one octave expressed in decades.
  EXPECT_DOUBLE_EQ(s.mMinViewDecades, std::log10(2.0));
  EXPECT_EQ(s.mCommandId, 122);
  // -1 for the mouse and the bands, and 1.0 for the mouse frequency, are the same "no position"
  // values that OnMouseOut restores in the gesture tests.
  EXPECT_EQ(s.mMouseX, -1);
  EXPECT_EQ(s.mHitBand, -1);
  EXPECT_EQ(s.mClickedBand, -1);
  EXPECT_EQ(s.mMouseFreq, 1.0);
}

TEST(ScopeAxes, MapsFrequencyGainAndLevelBothWays)
{
  const double gain[2] = {-60.0, 36.0};
  const double level[2] = {-96.0, 0.0};
  const ScopeAxes a(IRECT(106, 59, 954, 399), 10.0, 30000.0, gain, level);
  // Columns map logarithmically: column 424, the middle of 848, gives the geometric mean sqrt(10 x
  // 30000). The gain maps linearly, so row 229, halfway up, gives -12 dB.
  EXPECT_DOUBLE_EQ(a.ColumnFreq(0), 10.0);
  EXPECT_NEAR(a.ColumnFreq(848), 30000.0, 1e-9);
  EXPECT_DOUBLE_EQ(a.MouseFreq(106), 10.0);
  EXPECT_NEAR(a.MouseFreq(106 + 424), std::sqrt(10.0 * 30000.0), 1e-9);
  EXPECT_DOUBLE_EQ(a.MouseGainDb(399), -60.0);
  EXPECT_DOUBLE_EQ(a.MouseGainDb(59), 36.0);
  EXPECT_DOUBLE_EQ(a.MouseGainDb(229), -12.0);
  // FreqX, GainY and LevelY truncate toward the left or the bottom edge. For example, 243.88
  // becomes 243 and 162.9 becomes 162.
  EXPECT_EQ(a.FreqX(10.0), 106);
  EXPECT_EQ(a.FreqX(100.0), 106 + 243);  // 848 / log10 3000 = 243.88
  EXPECT_EQ(a.FreqX(0.0), 106);          // 0 Hz has no place on the log axis
  EXPECT_EQ(a.GainY(36.0), 59);
  EXPECT_EQ(a.LevelY(-50.0), 399 - 162);  // 340 x 46 / 96 = 162.9
}
