#pragma once

#include "editor/ScopeModel.h"
#include "tests/editor/ScopeTestBands.h"

#include <vector>

// A scope model on the editor's compact scope rectangle with six bands of
// its own, recording every report with the gesture fields as they stood.
class ScopeTestModel : public ScopeModel, public ScopeTestBands
{
public:
  static IRECT CompactRect() { return IRECT(98, 54, 962, 404); }

  struct Report
  {
    int hitBand, clickedBand, inPlot, onFreq, onLeft, onRight;
    bool leftDown, rightDown, dblClick, drag, wheel, mouseUp, mouseOver;
    int menuAction, menuValue, step;
    double dragDX, dragDY, mouseFreq, mouseGainDb;
    int mouseX, mouseY;
  };

  ScopeTestModel() : ScopeModel(CompactRect(), 122, 10.0, 30000.0, 44100.0)
  {
    WireInto(*this);
    SetGainZoom(1.0);
  }

  std::vector<Report> reports;

  // The band menu: what it returns, what it saw, and an event it lets
  // happen while open (the release that follows a popup).
  bool menuChooses = false;
  ScopeMenuId menuId = ScopeMenuId::kBand;
  int menuIndex = -1;
  std::vector<int> menuBands;
  std::vector<IMouseMod> menuMods;
  bool releaseDuringMenu = false;

protected:
  void ReportGesture() override
  {
    reports.push_back({mHitBand, mClickedBand, mInPlot, mOnFreqScale, mOnLeftScale, mOnRightScale, mLeftDown,
                       mRightDown, mInDblClick, mInDrag, mInWheel, mInMouseUp, mInMouseOver, mMenuAction, mMenuValue,
                       mStep, mDragDX, mDragDY, mMouseFreq, mMouseGainDb, mMouseX, mMouseY});
  }

  bool OpenBandMenu(int band, const IMouseMod& pressMod, ScopeMenuId& menu, int& index) override
  {
    menuBands.push_back(band);
    menuMods.push_back(pressMod);
    if (releaseDuringMenu)
    {
      OnMouseOver(0, 0, IMouseMod());
      OnMouseUp(mPlotRECT.L, mPlotRECT.T, IMouseMod());
    }
    menu = menuId;
    index = menuIndex;
    return menuChooses;
  }
};
