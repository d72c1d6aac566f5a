// The scope as a control on the editor: every mouse event reaches the
// plug-in's handler as command 122 with the gesture in the scope's fields
// for that call only, the band menu's choice survives the release that ends
// the menu, and scaling moves the plot and handles.
#include "editor/IScope.h"
#include "tests/editor/ScopeTestBands.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace GuiEvents;

constexpr int kCommand = 122;

// Records the scope's gesture fields, and the editor's mouse state, as the
// handler finds them during each report.
class ScopeHandlerPlug : public TestGUIPlug
{
public:
  struct Report
  {
    int command;
    bool leftDown, rightDown, dblClick, drag, wheel, mouseUp, mouseOver;
    int hitBand, clickedBand, inPlot, onFreq, onLeft, onRight, menuAction, menuValue, step, mouseX, mouseY;
    double dragDX, dragDY;
    IMouseMod mod;

    int EventFlags() const { return leftDown + rightDown + dblClick + drag + wheel + mouseUp + mouseOver; }
  };

  IScope* scope = nullptr;
  std::vector<Report> reports;

  void OnParamChange(int idx) override
  {
    if (!scope || idx < kNumParams)
    {
      TestGUIPlug::OnParamChange(idx);
      return;
    }
    const IScope& s = *scope;
    reports.push_back({idx, s.mLeftDown, s.mRightDown, s.mInDblClick, s.mInDrag, s.mInWheel, s.mInMouseUp,
                       s.mInMouseOver, s.mHitBand, s.mClickedBand, s.mInPlot, s.mOnFreqScale, s.mOnLeftScale,
                       s.mOnRightScale, s.mMenuAction, s.mMenuValue, s.mStep, s.mMouseX, s.mMouseY, s.mDragDX,
                       s.mDragDY, GetGUI()->mMouseMod.Get()});
  }
};

class ScopeOnEditor : public ::testing::Test
{
protected:
  void SetUp() override
  {
    plug.AttachGraphics(gui);
    scope = new IScope(&plug, IRECT(98, 54, 962, 404), kCommand, 10.0, 30000.0, 44100.0);
    gui->AttachControl(scope);
    plug.scope = scope;
    bands.WireInto(*scope);
    // The test plug-in's three-entry list stands in for both band lists.
    scope->mTypeParam = TestGUIPlug::kMode;
    scope->mChannelParam = TestGUIPlug::kMode;
    scope->SetGainZoom(1.0);
  }

  int CX(int b) const { return scope->mHandleCentre[b].L; }
  int CY(int b) const { return scope->mHandleCentre[b].T; }
  const ScopeHandlerPlug::Report& Last() const { return plug.reports.back(); }

  // No event flag outlives its report.
  void ExpectEventFlagsClear() const
  {
    EXPECT_FALSE(scope->mLeftDown);
    EXPECT_FALSE(scope->mRightDown);
    EXPECT_FALSE(scope->mInDrag);
    EXPECT_FALSE(scope->mInWheel);
    EXPECT_FALSE(scope->mInMouseUp);
    EXPECT_FALSE(scope->mInMouseOver);
    EXPECT_FALSE(scope->mInDblClick);
    EXPECT_EQ(scope->mStep, 0);
    EXPECT_EQ(scope->mDragDX, 0.0);
    EXPECT_EQ(scope->mDragDY, 0.0);
  }

  ScopeHandlerPlug plug;
  TestGraphics* gui = new TestGraphics(&plug, 1060, 696);  // the plug-in owns it
  IScope* scope = nullptr;
  ScopeTestBands bands;
};
}  // namespace

TEST_F(ScopeOnEditor, APressDragAndReleaseOnAHandleReachTheHandlerOneEventAtATime)
{
  Press(*gui, CX(2) + 2, CY(2) - 3);
  ASSERT_EQ(plug.reports.size(), 1u);
  EXPECT_EQ(Last().command, kCommand);
  EXPECT_TRUE(Last().leftDown);
  EXPECT_EQ(Last().EventFlags(), 1);
  EXPECT_EQ(Last().hitBand, 2);
  EXPECT_EQ(Last().clickedBand, 2);
  ExpectEventFlagsClear();

  Drag(*gui, CX(2) + 12, CY(2) - 8);
  ASSERT_EQ(plug.reports.size(), 2u);
  EXPECT_TRUE(Last().drag);
  EXPECT_EQ(Last().EventFlags(), 1);
  EXPECT_EQ(Last().hitBand, 2);
  EXPECT_EQ(Last().dragDX, 10.0);
  EXPECT_EQ(Last().dragDY, -5.0);
  EXPECT_EQ(Last().mouseX, CX(2) + 12);
  ExpectEventFlagsClear();

  Release(*gui, CX(2) + 12, CY(2) - 8);
  ASSERT_EQ(plug.reports.size(), 3u);
  EXPECT_TRUE(Last().mouseUp);
  EXPECT_EQ(Last().EventFlags(), 1);
  ExpectEventFlagsClear();
}

TEST_F(ScopeOnEditor, WheelAndMovesOverThePlotReportTheirPlaceAndStep)
{
  Wheel(*gui, 500, 390, 1);  // over the frequency strip
  ASSERT_EQ(plug.reports.size(), 1u);
  EXPECT_TRUE(Last().wheel);
  EXPECT_EQ(Last().step, -1);
  EXPECT_EQ(Last().inPlot, 1);
  EXPECT_EQ(Last().onFreq, 1);
  ExpectEventFlagsClear();

  gui->mHandleMouseOver = true;
  Move(*gui, CX(4), CY(4));
  ASSERT_EQ(plug.reports.size(), 2u);
  EXPECT_TRUE(Last().mouseOver);
  EXPECT_EQ(Last().hitBand, 4);
  EXPECT_EQ(Last().mouseX, CX(4));
  EXPECT_EQ(scope->mHighlight[4], 1.0);
  gui->OnMouseOut();
  EXPECT_TRUE(Last().mouseOver);
  EXPECT_EQ(Last().mouseX, -1);
  EXPECT_EQ(Last().hitBand, -1);
  ExpectEventFlagsClear();
}

TEST_F(ScopeOnEditor, ARightClickOnAHandleReportsTheChoiceMadeInTheBandMenu)
{
  bands.active[3] = 2;
  bands.type[3] = 2;
  // "Type", then its third entry.
  gui->mChooseInMenu = [](IPopupMenu* menu) {
    IPopupMenu* types = menu->GetItem(8)->GetSubmenu();
    types->SetChosenItemIdx(2);
    return types;
  };
  Press(*gui, CX(3), CY(3), Right());

  ASSERT_EQ(gui->mMenusShown, 1);
  EXPECT_EQ(gui->mLastMenuRECT, scope->mHandleRECT[3]);
  // The menu as the user saw it.
  ASSERT_EQ(scope->mBandMenu.GetNItems(), 19);
  EXPECT_STREQ(scope->mBandMenu.GetItemText(0), "Filter 4");
  EXPECT_TRUE(scope->mBandMenu.IsItemChecked(0));
  EXPECT_STREQ(scope->mBandMenu.GetItemText(2), "Type : High");
  EXPECT_STREQ(scope->mBandMenu.GetItemText(4), "Freq. : 400.00 Hz (G 4 +35C)");
  EXPECT_TRUE(scope->mBandMenu.IsItemChecked(11));  // "Dynamic"
  EXPECT_EQ(scope->mBandMenu.GetItem(8)->GetSubmenu(), &scope->mTypeMenu);
  ASSERT_EQ(scope->mTypeMenu.GetNItems(), 3);
  EXPECT_TRUE(scope->mTypeMenu.IsItemChecked(2));

  // The release that ends the menu, then the choice, with the right button
  // reported and the band under the click.
  ASSERT_EQ(plug.reports.size(), 2u);
  EXPECT_TRUE(plug.reports[0].mouseUp);
  EXPECT_TRUE(Last().rightDown);
  EXPECT_FALSE(Last().leftDown);
  EXPECT_EQ(Last().menuAction, 1);
  EXPECT_EQ(Last().menuValue, 2);
  EXPECT_EQ(Last().hitBand, 3);
  EXPECT_TRUE(Last().mod.R);
  ExpectEventFlagsClear();
}

TEST_F(ScopeOnEditor, AShiftControlClickKeepsItsModifiersForTheMenusChoice)
{
  gui->mChooseInMenu = TestGraphics::Choose(12);  // "Solo"
  Press(*gui, CX(1), CY(1), Left(true, true));

  ASSERT_EQ(plug.reports.size(), 2u);
  // The release that closed the menu had no buttons and no keys ...
  EXPECT_EQ(plug.reports[0].mod, IMouseMod());
  // ... yet the choice is reported with the click's own: the handler applies
  // a band-menu choice only for a Shift+Control press.
  EXPECT_TRUE(Last().leftDown);
  EXPECT_FALSE(Last().rightDown);
  EXPECT_EQ(Last().menuAction, 4);
  EXPECT_EQ(Last().mod, IMouseMod(true, false, true, true));
  EXPECT_EQ(gui->mMouseMod.Get(), IMouseMod(true, false, true, true));

  // Command-click: both buttons, and both survive.
  gui->mChooseInMenu = TestGraphics::Choose(18);  // "Move Out"
  Press(*gui, CX(1), CY(1), CommandLeft());
  EXPECT_TRUE(Last().leftDown);
  EXPECT_TRUE(Last().rightDown);
  EXPECT_EQ(Last().menuAction, 8);
  EXPECT_EQ(Last().mod, CommandLeft());
}

TEST_F(ScopeOnEditor, ADismissedOrEmptyChoiceReportsNothingButTheRelease)
{
  Press(*gui, CX(0), CY(0), Right());  // no script: dismissed
  ASSERT_EQ(plug.reports.size(), 1u);
  EXPECT_TRUE(Last().mouseUp);
  EXPECT_EQ(scope->mHitBand, 0);
  EXPECT_EQ(scope->mMenuAction, -1);

  gui->mChooseInMenu = TestGraphics::Choose(4);  // an info line
  Press(*gui, CX(0), CY(0), Right());
  EXPECT_EQ(plug.reports.size(), 2u);

  // Away from the handles a right click opens nothing.
  Press(*gui, 700, 100, Right());
  EXPECT_EQ(gui->mMenusShown, 2);
}

TEST_F(ScopeOnEditor, RescalingMovesThePlotTheStripsAndTheHandles)
{
  gui->RescaleControls(1060, 696, 1.5, 1.5);
  EXPECT_EQ(scope->GetRECT(), IRECT(147, 81, 1443, 606));
  EXPECT_EQ(scope->mPlotRECT, IRECT(159, 88, 1431, 599));
  EXPECT_EQ(scope->mFreqScaleRECT, IRECT(159, 567, 1431, 599));
  EXPECT_EQ(scope->mMetrics.mFontSize, 18);
  EXPECT_EQ(scope->mMetrics.mHandleRadius, 10);
  // The label widths come from the editor's font and grow with it.
  EXPECT_GT(scope->mMetrics.mLevelLabelW, 0);
  EXPECT_GT(scope->mMetrics.mGainReadoutW, scope->mMetrics.mGainLabelW);
  EXPECT_TRUE(scope->IsDirty());

  // 100 Hz, 0 dB on the larger plot: (int)(1272 / log10 3000) and (int)(511 x 60 / 96).
  EXPECT_EQ(CX(0), 159 + 365);
  EXPECT_EQ(CY(0), 599 - 319);
  Press(*gui, CX(0), CY(0));
  EXPECT_EQ(Last().hitBand, 0);
}

TEST_F(ScopeOnEditor, HandlesMovedByTheHandlerAreHitWhereTheyNowAre)
{
  // The handler (on a host thread) moved band 5 and marked the geometry.
  bands.freq[5] = 1000.0;
  scope->MarkGeometryStale();
  Press(*gui, 593, CY(5));
  EXPECT_EQ(Last().hitBand, 5);
}

TEST_F(ScopeOnEditor, AFrameDrawnRectangleByRectangleStepsTheAnalysersOnceHoweverOftenItMeetsTheScope)
{
  int runs = 0;
  scope->mRunAnalyzers = {[](void* ctx, IGraphics*) { ++*static_cast<int*>(ctx); }, &runs};
  // Two corners of the scope, far apart: the scope draws in both passes.
  const IRECT corners[] = {IRECT(100, 60, 110, 70), IRECT(900, 380, 910, 390)};
  gui->DrawRects(corners, 2);
  EXPECT_EQ(runs, 1);
  gui->DrawRects(corners, 2);
  EXPECT_EQ(runs, 2);
  // A frame drawn whole, and the scope drawn outside any frame, step them
  // each time.
  const IRECT all(0, 0, 1060, 696);
  gui->Draw(&all);
  EXPECT_EQ(runs, 3);
  scope->Draw(gui);
  scope->Draw(gui);
  EXPECT_EQ(runs, 5);
}
