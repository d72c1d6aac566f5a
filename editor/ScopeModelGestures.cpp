// The scope's mouse gestures: each event sets the gesture fields, reports
// them to the plug-in and clears the event's own flags again.
#include "editor/ScopeModel.h"

#include <algorithm>
#include <cmath>

namespace
{
int Sign(int v)
{
  return (v > 0) - (v < 0);
}
}  // namespace

void ScopeModel::HitTest(int x, int y)
{
  mHitBand = -1;
  const int n = BandCount();
  // Active bands are found through inactive ones lying on top of them.
  for (bool active : {true, false})
  {
    for (int k = 0; k < n; ++k)
      if ((mBandActive[k] != 0) == active && mHandleRECT[k].Contains(x, y))
        mHitBand = k;
    if (mHitBand >= 0)
      return;
  }
}

void ScopeModel::ClearStrips()
{
  mOnFreqScale = 0;
  mOnLeftScale = 0;
  mOnRightScale = 0;
}

ScopeStrip ScopeModel::StripTest(int x, int y)
{
  ClearStrips();
  if (mFreqScaleRECT.Contains(x, y))
  {
    mOnFreqScale = 1;
    return ScopeStrip::kFreq;
  }
  if (mLeftScaleRECT.Contains(x, y))
  {
    mOnLeftScale = 1;
    return ScopeStrip::kLeft;
  }
  if (mRightScaleRECT.Contains(x, y))
  {
    mOnRightScale = 1;
    return ScopeStrip::kRight;
  }
  return ScopeStrip::kNone;
}

void ScopeModel::SetMouseValues(int x, int y)
{
  const ScopeAxes axes = Axes();
  mMouseFreq = axes.MouseFreq(x);
  mMouseGainDb = axes.MouseGainDb(y);
}

void ScopeModel::UpdateHighlights(int x, int y)
{
  // Full at the handle's centre, none from twice the handle diameter on.
  const double reach = 2.0 * mMetrics.mHandleDiameter;
  const int n = BandCount();
  for (int k = 0; k < n; ++k)
  {
    if (mHoverRECT[k].Contains(x, y))
    {
      const double dist = std::hypot(x - mHandleCentre[k].L, y - mHandleCentre[k].T);
      mHover[k] = 1;
      mHighlight[k] = 1.0 - std::min(dist, reach) / reach;
    }
    else
    {
      mHover[k] = 0;
      mHighlight[k] = 0.0;
    }
  }
}

void ScopeModel::OnMouseDown(int x, int y, const IMouseMod& mod)
{
  mInPlot = 0;
  HitTest(x, y);

  // Right click (or Command-click), or Shift+Control-click: the band menu.
  if (mod.R || (mod.L && mod.S && mod.C))
  {
    if (mHitBand >= 0)
      ShowBandMenu(mod);
    return;
  }

  if (mHitBand >= 0)
  {
    mClickedBand = mHitBand;
  }
  else
  {
    if (!mPlotRECT.Contains(x, y))
      return;
    StripTest(x, y);
    mInPlot = 1;
    mClickedBand = -1;
  }
  mLeftDown = true;
  ReportGesture();
  mLeftDown = false;
}

void ScopeModel::OnMouseUp(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
  mInMouseUp = true;
  ReportGesture();
  mInMouseUp = false;
}

void ScopeModel::OnMouseDrag(int x, int y, int dX, int dY, const IMouseMod& /*mod*/)
{
  mMouseX = x;
  mMouseY = y;
  SetMouseValues(x, y);
  mInDrag = true;
  mDragDX = dX;
  mDragDY = dY;

  if (mHitBand >= 0)
  {
    ReportGesture();
  }
  else
  {
    // Away from the handles a drag pans the view; on a strip it zooms that
    // strip's axis in steps of its direction.
    mInPlot = 1;
    mStep = 0;
    switch (StripTest(x, y))
    {
      case ScopeStrip::kFreq:
        mDragDY = 0.0;
        mStep = Sign(dX);
        break;
      case ScopeStrip::kLeft:
      case ScopeStrip::kRight:
        mDragDX = 0.0;
        mStep = Sign(dY);
        break;
      case ScopeStrip::kNone:
        mDragDX = 0.0;
        mDragDY = 0.0;
        break;
    }
    ReportGesture();
    mStep = 0;
    mInPlot = 0;
    ClearStrips();
  }

  mInDrag = false;
  mDragDX = 0.0;
  mDragDY = 0.0;
  UpdateHighlights(x, y);
}

void ScopeModel::OnMouseDblClick(int x, int y, const IMouseMod& /*mod*/)
{
  mInDblClick = true;
  mInPlot = 0;
  HitTest(x, y);
  if (mHitBand >= 0)
  {
    ReportGesture();
  }
  else if (mPlotRECT.Contains(x, y))
  {
    mInPlot = 1;
    ReportGesture();
  }
  mInDblClick = false;
}

void ScopeModel::OnMouseWheel(int x, int y, const IMouseMod& /*mod*/, int d)
{
  mInWheel = true;
  mStep = -d;
  mInPlot = 0;
  HitTest(x, y);
  if (mHitBand >= 0)
  {
    ReportGesture();
  }
  else if (mPlotRECT.Contains(x, y))
  {
    StripTest(x, y);
    mInPlot = 1;
    ReportGesture();
  }
  mStep = 0;
  mInWheel = false;
}

void ScopeModel::OnMouseOver(int x, int y, const IMouseMod& /*mod*/)
{
  mMouseX = x;
  mMouseY = y;
  SetMouseValues(x, y);
  mInMouseOver = true;
  mInPlot = 0;
  HitTest(x, y);
  UpdateHighlights(x, y);
  ReportGesture();
  mInMouseOver = false;
}

void ScopeModel::OnMouseOut()
{
  mMouseX = -1;
  mMouseY = -1;
  mMouseGainDb = 0.0;
  mMouseFreq = 1.0;
  mHitBand = -1;
  mInMouseOver = true;
  ReportGesture();
  mInMouseOver = false;
}

void ScopeModel::ShowBandMenu(const IMouseMod& pressMod)
{
  const int band = mHitBand;
  mMenuAction = kBandMenuNone;
  ScopeMenuId menu = ScopeMenuId::kBand;
  int index = -1;
  const bool chosen = OpenBandMenu(band, pressMod, menu, index);
  // Events during the menu (the release that closes it) may have moved it.
  mHitBand = band;

  int action = kBandMenuNone;
  int value = mMenuValue;
  if (!chosen || !BandMenuChoice(menu, index, action, value))
    return;
  mMenuAction = action;
  mMenuValue = value;
  // The button flags mark the menu's report only, so the release that
  // closes the menu does not report as a press.
  mRightDown = pressMod.R;
  mLeftDown = pressMod.L;
  ReportGesture();
  mRightDown = false;
  mLeftDown = false;
}

ScopeBandMenuBand ScopeModel::BandMenuBand(int band) const
{
  ScopeBandMenuBand b;
  b.band = band;
  b.active = mBandActive[band];
  b.type = mBandType[band];
  b.channel = mBandChannel[band];
  b.solo = mBandSolo[band];
  b.freq = mBandFreq[band];
  b.gain = mBandGain[band];
  b.q = mBandQ[band];
  return b;
}
