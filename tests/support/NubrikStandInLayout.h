#pragma once

#include "framework/IPlugBase.h"
#include "gui/IControl.h"
#include "gui/IGraphics.h"

#include <vector>

// What the handler needs of the editor's layout to set other parameters: a
// control bound to every parameter. Each parameter that no control binds yet
// gets an invisible one (an empty rectangle is never hit), holding the
// parameter's value; the parameter unbound (if any) stays without one.
class ParamStandInControl : public IControl
{
public:
  ParamStandInControl(IPlugBase* plug, int paramIdx) : IControl(plug, IRECT(), paramIdx) {}
  bool Draw(IGraphics*) override { return true; }
};

inline void BindEveryParameter(IPlugBase& plug, int unbound = -1)
{
  IGraphics* gui = plug.GetGUI();
  if (!gui)
    return;
  std::vector<bool> bound(static_cast<size_t>(plug.NParams()), false);
  for (int i = 0; i < gui->NControls(); ++i)
  {
    const int p = gui->GetControl(i)->ParamIdx();
    if (p >= 0 && p < plug.NParams())
      bound[static_cast<size_t>(p)] = true;
  }
  for (int p = 0; p < plug.NParams(); ++p)
    if (!bound[static_cast<size_t>(p)] && p != unbound)
      gui->AttachControl(new ParamStandInControl(&plug, p));
  plug.RedrawParamControls();
}

// A parameter change as the host makes it: the value is stored (clamped),
// the editor's controls follow, then the handler runs, under the plug-in
// mutex.
inline void SetFromHost(IPlugBase& plug, int paramIdx, double value)
{
  WDL_MutexLock lock(&plug.GetMutex());
  IParam* param = plug.GetParam(paramIdx);
  param->Set(value);
  if (IGraphics* gui = plug.GetGUI())
    gui->SetParameterFromPlug(paramIdx, param->Value(), false);
  plug.OnParamChange(paramIdx);
}
