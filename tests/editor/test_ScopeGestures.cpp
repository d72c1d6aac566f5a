/*
 * Drives ScopeModel's mouse handlers through ScopeTestModel, which collects each reported gesture
 * as a Report in reports and scripts the band menu's answer. Each handler hit-tests the handles
 * and strips, sets event flags and position fields, reports, and must then clear every event flag,
 * which ExpectEventFlagsClear checks. Presses, drags, wheels and double clicks report only on a
 * handle or inside the plot. Right clicks and shift-control clicks on a handle open the band menu
 * and report only its choice. The distance from a handle sets that band's hover flag and
 * highlight.
 */
#include "tests/editor/ScopeTestModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The argument order is left, right, then shift and control, matching the .R, .S and .C checks
// below.
const IMouseMod kLeft(true, false);
const IMouseMod kRight(false, true);
const IMouseMod kShiftControlLeft(true, false, true, true);

class ScopeGestures : public ::testing::Test
{
protected:
  ScopeTestModel s;

  // Handle centres are stored as zero-size IRECTs, so L and T are the centre's x and y.
  int CX(int band) const { return s.mHandleCentre[band].L; }
  int CY(int band) const { return s.mHandleCentre[band].T; }
  // Call this only after a report exists, since back() on an empty vector is undefined.
  const ScopeTestModel::Report& Last() const { return s.reports.back(); }
  // A point in the plot away from handles and strips.
  static constexpr int kFreeX = 700, kFreeY = 100;

  // No event flag may outlive its report.
  void ExpectEventFlagsClear() const
  {
    EXPECT_FALSE(s.mLeftDown);
    EXPECT_FALSE(s.mRightDown);
    EXPECT_FALSE(s.mInDblClick);
    EXPECT_FALSE(s.mInDrag);
    EXPECT_FALSE(s.mInWheel);
    EXPECT_FALSE(s.mInMouseUp);
    EXPECT_FALSE(s.mInMouseOver);
    EXPECT_EQ(s.mStep, 0);
    EXPECT_EQ(s.mDragDX, 0.0);
    EXPECT_EQ(s.mDragDY, 0.0);
  }
};
}  // namespace

TEST_F(ScopeGestures, ActiveHandlesWinOverInactiveOnesAndHigherBandsOverLowerOnes)
{
  // Bands 1 and 3 share one handle position at 1000 Hz.
  s.freq[1] = s.freq[3] = 1000.0;
  s.UpdateHandleRects();
  const int x = CX(1), y = CY(1);

  // With both bands active the higher band wins, an inactive band loses to an active one, and with
  // both inactive the higher band wins again.
  s.HitTest(x, y);
  EXPECT_EQ(s.mHitBand, 3);
  s.active[3] = 0;
  s.HitTest(x, y);
  EXPECT_EQ(s.mHitBand, 1);
  s.active[1] = 0;
  s.HitTest(x, y);
  EXPECT_EQ(s.mHitBand, 3);
  // The handle rectangle's far edges are outside it.
  s.HitTest(x + 7, y);
  EXPECT_EQ(s.mHitBand, -1);
  s.HitTest(x - 7, y - 7);
  EXPECT_EQ(s.mHitBand, 3);
}

TEST_F(ScopeGestures, StripTestPrefersTheFrequencyStripInTheCorners)
{
  // 107, 398 lies in both the left strip and the frequency strip. The frequency strip wins, and
  // the per-strip flags are set to match, with the others zeroed.
  EXPECT_EQ(s.StripTest(107, 398), ScopeStrip::kFreq);
  EXPECT_EQ(s.mOnFreqScale, 1);
  EXPECT_EQ(s.mOnLeftScale, 0);
  EXPECT_EQ(s.StripTest(953, 398), ScopeStrip::kFreq);
  EXPECT_EQ(s.StripTest(110, 200), ScopeStrip::kLeft);
  EXPECT_EQ(s.mOnFreqScale, 0);
  EXPECT_EQ(s.StripTest(950, 200), ScopeStrip::kRight);
  EXPECT_EQ(s.StripTest(kFreeX, kFreeY), ScopeStrip::kNone);
  EXPECT_EQ(s.mOnRightScale, 0);
}

TEST_F(ScopeGestures, MouseDownOnAHandleReportsALeftPressOnThatBand)
{
  s.OnMouseDown(CX(2) + 3, CY(2) - 2, kLeft);
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_TRUE(Last().leftDown);
  EXPECT_EQ(Last().hitBand, 2);
  EXPECT_EQ(Last().clickedBand, 2);
  // inPlot is 0 because the press landed on a handle rather than on the empty plot.
  EXPECT_EQ(Last().inPlot, 0);
  // A press does not move the recorded mouse position.
  EXPECT_EQ(Last().mouseX, -1);
  ExpectEventFlagsClear();
  EXPECT_EQ(s.mHitBand, 2);
  EXPECT_EQ(s.mClickedBand, 2);
}

TEST_F(ScopeGestures, MouseDownOnTheEmptyPlotReportsWhereItLanded)
{
  // The preset band 4 shows that a press on the empty plot clears the clicked band to -1.
  s.mClickedBand = 4;
  s.OnMouseDown(107, 398, kLeft);
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_TRUE(Last().leftDown);
  EXPECT_EQ(Last().hitBand, -1);
  EXPECT_EQ(Last().clickedBand, -1);
  EXPECT_EQ(Last().inPlot, 1);
  EXPECT_EQ(Last().onFreq, 1);
  // The place of the press persists until the next event sets it.
  EXPECT_EQ(s.mInPlot, 1);
  EXPECT_EQ(s.mOnFreqScale, 1);

  s.OnMouseDown(kFreeX, kFreeY, kLeft);
  EXPECT_EQ(Last().onFreq, 0);
  EXPECT_EQ(Last().onLeft + Last().onRight, 0);

  // Outside the plot (in the control's margin) nothing is reported.
  s.OnMouseDown(100, 100, kLeft);
  EXPECT_EQ(s.reports.size(), 2u);
  ExpectEventFlagsClear();
}

TEST_F(ScopeGestures, RightClickOnAHandleReportsOnlyTheMenusChoice)
{
  s.menuChooses = true;
  // BandMenuChoice maps band-menu row 12 to kBandMenuSolo.
  s.menuIndex = 12;  // "Solo"
  s.OnMouseDown(CX(4), CY(4), kRight);
  ASSERT_EQ(s.menuBands.size(), 1u);
  EXPECT_EQ(s.menuBands[0], 4);
  EXPECT_TRUE(s.menuMods[0].R);
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_TRUE(Last().rightDown);
  EXPECT_FALSE(Last().leftDown);
  EXPECT_EQ(Last().hitBand, 4);
  EXPECT_EQ(Last().menuAction, kBandMenuSolo);
  ExpectEventFlagsClear();
  EXPECT_EQ(s.mClickedBand, -1);  // a menu click selects no band

  // Dismissed: nothing reported, the action reads as none.
  s.menuChooses = false;
  s.OnMouseDown(CX(4), CY(4), kRight);
  EXPECT_EQ(s.reports.size(), 1u);
  // A dismissed menu leaves mMenuAction at kBandMenuNone.
  EXPECT_EQ(s.mMenuAction, kBandMenuNone);

  // Away from the handles a right click does nothing at all.
  s.OnMouseDown(kFreeX, kFreeY, kRight);
  // The count stays 2 because only the two clicks on the handle opened the menu.
  EXPECT_EQ(s.menuBands.size(), 2u);
  EXPECT_EQ(s.reports.size(), 1u);
}

TEST_F(ScopeGestures, ShiftControlClickOpensTheBandMenuAndReportsNothingElse)
{
  s.menuChooses = true;
  s.menuId = ScopeMenuId::kType;
  s.menuIndex = 2;  // "Type", third entry
  // A left press held with shift and control opens the menu instead of acting as a plain press.
  // The single report still carries leftDown together with the submenu's action and value.
  s.OnMouseDown(CX(0), CY(0), kShiftControlLeft);
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_TRUE(Last().leftDown);
  EXPECT_FALSE(Last().rightDown);
  EXPECT_EQ(Last().menuAction, kBandMenuType);
  EXPECT_EQ(Last().menuValue, 2);
  EXPECT_TRUE(s.menuMods[0].S && s.menuMods[0].C);

  // On the empty plot this press opens no menu and reports nothing.
  s.OnMouseDown(kFreeX, kFreeY, kShiftControlLeft);
  EXPECT_EQ(s.reports.size(), 1u);
  EXPECT_EQ(s.menuBands.size(), 1u);
}

TEST_F(ScopeGestures, TheReleaseThatClosesTheMenuIsNoPressAndTheChoiceKeepsItsBand)
{
  s.menuChooses = true;
  s.menuIndex = 18;  // "Move Out"
  // While the menu is open, the test menu feeds a mouse-over and a mouse-up into the model, and
  // these are reported before the choice.
  s.releaseDuringMenu = true;
  s.OnMouseDown(CX(5), CY(5), kShiftControlLeft);
  ASSERT_EQ(s.reports.size(), 3u);
  const ScopeTestModel::Report& over = s.reports[0];
  const ScopeTestModel::Report& release = s.reports[1];
  const ScopeTestModel::Report& choice = s.reports[2];
  EXPECT_TRUE(over.mouseOver);
  EXPECT_TRUE(release.mouseUp);
  // The release reports no press and no menu action. The choice that follows still names band 5.
  EXPECT_FALSE(release.leftDown);
  EXPECT_FALSE(release.rightDown);
  EXPECT_EQ(release.menuAction, kBandMenuNone);
  EXPECT_TRUE(choice.leftDown);
  EXPECT_EQ(choice.hitBand, 5);
  EXPECT_EQ(choice.menuAction, kBandMenuMoveOut);
}

TEST_F(ScopeGestures, DragOnAHandleReportsTheMovementThenClearsIt)
{
  s.OnMouseDown(CX(1), CY(1), kLeft);
  // The drag ends at the plot's bottom-left corner, so the mouse frequency is 10 Hz and the gain
  // -60 dB. On a handle the deltas pass through unchanged.
  s.OnMouseDrag(106, 399, -3, 4, kLeft);
  ASSERT_EQ(s.reports.size(), 2u);
  EXPECT_TRUE(Last().drag);
  EXPECT_EQ(Last().hitBand, 1);
  EXPECT_EQ(Last().dragDX, -3.0);
  EXPECT_EQ(Last().dragDY, 4.0);
  EXPECT_EQ(Last().step, 0);
  EXPECT_EQ(Last().mouseX, 106);
  EXPECT_EQ(Last().mouseY, 399);
  EXPECT_DOUBLE_EQ(Last().mouseFreq, 10.0);
  EXPECT_DOUBLE_EQ(Last().mouseGainDb, -60.0);
  ExpectEventFlagsClear();
}

TEST_F(ScopeGestures, DragAwayFromTheStripsPansWithoutDeltas)
{
  s.OnMouseDown(kFreeX, kFreeY, kLeft);
  // Column 530 is 424 pixels into the plot, the geometric mean frequency, and row 59 is the top,
  // at 36 dB. The deltas and step are zeroed.
  s.OnMouseDrag(530, 59, 6, -5, kLeft);
  EXPECT_TRUE(Last().drag);
  EXPECT_EQ(Last().inPlot, 1);
  EXPECT_EQ(Last().dragDX, 0.0);
  EXPECT_EQ(Last().dragDY, 0.0);
  EXPECT_EQ(Last().step, 0);
  EXPECT_NEAR(Last().mouseFreq, std::sqrt(10.0 * 30000.0), 1e-9);
  EXPECT_DOUBLE_EQ(Last().mouseGainDb, 36.0);
  // The report had inPlot 1, but the model clears mInPlot after a drag.
  EXPECT_EQ(s.mInPlot, 0);
  ExpectEventFlagsClear();
}

TEST_F(ScopeGestures, DragOnAStripKeepsOnlyThatStripsAxisAndItsDirection)
{
  struct Case
  {
    int x, y, dX, dY;
    int step;
    double dragDX, dragDY;
    int onFreq, onLeft, onRight;
  };
  // On a strip only that strip's own axis delta survives, and step is the sign of that delta. The
  // on-strip flags appear in the report and are cleared afterwards.
  const Case cases[] = {
      {110, 200, 4, -3, -1, 0.0, -3.0, 0, 1, 0},   // level strip, upwards
      {950, 200, -2, 7, 1, 0.0, 7.0, 0, 0, 1},     // gain strip, downwards
      {500, 390, 5, 2, 1, 5.0, 0.0, 1, 0, 0},      // frequency strip, rightwards
      {500, 390, -1, 0, -1, -1.0, 0.0, 1, 0, 0},   // frequency strip, leftwards
      {500, 390, 0, 9, 0, 0.0, 0.0, 1, 0, 0},      // frequency strip, no horizontal movement
  };
  for (const Case& c : cases)
  {
    s.OnMouseDown(kFreeX, kFreeY, kLeft);
    s.OnMouseDrag(c.x, c.y, c.dX, c.dY, kLeft);
    EXPECT_EQ(Last().step, c.step) << c.x << "," << c.y;
    EXPECT_EQ(Last().dragDX, c.dragDX) << c.x << "," << c.y;
    EXPECT_EQ(Last().dragDY, c.dragDY) << c.x << "," << c.y;
    EXPECT_EQ(Last().onFreq, c.onFreq);
    EXPECT_EQ(Last().onLeft, c.onLeft);
    EXPECT_EQ(Last().onRight, c.onRight);
    EXPECT_EQ(s.mOnFreqScale + s.mOnLeftScale + s.mOnRightScale, 0);
    ExpectEventFlagsClear();
  }
}

TEST_F(ScopeGestures, WheelReportsTheNegatedDelta)
{
  // Wheel delta 1 becomes step -1 and -2 becomes 2, so step is the negated delta itself, not its
  // sign.
  s.OnMouseWheel(kFreeX, kFreeY, kLeft, 1);
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_TRUE(Last().wheel);
  EXPECT_EQ(Last().step, -1);
  EXPECT_EQ(Last().inPlot, 1);
  EXPECT_EQ(Last().hitBand, -1);

  s.OnMouseWheel(CX(3), CY(3), kLeft, -2);
  EXPECT_EQ(Last().step, 2);
  EXPECT_EQ(Last().hitBand, 3);
  EXPECT_EQ(Last().inPlot, 0);

  s.OnMouseWheel(500, 390, kLeft, 1);
  EXPECT_EQ(Last().onFreq, 1);
  EXPECT_EQ(s.mOnFreqScale, 1);  // kept after a wheel

  // Outside the plot the wheel reports nothing.
  s.OnMouseWheel(100, 100, kLeft, 1);
  EXPECT_EQ(s.reports.size(), 3u);
  ExpectEventFlagsClear();
}

TEST_F(ScopeGestures, DoubleClickReportsOnHandlesAndThePlotOnly)
{
  s.OnMouseDblClick(CX(0), CY(0), kLeft);
  EXPECT_TRUE(Last().dblClick);
  EXPECT_EQ(Last().hitBand, 0);
  EXPECT_EQ(Last().inPlot, 0);
  s.OnMouseDblClick(kFreeX, kFreeY, kLeft);
  EXPECT_EQ(Last().hitBand, -1);
  EXPECT_EQ(Last().inPlot, 1);
  // Column 960 is right of the plot's right edge at 954, so this double click is not reported.
  s.OnMouseDblClick(960, 100, kLeft);
  EXPECT_EQ(s.reports.size(), 2u);
  ExpectEventFlagsClear();
}

TEST_F(ScopeGestures, MouseOverReportsEveryMoveAndMouseOutForgetsThePosition)
{
  s.OnMouseOver(CX(2), CY(2), kLeft);
  EXPECT_TRUE(Last().mouseOver);
  EXPECT_EQ(Last().hitBand, 2);
  EXPECT_EQ(Last().mouseX, CX(2));
  // Mouse-over reports even outside the plot, with a hit band of -1.
  s.OnMouseOver(20, 20, kLeft);  // outside the plot
  EXPECT_EQ(s.reports.size(), 2u);
  EXPECT_EQ(Last().hitBand, -1);

  s.OnMouseOver(CX(2), CY(2), kLeft);
  s.OnMouseUp(CX(2), CY(2), kLeft);
  EXPECT_TRUE(Last().mouseUp);
  EXPECT_EQ(Last().hitBand, 2);  // a release keeps the band

  s.OnMouseOut();
  // The mouse-out is reported as a mouse-over carrying the reset position values.
  EXPECT_TRUE(Last().mouseOver);
  EXPECT_EQ(Last().mouseX, -1);
  EXPECT_EQ(Last().mouseY, -1);
  EXPECT_EQ(Last().hitBand, -1);
  EXPECT_EQ(Last().mouseFreq, 1.0);
  EXPECT_EQ(Last().mouseGainDb, 0.0);
  EXPECT_EQ(s.mHighlight[2], 1.0);  // highlights stay as they were
  ExpectEventFlagsClear();
}

TEST_F(ScopeGestures, HighlightFallsFromTheCentreToNothingAtTwiceTheHandleDiameter)
{
  // Handle diameter 14 at 100 %: full on the centre, gone 28 pixels away.
  const int x = CX(0), y = CY(0);
  s.UpdateHighlights(x, y);
  EXPECT_EQ(s.mHover[0], 1);
  EXPECT_EQ(s.mHighlight[0], 1.0);
  // The highlight falls linearly with distance, so at 27 pixels it is 1 - 27/28.
  s.UpdateHighlights(x + 27, y);
  EXPECT_EQ(s.mHover[0], 1);
  EXPECT_DOUBLE_EQ(s.mHighlight[0], 1.0 - 27.0 / 28.0);
  // The distance sqrt(800) ≈ 28.3 exceeds 28, so the highlight is 0. The point is still inside the
  // square hover rectangle, so hover stays 1.
  s.UpdateHighlights(x - 20, y + 20);
  EXPECT_EQ(s.mHover[0], 1);
  EXPECT_EQ(s.mHighlight[0], 0.0);
  s.UpdateHighlights(x + 28, y);  // the hover rectangle's far edge is outside it
  EXPECT_EQ(s.mHover[0], 0);
  EXPECT_EQ(s.mHighlight[0], 0.0);

  // 7 pixels from the centre gives 1 - 7/28 = 0.75.
  s.OnMouseDrag(x + 7, y, 1, 0, kLeft);  // drags update them too
  EXPECT_DOUBLE_EQ(s.mHighlight[0], 0.75);
  s.ResetBandHover();
  EXPECT_EQ(s.mHover[0], 0);
  EXPECT_EQ(s.mHighlight[0], 0.0);
}

TEST_F(ScopeGestures, BandMenuShowsTheBandsValues)
{
  s.active[3] = 2;
  s.type[3] = 2;
  s.channel[3] = 4;
  s.solo[3] = 1;
  s.gain[3] = -6.0;
  s.q[3] = 2.5;
  // BandMenuBand copies band 3's fields into the menu struct. freq 400 is band 3's frequency as
  // ScopeTestModel leaves it, since this test does not set it.
  const ScopeBandMenuBand b = s.BandMenuBand(3);
  EXPECT_EQ(b.band, 3);
  EXPECT_EQ(b.active, 2);
  EXPECT_EQ(b.type, 2);
  EXPECT_EQ(b.channel, 4);
  EXPECT_EQ(b.solo, 1);
  EXPECT_EQ(b.freq, 400.0);
  EXPECT_EQ(b.gain, -6.0);
  EXPECT_EQ(b.q, 2.5);
}
