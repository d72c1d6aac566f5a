/*
 * Implements the parameter drop-down. The constructor fills the menu once from the parameter's
 * display texts; a press shows it, and PushChoice turns the choice into a normalised value.
 * PushChoice runs either from OnMouseUp while the menu is still open or from OnMouseDown after it
 * closes. mMenuOpen and mChoicePushed let it run only once per showing. Around setting mValue it
 * raises the editor's mouse-down flag and left button, so the change arrives as a click would.
 */
#include "editor/IMyPopupMenu.h"

#include "editor/EditorControlLayout.h"
#include "editor/MenuParams.h"
#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

#include <algorithm>

IMyPopupMenu::IMyPopupMenu(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                           bool drawBitmap, bool pressedFrame, bool leftClickOnly)
  : IBitmapControlExt(plug, x, y, paramIdx, bitmap, IChannelBlend::kBlendNone),
    mDrawBitmap(drawBitmap),
    mPressedFrame(pressedFrame),
    mLeftClickOnly(leftClickOnly)
{
  // Without a parameter, mMenuParam stays -1 and mNumItems 0, so the menu is empty and PushChoice
  // never sets a value.
  const IParam* param = plug ? plug->GetParam(paramIdx) : nullptr;
  if (!param)
    return;
  mMenuParam = paramIdx;
  mNumItems = param->GetNDisplayTexts();
  for (int v = 0; v < mNumItems; ++v)
    mMenu.AddItem(param->GetDisplayText(v));
  mMenu.CheckItemAlone(ParamIndex());
}

int IMyPopupMenu::ParamIndex() const
{
  return MenuParamIndex(mPlug, mMenuParam);
}

double IMyPopupMenu::ValueOfIndex(int i, int n)
{
  // Spreads the items evenly over 0..1: item 2 of 5 gives 2/4 = 0.5, and a list of one or no items
  // gives 0.
  return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
}

void IMyPopupMenu::OnMouseDown(int, int, IMouseMod* mod)
{
  IGraphics* gui = EditorOf(mPlug);
  // With leftClickOnly, a press that is not a left click, or comes without modifiers, only redraws
  // and clears the mouse-down flag.
  if (mLeftClickOnly && !(mod && mod->L))
  {
    mRedraw = true;
    SetDirty(true);
    if (gui)
      gui->mMouseDown = false;
    return;
  }
  if (!gui)
    return;

  // Checked again because the value may have changed since the menu was built or last shown.
  mMenu.CheckItemAlone(ParamIndex());
  gui->mMouseDown = false;
  // Only a choice made in this showing counts.
  mMenu.SetChosenItemIdx(-1);
  mChoicePushed = false;
  mMenuOpen = true;
  IRECT r = mRECT;
  IPopupMenu* chosenIn = gui->CreateIPopupMenu(&mMenu, &r);
  mMenuOpen = false;
  // Normally the release after the menu has sent the value already, inside
  // the host gesture it ends; a release that went elsewhere did not.
  if (!mChoicePushed)
    PushChoice(chosenIn == &mMenu ? mMenu.GetChosenItemIdx() : -1);
}

void IMyPopupMenu::OnMouseUp(int, int, IMouseMod*)
{
  if (mMenuOpen && !mChoicePushed)
    PushChoice(mMenu.GetChosenItemIdx());
}

void IMyPopupMenu::PushChoice(int i)
{
  IGraphics* gui = EditorOf(mPlug);
  if (gui)
  {
    IMouseMod mod = gui->mMouseMod;
    mod.L = true;
    gui->mMouseMod = mod;
    gui->mMouseDown = true;
  }
  if (i >= 0 && i < mNumItems)
  {
    mMenu.CheckItemAlone(i);
    mValue = ValueOfIndex(i, mNumItems);
  }
  mRedraw = true;
  SetDirty(true);
  if (gui)
    gui->mMouseDown = false;
  mChoicePushed = true;
}

void IMyPopupMenu::OnMouseWheel(int, int, IMouseMod*, int d)
{
  const IParam* param = mPlug ? mPlug->GetParam(mMenuParam) : nullptr;
  if (!param)
    return;
  const int n = param->GetNDisplayTexts();
  // A positive d moves to a lower index, clamped to 0..n-1: from index 3 of 5, d = 2 gives 1 and d
  // = -4 gives 4. With no texts the index is 0 and the value 0.
  const int index = std::max(0, std::min(ParamIndex() - d, n - 1));
  mValue = ValueOfIndex(index, n);
  mRedraw = true;
  SetDirty(true);
}

bool IMyPopupMenu::OnKeyDown(int, int, int)
{
  return false;
}

int IMyPopupMenu::DrawnFrame() const
{
  if (mPressedFrame)
    return mMenuOpen ? 2 : 1;
  return Frame();
}

bool IMyPopupMenu::Draw(IGraphics* graphics)
{
  if (!mDrawBitmap)
    return true;
  return graphics->DrawBitmapState(&mBitmap, &mRECT, DrawnFrame(), &mBlend);
}
