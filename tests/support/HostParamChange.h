#pragma once

#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

// A parameter change as the host's parameter callback makes it: the value is
// stored (limited to its range, not rounded), the editor's controls follow,
// then the handler runs, under the plug-in mutex.
inline void SetFromHost(IPlugBase& plug, int paramIdx, double value)
{
  WDL_MutexLock lock(&plug.GetMutex());
  IParam* param = plug.GetParam(paramIdx);
  param->Set(value);
  if (IGraphics* gui = plug.GetGUI())
    gui->SetParameterFromPlug(paramIdx, param->Value(), false);
  plug.OnParamChange(paramIdx);
}
