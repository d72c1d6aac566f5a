/*
 * Owns the controls and keeps a per-parameter index of them, so that values from the plug-in reach
 * only the controls concerned. It also runs the frame cycle. IsDirty gathers the areas to
 * invalidate, then Draw or DrawRects redraws the controls meeting them and DrawScreen presents the
 * result. Every change to the control list must be followed by an update of mParamControls, which
 * the attach calls do. Strict passes clip to each rectangle and record each control's drawn area;
 * the non-strict path redraws by control rectangles and records no drawn areas.
 */
#include "gui/IGraphics.h"

#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "gui/IControl.h"
#include "gui/IPanelControl.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Fill.h"

IGraphics::IGraphics(IPlugBase* plug, int w, int h, int fps)
  : mFPS(fps > 0 ? fps : kDefaultFPS), mPlug(plug), mWidth(w), mHeight(h)
{
  StartWorkerThread();
}

IGraphics::~IGraphics()
{
  // The worker calls into the plug-in: it stops before anything goes.
  StopWorkerThread();
  mKeyCatcher.reset();
  DeleteControls();
  mDrawBitmap.reset();
  mTmpBitmap.reset();
}

void IGraphics::DeleteControls()
{
  // The index goes first so that no entry names a deleted control.
  mParamControls.clear();
  for (int i = NControls() - 1; i >= 0; --i)
    mControls.Delete(i, true);
  // The index under the mouse named a control that is gone.
  mMouseOver = -1;
}

void IGraphics::PrepDraw()
{
  mDrawBitmap = std::make_unique<LICE_SysBitmap>(mWidth, mHeight);
  mTmpBitmap = std::make_unique<LICE_MemBitmap>(0, 0, 4);
}

// ---- Attaching ----

int IGraphics::AttachControl(IControl* control)
{
  if (!control)
    return -1;
  // Ownership was taken on the call, so a control that cannot be added is deleted. The caller must
  // not use the pointer after -1.
  if (!mControls.Add(control))
  {
    delete control;
    return -1;
  }
  control->SetAttachedGraphics(this);
  // The new control is last in the list, so appending its entries keeps the index in index order.
  IndexControl(control);
  return NControls() - 1;
}

void IGraphics::AttachPanelBackground(const IColor* color)
{
  auto* panel = new IPanelControl(mPlug, IRECT(0, 0, mWidth, mHeight), color);
  if (!mControls.Insert(0, panel))
  {
    delete panel;
    return;
  }
  panel->SetAttachedGraphics(this);
  // The panel now comes before every other control, so the whole index is rebuilt to keep index
  // order.
  ReindexParamControls();
}

void IGraphics::AttachKeyCatcher(IControl* control)
{
  // Deletes any previous key catcher.
  mKeyCatcher.reset(control);
}

void IGraphics::SetPriorityKeyCatcher(IControl* control)
{
  // Not owned.
  mPriorityKeyCatcher = control;
}

// ---- Parameter synchronisation ----

void IGraphics::IndexControl(IControl* c)
{
  const auto add = [this, c](int paramIdx, int auxIdx) {
    if (paramIdx < 0)
      return;
    // Grows on demand: a control bound to parameter 7 in an empty index makes 8 lists.
    if (size_t(paramIdx) >= mParamControls.size())
      mParamControls.resize(size_t(paramIdx) + 1);
    std::vector<ParamControl>& list = mParamControls[size_t(paramIdx)];
    // Only the first aux entry of a parameter takes its values.
    if (auxIdx >= 0)
      for (const ParamControl& e : list)
        if (e.control == c && e.auxIdx >= 0)
          return;
    // The bound entry (auxIdx -1) is added first and never checked, so a control both bound to a
    // parameter and holding it as aux gets both entries.
    list.push_back(ParamControl{c, auxIdx});
  };
  add(c->ParamIdx(), -1);
  for (int k = 0; k < c->NAuxParams(); ++k)
    add(c->GetAuxParam(k)->mParamIdx, k);
}

void IGraphics::ReindexParamControls()
{
  mParamControls.clear();
  for (int i = 0; i < NControls(); ++i)
    IndexControl(mControls.Get(i));
}

template <class Bound, class Aux>
void IGraphics::ForParamControls(int paramIdx, Bound bound, Aux aux)
{
  if (paramIdx < 0)
  {
    // Negative indices (unbound controls) are left out of the index.
    for (int i = 0; i < NControls(); ++i)
    {
      IControl* c = mControls.Get(i);
      // With paramIdx -1 this reaches every control without a parameter; HideControl(-1, true)
      // hides all of them.
      if (c->ParamIdx() == paramIdx)
        bound(c);
      const int auxIdx = c->AuxParamIdx(paramIdx);
      if (auxIdx >= 0)
        aux(c, auxIdx);
    }
    return;
  }
  // By position, each entry read afresh: a control's handler may attach
  // controls, which rebuilds the index.
  for (size_t k = 0; size_t(paramIdx) < mParamControls.size() && k < mParamControls[size_t(paramIdx)].size(); ++k)
  {
    // Copied, so that a rebuild of the index inside the callback does not leave a dangling
    // reference.
    const ParamControl e = mParamControls[size_t(paramIdx)][k];
    if (e.auxIdx < 0)
      bound(e.control);
    else
      aux(e.control, e.auxIdx);
  }
}

template <class Fn>
void IGraphics::ForBoundControls(int paramIdx, Fn fn)
{
  // Aux holders are passed over.
  ForParamControls(paramIdx, fn, [](IControl*, int) {});
}

bool IGraphics::Normalize(int paramIdx, double* value, bool normalized) const
{
  if (normalized)
    return true;
  const IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
  // A parameter the plug-in lacks makes every caller return without touching any control.
  if (!param)
    return false;
  *value = param->ToNormalized(*value);
  return true;
}

void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized)
{
  if (!Normalize(paramIdx, &value, normalized))
    return;
  ForParamControls(
      paramIdx, [value](IControl* c) { c->SetValueFromPlug(value); },
      [value](IControl* c, int auxIdx) { c->SetAuxParamValueFromPlug(auxIdx, value); });
}

void IGraphics::SetControlValueFromUserInput(int paramIdx, double value, bool normalized)
{
  if (!Normalize(paramIdx, &value, normalized))
    return;
  ForBoundControls(paramIdx, [value](IControl* c) { c->SetValueFromUserInput(value); });
}

void IGraphics::SetControlDefaultValue(int paramIdx, double normalized)
{
  ForBoundControls(paramIdx, [normalized](IControl* c) { c->SetDefaultValue(normalized); });
}

void IGraphics::ClampControl(int paramIdx, double lo, double hi, bool normalized)
{
  if (!Normalize(paramIdx, &lo, normalized) || !Normalize(paramIdx, &hi, normalized))
    return;
  ForBoundControls(paramIdx, [lo, hi](IControl* c) { c->Clamp(lo, hi); });
}

void IGraphics::HideControl(int paramIdx, bool hide)
{
  ForBoundControls(paramIdx, [hide](IControl* c) { c->Hide(hide); });
}

void IGraphics::GrayOutControl(int paramIdx, bool gray)
{
  ForBoundControls(paramIdx, [gray](IControl* c) { c->GrayOut(gray); });
}

void IGraphics::SetControlGrayLook(int paramIdx, bool gray)
{
  ForBoundControls(paramIdx, [gray](IControl* c) { c->SetGrayLook(gray); });
}

void IGraphics::SetAllControlsDirty(bool pushParamToPlug)
{
  for (int i = 0; i < NControls(); ++i)
    mControls.Get(i)->SetDirty(pushParamToPlug);
}

void IGraphics::SetTooltipsFromParamNames()
{
  constexpr int kMaxTooltipLen = 79;
  for (int i = 0; i < NControls(); ++i)
  {
    IControl* c = mControls.Get(i);
    // Controls without a parameter, or whose parameter the plug-in lacks, keep their tooltip.
    const IParam* param = (mPlug && c->ParamIdx() >= 0) ? mPlug->GetParam(c->ParamIdx()) : nullptr;
    if (param)
      c->SetTooltip(param->GetNameForHost(), kMaxTooltipLen);
  }
}

void IGraphics::SetControlFromPlug(int controlIdx, double normalized)
{
  if (IControl* c = GetControl(controlIdx))
    c->SetValueFromPlug(normalized);
}

double IGraphics::GetControlValue(int controlIdx) const
{
  IControl* c = GetControl(controlIdx);
  return c ? c->GetValue() : 0.0;
}

// ---- Frame cycle ----

void IGraphics::OnGUITimer()
{
  if (mPlug)
    mPlug->OnGUITimer();
}

bool IGraphics::IsShown(const IControl& c)
{
  return !c.IsExcludedFromDraw() && !c.IsHidden();
}

bool IGraphics::IsDirty(IRECT* out)
{
  bool dirty = false;
  // Rebuilt on every call, so DirtyRects describes only this frame.
  mDirtyRects.Clear();
  for (int i = 0; i < NControls(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (!c->IsDirty())
      continue;
    if (IsShown(*c))
    {
      // What it drew last and what it draws now.
      const IRECT area = c->GetDrawArea().Union(c->GetDrawnArea());
      dirty = true;
      *out = out->Union(area);
      mDirtyRects.Add(area);
    }
    else if (!c->GetDrawnArea().Empty())
    {
      // Hidden since it was drawn: what lies under it is drawn again, once.
      dirty = true;
      *out = out->Union(c->GetDrawnArea());
      mDirtyRects.Add(c->GetDrawnArea());
      // Cleared here because a hidden control is never drawn, and so stays dirty. Without this,
      // its old area would be invalidated every frame.
      c->SetDrawnArea(IRECT());
    }
  }
  if (dirty)
  {
    mIdleTicks = 0;
    return true;
  }
  // Post-increment fires OnGUIIdle on the 21st consecutive clean call, then counting restarts.
  if (mIdleTicks++ >= kIdleTicksBeforeIdle)
  {
    OnGUIIdle();
    mIdleTicks = 0;
  }
  return false;
}

void IGraphics::OnGUIIdle()
{
  for (int i = 0; i < NControls(); ++i)
    mControls.Get(i)->OnGUIIdle();
}

void IGraphics::Draw(const IRECT* rect)
{
  if (NControls() == 0)
    return;
  // Pre-increment numbers the first frame 1, leaving 0 for no frame in progress.
  mFrameInProgress = ++mFramesDrawn;

  if (mStrict)
  {
    DrawStrictPass(*rect);
  }
  else
  {
    IControl* background = mControls.Get(0);
    // A dirty first control redraws every control, with its rectangle as the draw rectangle.
    if (background->IsDirty())
    {
      // The background is drawn even while hidden; every other control
      // only when shown.
      mDrawRECT = background->GetRECT();
      for (int i = 0; i < NControls(); ++i)
      {
        IControl* c = mControls.Get(i);
        if (c->IsExcludedFromDraw() || (i > 0 && c->IsHidden()))
          continue;
        c->Draw(this);
        c->SetClean();
      }
    }
    else
    {
      // Each dirty control from index 1 redraws, along with every shown control overlapping its
      // rectangle, in index order.
      for (int i = 1; i < NControls(); ++i)
      {
        IControl* dirty = mControls.Get(i);
        if (!dirty->IsDirty())
          continue;
        mDrawRECT = dirty->GetRECT();
        for (int j = 0; j < NControls(); ++j)
        {
          IControl* c = mControls.Get(j);
          if (IsShown(*c) && (j == i || c->GetRECT().Intersects(mDrawRECT)))
          {
            c->Draw(this);
            // Only the dirty control is cleaned; overlapping controls drawn with it keep their own
            // flags.
            dirty->SetClean();
          }
        }
      }
    }
  }
  // Reset before presenting, so FrameInProgress reads 0 while DrawScreen runs.
  mFrameInProgress = 0;
  DrawScreen(rect);
}

void IGraphics::DrawStrictPass(const IRECT& rect, bool clean, const IControl* only)
{
  // The invalid rectangle asks first: the order matters to Intersects.
  mDrawRECT = rect;
  if (mDrawBitmap)
    mDrawBitmap->setClip(LICE_Box{rect.L, rect.T, rect.R, rect.B});
  for (int i = 0; i < NControls(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (!IsShown(*c) || (only && c != only))
      continue;
    const IRECT area = c->GetDrawArea();
    // The draw area decides, not the rectangle, so a control drawing past its rectangle is still
    // reached. Recording that area lets IsDirty invalidate it on the next change.
    if (rect.Intersects(area))
    {
      c->Draw(this);
      if (clean)
      {
        c->SetClean();
        c->SetDrawnArea(area);
      }
    }
  }
  if (mDrawBitmap)
    mDrawBitmap->clearClip();
}

void IGraphics::DrawRects(const IRECT* rects, int n)
{
  if (NControls() == 0)
    return;
  IRECT bounds;
  if (!mStrict)
  {
    // Non-strict, the rectangles collapse to their bounding box and go through Draw once.
    for (int i = 0; i < n; ++i)
      bounds = bounds.Union(rects[i]);
    Draw(&bounds);
    return;
  }
  // One frame number covers every pass.
  mFrameInProgress = ++mFramesDrawn;
  for (int i = 0; i < n; ++i)
  {
    DrawStrictPass(rects[i]);
    bounds = bounds.Union(rects[i]);
  }
  mFrameInProgress = 0;
  DrawScreen(&bounds);
}

std::unique_ptr<LICE_SysBitmap> IGraphics::DrawFullFrame(const IControl* only, LICE_pixel blank)
{
  auto frame = std::make_unique<LICE_SysBitmap>(mWidth, mHeight);
  // A zero blank skips the fill.
  if (blank)
    LICE_FillRect(frame.get(), 0, 0, mWidth, mHeight, blank, 1.0f, LICE_BLIT_MODE_COPY);
  const IRECT drawRECT = mDrawRECT;
  // The new bitmap becomes the draw target, and the draw rectangle is saved. The live buffer and
  // draw state are restored afterwards, and clean false leaves dirty flags and drawn areas
  // untouched.
  std::swap(frame, mDrawBitmap);
  // Reuses the last frame number rather than counting a new frame.
  mFrameInProgress = mFramesDrawn;
  DrawStrictPass(IRECT(0, 0, mWidth, mHeight), false, only);
  mFrameInProgress = 0;
  std::swap(frame, mDrawBitmap);
  mDrawRECT = drawRECT;
  return frame;
}

void IGraphics::SetStrictDrawing(bool strict)
{
  mStrict = strict;
  // Dirty without sending values, so the next frame is drawn entirely in the new mode.
  SetAllControlsDirty(false);
}

// ---- Size ----

void IGraphics::Resize(int w, int h, bool keepControls)
{
  mWidth = w;
  mHeight = h;
  if (!keepControls)
  {
    // Released before the controls go, so the capture never names a deleted control.
    ReleaseMouseCapture();
    DeleteControls();
  }
  // The frame buffer is remade at the new size whether or not the controls are kept.
  PrepDraw();
  if (mPlug)
    mPlug->ResizeGraphics(w, h, keepControls);
}

void IGraphics::RebuildGUI()
{
  ReleaseMouseCapture();
  DeleteControls();
  PrepDraw();
  if (mPlug)
    mPlug->OnGUIRebuild();
}
