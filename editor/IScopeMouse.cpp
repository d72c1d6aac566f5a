// The scope's mouse events: each is turned into gesture fields and reported
// to the plug-in's handler with the scope's command.
#include "editor/IScope.h"

#include "framework/IPlugBase.h"

namespace
{
IMouseMod ModOf(const IMouseMod* mod)
{
  return mod ? *mod : IMouseMod();
}
}  // namespace

void IScope::ReportGesture()
{
  if (mPlug)
    mPlug->OnParamChange(mCommandId);
}

// Every event hit-tests against handles placed from the plug-in's latest
// bands and view.

void IScope::OnMouseDown(int x, int y, IMouseMod* mod)
{
  ApplyStaleGeometry();
  ScopeModel::OnMouseDown(x, y, ModOf(mod));
}

void IScope::OnMouseUp(int x, int y, IMouseMod* mod)
{
  ApplyStaleGeometry();
  ScopeModel::OnMouseUp(x, y, ModOf(mod));
}

void IScope::OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod)
{
  ApplyStaleGeometry();
  ScopeModel::OnMouseDrag(x, y, dX, dY, ModOf(mod));
}

void IScope::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  ApplyStaleGeometry();
  ScopeModel::OnMouseDblClick(x, y, ModOf(mod));
}

void IScope::OnMouseWheel(int x, int y, IMouseMod* mod, int d)
{
  ApplyStaleGeometry();
  ScopeModel::OnMouseWheel(x, y, ModOf(mod), d);
}

void IScope::OnMouseOver(int x, int y, IMouseMod* mod)
{
  ApplyStaleGeometry();
  ScopeModel::OnMouseOver(x, y, ModOf(mod));
}

void IScope::OnMouseOut()
{
  ScopeModel::OnMouseOut();
}
