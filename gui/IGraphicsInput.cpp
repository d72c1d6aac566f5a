// The editor's side of mouse, wheel, key and drop events: which control
// hears of an event, the capture, and the mouse state the plug-in reads.
#include "gui/IGraphics.h"

#include "framework/IPlugBase.h"
#include "gui/IControl.h"

namespace
{
constexpr int kBackgroundIdx = 0;

// The view always passes a record; a caller without one means no buttons
// and no keys.
struct ModOrNone
{
  explicit ModOrNone(IMouseMod* mod) : p(mod ? mod : &none) {}
  IMouseMod none;
  IMouseMod* p;
};
}  // namespace

int IGraphics::HitControl(int x, int y, bool mouseOver)
{
  for (int i = NControls() - 1; i >= 0; --i)
  {
    IControl* c = mControls.Get(i);
    if (c->IsHidden())
      continue;
    if (c->IsGrayed() && !(mouseOver && c->GetMOWhenGrayed()))
      continue;
    if (c->IsHit(x, y))
      return i;
  }
  return -1;
}

int IGraphics::GetMouseControlIdx(int x, int y, bool mouseOver)
{
  return mMouseCapture >= 0 ? mMouseCapture : HitControl(x, y, mouseOver);
}

void IGraphics::ReleaseMouseCapture()
{
  mMouseCapture = mMouseX = mMouseY = -1;
}

void IGraphics::OnMouseDown(int x, int y, IMouseMod* mod)
{
  ModOrNone m(mod);
  mMouseDown = true;
  mMouseMod = *m.p;
  ReleaseMouseCapture();
  const int idx = HitControl(x, y, false);
  if (idx < 0)
    return;
  mMouseCapture = idx;
  mMouseX = x;
  mMouseY = y;
  IControl* c = mControls.Get(idx);
  const int paramIdx = c->ParamIdx();
  if (paramIdx >= 0 && mPlug)
    mPlug->BeginInformHostOfParamChange(paramIdx);
  c->OnMouseDown(x, y, m.p);
}

void IGraphics::OnMouseUp(int x, int y, IMouseMod* mod)
{
  ModOrNone m(mod);
  mMouseMod = *m.p;
  mMouseDown = false;
  IControl* c = GetControl(GetMouseControlIdx(x, y));
  // The capture ends before the control hears of the release: whatever the
  // control opens from there (a menu, a field) starts without one.
  ReleaseMouseCapture();
  if (!c)
    return;
  c->OnMouseUp(x, y, m.p);
  const int paramIdx = c->ParamIdx();
  if (paramIdx >= 0 && mPlug)
    mPlug->EndInformHostOfParamChange(paramIdx);
}

void IGraphics::OnMouseDrag(int x, int y, IMouseMod* mod)
{
  ModOrNone m(mod);
  mMouseMod = *m.p;
  mMouseDown = true;
  IControl* c = GetControl(mMouseCapture);
  if (!c || (x == mMouseX && y == mMouseY))
    return;
  const int dX = x - mMouseX;
  const int dY = y - mMouseY;
  mMouseX = x;
  mMouseY = y;
  c->OnMouseDrag(x, y, dX, dY, m.p);
}

bool IGraphics::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  ModOrNone m(mod);
  mMouseMod = *m.p;
  ReleaseMouseCapture();
  const int idx = HitControl(x, y, false);
  if (idx < 0)
    return false;
  IControl* c = mControls.Get(idx);
  if (!c->GetDblAsSingleClick())
  {
    c->OnMouseDblClick(x, y, m.p);
    return false;
  }
  // Taken as a press, but without opening a host gesture.
  mMouseCapture = idx;
  mMouseX = x;
  mMouseY = y;
  c->OnMouseDown(x, y, m.p);
  return true;
}

void IGraphics::OnMouseWheel(int x, int y, IMouseMod* mod, int d)
{
  ModOrNone m(mod);
  m.p->Wheel = true;
  mMouseMod = *m.p;
  if (IControl* c = GetControl(GetMouseControlIdx(x, y)))
    c->OnMouseWheel(x, y, m.p, d);
}

bool IGraphics::OnMouseOver(int x, int y, IMouseMod* mod)
{
  ModOrNone m(mod);
  mMouseMod = *m.p;
  if (!mHandleMouseOver)
    return false;
  const int idx = GetMouseControlIdx(x, y, true);
  IControl* c = GetControl(idx);
  // Over nothing: the last control under the mouse stays current.
  if (!c)
    return true;
  mMouseX = x;
  mMouseY = y;
  c->OnMouseOver(x, y, m.p);
  if (mMouseOver != idx)
    if (IControl* previous = GetControl(mMouseOver))
      previous->OnMouseOut();
  mMouseOver = idx;
  return true;
}

void IGraphics::OnMouseOut()
{
  for (int i = 0; i < NControls(); ++i)
    mControls.Get(i)->OnMouseOut();
  mMouseOver = -1;
}

bool IGraphics::OnKeyDown(int x, int y, int key)
{
  if (mPriorityKeyCatcher)
    return mPriorityKeyCatcher->OnKeyDown(x, y, key);
  const int idx = GetMouseControlIdx(x, y);
  if (idx > kBackgroundIdx)
    if (IControl* c = GetControl(idx))
      return c->OnKeyDown(x, y, key);
  // The background, or nothing: the key catcher, when there is one.
  return mKeyCatcher && mKeyCatcher->OnKeyDown(x, y, key);
}

void IGraphics::OnDrop(const char* path, int x, int y)
{
  if (!mAcceptFileDrops)
    return;
  const int idx = GetMouseControlIdx(x, y);
  if (idx > kBackgroundIdx)
    if (IControl* c = GetControl(idx))
      c->OnDrop(path);
}

int IGraphics::ParamIdxAtPoint(int x, int y)
{
  const int idx = GetMouseControlIdx(x, y);
  IControl* c = idx > kBackgroundIdx ? GetControl(idx) : nullptr;
  mLastClickedParam = c ? c->ParamIdx() : -1;
  return mLastClickedParam;
}

int IGraphics::TakeLastClickedParam()
{
  const int paramIdx = mLastClickedParam;
  mLastClickedParam = -1;
  return paramIdx;
}
