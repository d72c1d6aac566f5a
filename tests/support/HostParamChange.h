#pragma once

#include "framework/IPlugBase.h"

// A parameter change as the host's parameter callback makes it: the value is
// stored (limited to its range, not rounded) and the handler runs, both under
// the plug-in mutex.
inline void SetParamAsHost(IPlugBase& plug, int idx, double value)
{
  WDL_MutexLock lock(&plug.GetMutex());
  plug.GetParam(idx)->Set(value);
  plug.OnParamChange(idx);
}
